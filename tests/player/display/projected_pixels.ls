// A display object turned in 3D is drawn through its projected cache: an 80 x 60 card, red on its
// left half and blue on its right, placed at (60, 70), is turned about y, then about x and pushed
// back, then turned the other way about y and pulled forward; last, a second card turned about x lies
// in a plain sprite inside a holder turned about y, all three put together after turning (the plain
// sprite between them stays 2D and still places the card); then the first card comes back turned about y with a green drop shadow without blur 10 px
// to its right, which turns with it ("shadow" in its line); last, a fresh card turned about y with
// scroll rectangle (20, 0, 40, 60) shows only its middle 40 columns from its corner ("scrolled"); last,
// a card turned about x in a holder turned about y whose scroll rectangle, from (30, 0) and wide enough
// to show the whole card, moves it 30 px left (its line gives the card's place in the holder so moved);
// last, a card turned about y in a plain (2D) sprite at (20, 10) whose scroll rectangle from (30, 0)
// moves it 30 px left the same way; last, a card turned about y in a plain sprite at (10, 0) scrolled
// from (10, 0), itself in a plain sprite at (10, 10) scrolled from (20, 5): each origin moves the card
// in its own sprite (10 px left, then 20 left and 5 up), and the sprite it replaces (whose 3D card
// was projected into its cache) leaves nothing behind; last, a card turned away about y in a plain
// sprite at (20, 10) drawn through a bitmap cache, which holds the card where it turns to; last, in
// such a cached sprite, a card turned toward the viewer about y at (30, 70), then a card pulled toward
// the viewer at (40, 60), which the cache holds whole (their bounds and a hit near its left edge are
// traced), then a card drawn green and in the next frame red and blue, which the cache shows redrawn.
// A line "project STATE [shadow] X Y Z ROTX
// ROTY..." names the placements of the card and of each
// ancestor up to the stage while the state holds (frames 4 STATE to 4 STATE + 3); the wrapper draws
// the card projected with the stage's default perspective independently and compares the pictures.
package {
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.filters.DropShadowFilter;
  import lumio.geom.Rectangle;

  public class projected_pixels extends MovieClip {
    private var card:Sprite = newCard();
    private var frame:int = 0;
    private var holder:Sprite = new Sprite();
    // The card drawn green, then red and blue, inside a cached sprite.
    private var repainted:Sprite = null;

    private static function newCard():Sprite {
      var s:Sprite = new Sprite();
      s.graphics.beginFill(0xff0000);
      s.graphics.drawRect(0, 0, 40, 60);
      s.graphics.endFill();
      s.graphics.beginFill(0x0000ff);
      s.graphics.drawRect(40, 0, 40, 60);
      s.graphics.endFill();
      return s;
    }

    private static function placement(s:Sprite):Array {
      return [s.x, s.y, s.z, s.rotationX, s.rotationY];
    }

    public function projected_pixels() {
      card.x = 60;
      card.y = 70;
      addChild(card);
      addEventListener(Event.ENTER_FRAME, step);
    }

    private function step(e:Event):void {
      if (frame % 4 == 0) enter(frame / 4);
      // The last state's card is drawn green a frame before the state repaints it.
      if (frame == 47) showGreenCard();
      ++frame;
    }

    private function showGreenCard():void {
      removeChildAt(numChildren - 1);
      var keeping:Sprite = new Sprite();
      repainted = new Sprite();
      keeping.x = 20;
      keeping.y = 10;
      keeping.cacheAsBitmap = true;
      repainted.graphics.beginFill(0x00ff00);
      repainted.graphics.drawRect(0, 0, 80, 60);
      repainted.graphics.endFill();
      repainted.x = 40;
      repainted.y = 60;
      repainted.rotationY = 30;
      keeping.addChild(repainted);
      addChild(keeping);
    }

    private function enter(state:int):void {
      switch (state) {
        case 0:
          card.rotationY = 40;
          break;
        case 1:
          card.rotationY = 0;
          card.rotationX = 35;
          card.z = 120;
          break;
        case 2:
          card.rotationX = 0;
          card.rotationY = -60;
          card.z = -150;
          card.x = 70;
          break;
        case 3:
          removeChild(card);
          var plain:Sprite = new Sprite();
          var inner:Sprite = newCard();
          holder.x = 100;
          holder.y = 100;
          plain.x = -40;
          plain.y = -30;
          holder.rotationY = 30;
          inner.rotationX = 40;
          plain.addChild(inner);
          holder.addChild(plain);
          addChild(holder);
          trace(["project", state].concat(placement(inner), placement(plain), placement(holder)).join(" "));
          return;
        case 4:
          removeChild(holder);
          card.x = 60;
          card.z = 0;
          card.rotationY = 40;
          card.filters = [new DropShadowFilter(10, 0, 0x00ff00, 1, 0, 0, 1, 1)];
          addChild(card);
          trace(["project", state, "shadow"].concat(placement(card)).join(" "));
          return;
        case 5:
          removeChild(card);
          var window:Sprite = newCard();
          window.x = 60;
          window.y = 70;
          window.rotationY = 40;
          window.scrollRect = new Rectangle(20, 0, 40, 60);
          addChild(window);
          trace(["project", state, "scrolled"].concat(placement(window)).join(" "));
          return;
        case 6:
          removeChildAt(numChildren - 1);
          var scrolled:Sprite = new Sprite();
          var turned:Sprite = newCard();
          scrolled.x = 20;
          scrolled.rotationY = 20;
          scrolled.scrollRect = new Rectangle(30, 0, 170, 200);
          turned.x = 60;
          turned.y = 70;
          turned.rotationX = 30;
          scrolled.addChild(turned);
          addChild(scrolled);
          var moved:Array = placement(turned);
          moved[0] -= 30;
          trace(["project", state].concat(moved, placement(scrolled)).join(" "));
          return;
        case 7:
          removeChildAt(numChildren - 1);
          var plainScrolled:Sprite = new Sprite();
          var lifted:Sprite = newCard();
          plainScrolled.x = 20;
          plainScrolled.y = 10;
          plainScrolled.scrollRect = new Rectangle(30, 0, 170, 190);
          lifted.x = 60;
          lifted.y = 70;
          lifted.rotationY = 35;
          plainScrolled.addChild(lifted);
          addChild(plainScrolled);
          var shifted:Array = placement(lifted);
          shifted[0] -= 30;
          trace(["project", state].concat(shifted, placement(plainScrolled)).join(" "));
          return;
        case 8:
          removeChildAt(numChildren - 1);
          var outer:Sprite = new Sprite();
          var middle:Sprite = new Sprite();
          var deep:Sprite = newCard();
          outer.x = 10;
          outer.y = 10;
          outer.scrollRect = new Rectangle(20, 5, 180, 185);
          middle.x = 10;
          middle.scrollRect = new Rectangle(10, 0, 180, 190);
          deep.x = 60;
          deep.y = 70;
          deep.rotationY = -30;
          middle.addChild(deep);
          outer.addChild(middle);
          addChild(outer);
          var inMiddle:Array = placement(deep);
          inMiddle[0] -= 10;
          var inOuter:Array = placement(middle);
          inOuter[0] -= 20;
          inOuter[1] -= 5;
          trace(["project", state].concat(inMiddle, inOuter, placement(outer)).join(" "));
          return;
        case 9:
          removeChildAt(numChildren - 1);
          var cached:Sprite = new Sprite();
          var away:Sprite = newCard();
          cached.x = 20;
          cached.y = 10;
          cached.cacheAsBitmap = true;
          away.x = 60;
          away.y = 70;
          away.rotationY = -35;
          cached.addChild(away);
          addChild(cached);
          trace(["project", state].concat(placement(away), placement(cached)).join(" "));
          return;
        case 10:
        case 11:
          removeChildAt(numChildren - 1);
          var holding:Sprite = new Sprite();
          var near:Sprite = newCard();
          holding.x = 20;
          holding.y = 10;
          holding.cacheAsBitmap = true;
          if (state == 10) {
            near.x = 30;
            near.y = 70;
            near.rotationY = 35;
          } else {
            near.x = 40;
            near.y = 60;
            near.z = -40;
          }
          holding.addChild(near);
          addChild(holding);
          trace(["project", state].concat(placement(near), placement(holding)).join(" "));
          if (state == 11) {
            var own:Rectangle = near.getBounds(root);
            var all:Rectangle = holding.getBounds(root);
            trace("near bounds " + own.left + ".." + own.right + " holding bounds " + all.left + ".." + all.right +
                  " hit at 55,100 " + near.hitTestPoint(55, 100, true));
          }
          return;
        case 12:
          repainted.graphics.clear();
          repainted.graphics.beginFill(0xff0000);
          repainted.graphics.drawRect(0, 0, 40, 60);
          repainted.graphics.beginFill(0x0000ff);
          repainted.graphics.drawRect(40, 0, 40, 60);
          repainted.graphics.endFill();
          trace(["project", state].concat(placement(repainted), placement(repainted.parent as Sprite)).join(" "));
          return;
      }
      trace(["project", state].concat(placement(card)).join(" "));
    }
  }
}

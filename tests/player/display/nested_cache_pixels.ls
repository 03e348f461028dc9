// Caches nested in caches and filters below masks and blend layers, each drawn as the same tree drawn
// without the cache (or, where there is no way to draw it so, as the same picture made another way).
// A line "agree NAME A B" asks that frame 4 A + 2 (in the middle of state A) show what frame 4 B + 2
// shows; the wrapper compares them in the cpu, the direct and the gpu mode. The filtered square is
// white, unseen on the white stage, and casts a black shadow without blur 30 px to its right.
//   nested-filter: a cached holder holding the filtered square and a red square, against the holder
//   uncached (the square's filter then runs on a cache of the stage's).
//   nested-changed: the square, inside the holder cached again, drawn anew (blue, 25 x 15) once both
//   caches have been drawn, against the holder uncached.
//   under-scroll: a holder with a scroll rectangle from (10, 0) holding the filtered square, against
//   the square placed on the stage where the scroll puts it; then with the holder cached too; then
//   with its scroll origin moved 10 px on.
//   card-in-caches: a card turned about y in a cached sprite in a cached holder, against both uncached.
//   blend-layer: the filtered square in a holder of blend mode "layer", against a plain holder.
//   masked: the filtered square in a holder masked to its left 50 px, against a cached holder whose
//   scroll rectangle shows those 50 px; then in a masked holder scrolled 10 px (the square 10 px
//   further right in it), against the same.
//   clipped-bracket: a cached holder holding the filtered square in a sprite inside the bracket of a
//   clip layer over the whole stage, against the plain holder of blend-layer.
//   layer-alpha: the filtered square in a holder of blend mode "layer" and alpha 0.5, against a plain
//   holder of alpha 0.5 (the shadow grey 128 in both).
//   filter-alone: a cached holder holding only the filtered square (its bounds reach the shadow only
//   through the square's filter), against the plain holder of blend-layer.
//   moved-out: the holder of filter-alone made uncached while the square moves 40 px on, against the
//   square placed there in a plain holder.
//   filter-in-filter: a cached holder holding a shadowed sprite that holds the filtered square: the
//   sprite's shadow of the square's shadow falls 60 px right of the square, against the holder
//   uncached.
//   scrolled-filtered: a cached holder holding a shadowed sprite whose scroll rectangle shows its
//   content drawn 40 px left of its origin, against the holder uncached.
package {
  import lumio.display.MovieClip;
  import lumio.display.Shape;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.filters.DropShadowFilter;
  import lumio.geom.Rectangle;

  public class nested_cache_pixels extends MovieClip {
    private var frame:int = 0;
    private var holder:Sprite = null;
    private var square:Sprite = null;
    // The timeline's clip layer over the whole stage, an empty sprite "slot" in its bracket.
    public var bracket:MovieClip;

    public function nested_cache_pixels() {
      addEventListener(Event.ENTER_FRAME, step);
    }

    private static function filled(s:Sprite, color:uint, x:int, y:int, width:int, height:int):void {
      s.graphics.beginFill(color);
      s.graphics.drawRect(x, y, width, height);
      s.graphics.endFill();
    }

    private static function shadowed(x:int, y:int):Sprite {
      var s:Sprite = new Sprite();
      filled(s, 0xffffff, 0, 0, 20, 20);
      s.x = x;
      s.y = y;
      s.filters = [new DropShadowFilter(30, 0, 0x000000, 1, 0, 0, 1, 1)];
      return s;
    }

    private static function card():Sprite {
      var s:Sprite = new Sprite();
      filled(s, 0xff0000, 0, 0, 30, 40);
      filled(s, 0x0000ff, 30, 0, 30, 40);
      return s;
    }

    private function slot():MovieClip {
      return MovieClip(bracket.getChildByName("slot"));
    }

    private function fresh(x:int, y:int):Sprite {
      for (var i:int = numChildren - 1; i >= 0; --i) {
        if (getChildAt(i) != bracket) removeChildAt(i);
      }
      while (slot().numChildren > 0) slot().removeChildAt(0);
      holder = new Sprite();
      holder.x = x;
      holder.y = y;
      addChild(holder);
      return holder;
    }

    private function step(e:Event):void {
      if (frame % 4 == 0) enter(frame / 4);
      if (frame == 10) {
        // The nested square's own content changes while its holder's cache and its own are kept.
        square.graphics.clear();
        filled(square, 0x0000ff, 0, 0, 25, 15);
      }
      ++frame;
    }

    private static function agree(name:String, a:int, b:int):void {
      trace(["agree", name, a, b].join(" "));
    }

    private function enter(state:int):void {
      var red:Sprite;
      switch (state) {
        case 0:
          fresh(10, 10);
          square = shadowed(5, 5);
          holder.addChild(square);
          red = new Sprite();
          filled(red, 0xff0000, 40, 40, 20, 20);
          holder.addChild(red);
          holder.cacheAsBitmap = true;
          agree("nested-filter", 0, 1);
          break;
        case 1:
          holder.cacheAsBitmap = false;
          break;
        case 2:
          holder.cacheAsBitmap = true;
          break;
        case 3:
          agree("nested-changed", 3, 4);
          break;
        case 4:
          holder.cacheAsBitmap = false;
          break;
        case 5:
          fresh(10, 10);
          holder.addChild(shadowed(20, 10));
          holder.scrollRect = new Rectangle(10, 0, 70, 50);
          agree("under-scroll", 5, 6);
          break;
        case 6:
          fresh(0, 0);
          holder.addChild(shadowed(20, 20));
          break;
        case 7:
          fresh(10, 10);
          holder.addChild(shadowed(20, 10));
          holder.scrollRect = new Rectangle(10, 0, 70, 50);
          holder.cacheAsBitmap = true;
          agree("under-cached-scroll", 7, 6);
          break;
        case 8:
          holder.scrollRect = new Rectangle(20, 0, 70, 50);
          agree("under-moved-scroll", 8, 9);
          break;
        case 9:
          fresh(0, 0);
          holder.addChild(shadowed(10, 20));
          break;
        case 10:
        case 11:
          fresh(0, 0);
          var inner:Sprite = new Sprite();
          inner.x = 10;
          inner.y = 10;
          holder.addChild(inner);
          var turned:Sprite = card();
          turned.x = 20;
          turned.y = 10;
          turned.rotationY = 30;
          inner.addChild(turned);
          holder.cacheAsBitmap = state == 10;
          inner.cacheAsBitmap = state == 10;
          if (state == 10) agree("card-in-caches", 10, 11);
          break;
        case 12:
        case 13:
          fresh(10, 10);
          holder.addChild(shadowed(5, 5));
          if (state == 12) {
            holder.blendMode = "layer";
            agree("blend-layer", 12, 13);
          }
          break;
        case 14:
          fresh(0, 0);
          holder.addChild(shadowed(10, 10));
          var cut:Shape = new Shape();
          cut.graphics.beginFill(0x000000);
          cut.graphics.drawRect(0, 0, 50, 60);
          cut.graphics.endFill();
          addChild(cut);
          holder.mask = cut;
          agree("masked", 14, 15);
          break;
        case 15:
          fresh(0, 0);
          holder.addChild(shadowed(10, 10));
          holder.scrollRect = new Rectangle(0, 0, 50, 60);
          holder.cacheAsBitmap = true;
          break;
        case 16:
          fresh(0, 0);
          holder.addChild(shadowed(20, 10));
          holder.scrollRect = new Rectangle(10, 0, 100, 60);
          var scrolledCut:Shape = new Shape();
          scrolledCut.graphics.beginFill(0x000000);
          scrolledCut.graphics.drawRect(0, 0, 50, 60);
          scrolledCut.graphics.endFill();
          addChild(scrolledCut);
          holder.mask = scrolledCut;
          agree("masked-scrolled", 16, 15);
          break;
        case 17:
          fresh(10, 10);
          holder.addChild(shadowed(5, 5));
          holder.cacheAsBitmap = true;
          removeChild(holder);
          slot().addChild(holder);
          agree("clipped-bracket", 17, 13);
          break;
        case 18:
        case 19:
          fresh(10, 10);
          holder.addChild(shadowed(5, 5));
          holder.alpha = 0.5;
          if (state == 18) {
            holder.blendMode = "layer";
            agree("layer-alpha", 18, 19);
          }
          break;
        case 20:
          fresh(10, 10);
          square = shadowed(5, 5);
          holder.addChild(square);
          holder.cacheAsBitmap = true;
          agree("filter-alone", 20, 13);
          break;
        case 21:
          // The square's cache goes from the holder's pixels to the stage's as the square moves.
          holder.cacheAsBitmap = false;
          square.x += 40;
          agree("moved-out", 21, 22);
          break;
        case 22:
          fresh(10, 10);
          holder.addChild(shadowed(45, 5));
          break;
        case 23:
        case 24:
          fresh(10, 10);
          var outer:Sprite = new Sprite();
          outer.filters = [new DropShadowFilter(30, 0, 0x000000, 1, 0, 0, 1, 1)];
          outer.addChild(shadowed(5, 5));
          holder.addChild(outer);
          holder.cacheAsBitmap = state == 23;
          if (state == 23) agree("filter-in-filter", 23, 24);
          break;
        case 25:
        case 26:
          fresh(10, 10);
          var scrolled:Sprite = new Sprite();
          filled(scrolled, 0xffffff, -40, 0, 20, 20);
          scrolled.scrollRect = new Rectangle(-40, 0, 30, 30);
          scrolled.filters = [new DropShadowFilter(30, 0, 0x000000, 1, 0, 0, 1, 1)];
          holder.addChild(scrolled);
          holder.cacheAsBitmap = state == 25;
          if (state == 25) agree("scrolled-filtered", 25, 26);
          break;
      }
    }
  }
}

// Scroll rectangles where the stage keeps no cache for the node: a line "fill NAME STATE LEFT TOP
// WIDTH HEIGHT" names the device rectangle black must fill while the state holds (frames 4 STATE to
// 4 STATE + 3) and nothing may be drawn anywhere else; the wrapper reads a frame in the middle of
// each state, in every render mode. A black 60 x 60 square in a sprite at (10, 10) whose scroll
// rectangle starts at (50, 40) and is 30 x 40 shows 10 x 20 pixels at the sprite's origin: under a
// mask covering the stage, in a layer blend group, inside a sprite cached as a bitmap, and nested in
// a scrolled parent. A scroll rectangle without width shows nothing. A mask beside its masked shape
// in a scrolled sprite is moved by the scroll as the shape is, in a layer group and with the sprite
// cached; eight scroll rectangles nested in a layer group still cut to the innermost. A mask outside a
// cached sprite masks a shape inside it where the stage shows the mask, also where the cache's scaled
// scroll origin falls between pixels.
package {
  import lumio.display.MovieClip;
  import lumio.display.Shape;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.geom.Rectangle;

  public class scroll_rect_off_cache_pixels extends MovieClip {
    private var frame:int = 0;
    private var shown:Sprite;

    public function scroll_rect_off_cache_pixels() {
      addEventListener(Event.ENTER_FRAME, step);
    }

    private static function scrolled():Sprite {
      var s:Sprite = new Sprite();
      s.graphics.beginFill(0x000000);
      s.graphics.drawRect(0, 0, 60, 60);
      s.graphics.endFill();
      s.x = 10;
      s.y = 10;
      s.scrollRect = new Rectangle(50, 40, 30, 40);
      return s;
    }

    private function step(e:Event):void {
      if (frame % 4 == 0) enter(frame / 4);
      ++frame;
    }

    private static function check(state:int, name:String, left:int, top:int, width:int, height:int):void {
      trace(["fill", name, state, left, top, width, height].join(" "));
    }

    // A sprite at (10, 10) whose scroll rectangle starts at (50, 0) holding a black 100 x 50 shape at
    // (50, 0) masked by a 30 x 30 square at (50, 0): 30 x 30 pixels at the sprite's origin.
    private static function maskedInScroll():Sprite {
      var outer:Sprite = new Sprite();
      outer.x = 10;
      outer.y = 10;
      outer.scrollRect = new Rectangle(50, 0, 100, 100);
      var shape:Shape = new Shape();
      shape.graphics.beginFill(0x000000);
      shape.graphics.drawRect(0, 0, 100, 50);
      shape.graphics.endFill();
      shape.x = 50;
      outer.addChild(shape);
      var mask:Shape = new Shape();
      mask.graphics.beginFill(0xFFFFFF);
      mask.graphics.drawRect(50, 0, 30, 30);
      mask.graphics.endFill();
      outer.addChild(mask);
      shape.mask = mask;
      return outer;
    }

    private function show(s:Sprite):void {
      if (shown != null) removeChild(shown);
      shown = s;
      addChild(s);
    }

    private function enter(state:int):void {
      var s:Sprite;
      switch (state) {
        case 0:
          s = scrolled();
          var holder:Sprite = new Sprite();
          holder.addChild(s);
          var mask:Shape = new Shape();
          mask.graphics.beginFill(0xFFFFFF);
          mask.graphics.drawRect(0, 0, 100, 100);
          mask.graphics.endFill();
          holder.addChild(mask);
          s.mask = mask;
          show(holder);
          check(state, "masked", 10, 10, 10, 20);
          break;
        case 1:
          var group:Sprite = new Sprite();
          group.blendMode = "layer";
          group.addChild(scrolled());
          show(group);
          check(state, "layer", 10, 10, 10, 20);
          break;
        case 2:
          var cached:Sprite = new Sprite();
          cached.cacheAsBitmap = true;
          cached.x = 20;
          cached.y = 30;
          cached.addChild(scrolled());
          show(cached);
          check(state, "in-cache", 30, 40, 10, 20);
          break;
        case 3:
          var outer:Sprite = new Sprite();
          outer.x = 5;
          outer.y = 5;
          outer.scrollRect = new Rectangle(0, 0, 90, 90);
          outer.addChild(scrolled());
          show(outer);
          check(state, "nested", 15, 15, 10, 20);
          break;
        case 4:
          var group2:Sprite = new Sprite();
          group2.blendMode = "layer";
          s = scrolled();
          s.scrollRect = new Rectangle(50, 40, 0, 40);
          group2.addChild(s);
          show(group2);
          check(state, "empty", 0, 0, 0, 0);
          break;
        case 5:
          var group3:Sprite = new Sprite();
          group3.blendMode = "layer";
          group3.addChild(maskedInScroll());
          show(group3);
          check(state, "mask-in-layer", 10, 10, 30, 30);
          break;
        case 6:
          show(maskedInScroll());
          check(state, "mask-in-cache", 10, 10, 30, 30);
          break;
        case 7:
          var group4:Sprite = new Sprite();
          group4.blendMode = "layer";
          group4.x = 10;
          group4.y = 10;
          var into:Sprite = group4;
          for (var level:int = 0; level < 8; ++level) {
            var nested:Sprite = new Sprite();
            nested.scrollRect = new Rectangle(0, 0, level < 7 ? 100 : 20, level < 7 ? 100 : 20);
            into.addChild(nested);
            into = nested;
          }
          into.graphics.beginFill(0x000000);
          into.graphics.drawRect(0, 0, 60, 60);
          into.graphics.endFill();
          show(group4);
          check(state, "deep", 10, 10, 20, 20);
          break;
        case 8:
        case 9:
        case 10:
          // A mask outside a cached sprite masking a shape inside it: the cache at (20, 30) holds a
          // black 60 x 50 shape, the mask beside the cache covers (30, 40) to (50, 50) of the stage;
          // then the same with the cache stretched twice in x and scrolled from (10, 0), 30 x 50;
          // then stretched 1.5 times and scrolled from (7, 0), 40 x 50: 10.5 pixels.
          var beside:Sprite = new Sprite();
          var cache:Sprite = new Sprite();
          cache.cacheAsBitmap = true;
          cache.x = 20;
          cache.y = 30;
          if (state == 9) {
            cache.scaleX = 2;
            cache.scrollRect = new Rectangle(10, 0, 30, 50);
          } else if (state == 10) {
            cache.scaleX = 1.5;
            cache.scrollRect = new Rectangle(7, 0, 40, 50);
          }
          var inside:Shape = new Shape();
          inside.graphics.beginFill(0x000000);
          inside.graphics.drawRect(0, 0, 60, 50);
          inside.graphics.endFill();
          cache.addChild(inside);
          beside.addChild(cache);
          var cover:Shape = new Shape();
          cover.graphics.beginFill(0xFFFFFF);
          cover.graphics.drawRect(30, 40, 20, 10);
          cover.graphics.endFill();
          beside.addChild(cover);
          inside.mask = cover;
          show(beside);
          check(state, ["mask-outside-cache", "mask-outside-scrolled-cache", "mask-outside-half-pixel-scroll"][state - 8],
                30, 40, 20, 10);
          break;
      }
    }
  }
}

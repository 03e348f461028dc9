// Scroll rectangles where the stage keeps no cache for the node: a line "check NAME STATE LEFT TOP
// WIDTH HEIGHT" names the device rectangle where black must show while the state holds (frames
// 4 STATE to 4 STATE + 3) and nothing may be drawn anywhere else; the wrapper reads a frame in the
// middle of each state, in every render mode. A black 60 x 60 square in a sprite at (10, 10) whose
// scroll rectangle starts at (50, 40) and is 30 x 40 shows 10 x 20 pixels at the sprite's origin:
// under a mask covering the stage, in a layer blend group, inside a sprite cached as a bitmap, and
// nested in a scrolled parent. A scroll rectangle without width shows nothing.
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
      trace(["check", name, state, left, top, width, height].join(" "));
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
      }
    }
  }
}

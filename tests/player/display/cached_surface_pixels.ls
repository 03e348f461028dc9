// Display objects drawn through bitmap caches: a line "check NAME STATE LEFT TOP WIDTH HEIGHT" names
// the device rectangle where black must show while the state holds (frames 4 STATE to 4 STATE + 3)
// and nothing may be drawn anywhere else; the wrapper reads a frame in the middle of each state, in
// the cpu and the direct mode. A black 60 x 60 square in a sprite at (10, 10) shows only the part its
// scroll rectangle names, at the sprite's origin; a new scroll rectangle shows another part; a sprite
// cached as a bitmap shows its square and, moved, leaves nothing where it was.
package {
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.geom.Rectangle;

  public class cached_surface_pixels extends MovieClip {
    private var scrolled:Sprite = square(60);
    private var cached:Sprite = square(20);
    private var frame:int = 0;

    public function cached_surface_pixels() {
      addEventListener(Event.ENTER_FRAME, step);
    }

    private static function square(size:int):Sprite {
      var s:Sprite = new Sprite();
      s.graphics.beginFill(0x000000);
      s.graphics.drawRect(0, 0, size, size);
      s.graphics.endFill();
      return s;
    }

    private function step(e:Event):void {
      if (frame % 4 == 0) enter(frame / 4);
      ++frame;
    }

    private static function check(state:int, name:String, left:int, top:int, width:int, height:int):void {
      trace(["check", name, state, left, top, width, height].join(" "));
    }

    private function enter(state:int):void {
      switch (state) {
        case 0:
          scrolled.x = 10;
          scrolled.y = 10;
          scrolled.scrollRect = new Rectangle(0, 0, 25, 15);
          addChild(scrolled);
          check(state, "scrolled", 10, 10, 25, 15);
          break;
        case 1:
          scrolled.scrollRect = new Rectangle(50, 40, 30, 40);
          check(state, "rescrolled", 10, 10, 10, 20);
          break;
        case 2:
          removeChild(scrolled);
          cached.cacheAsBitmap = true;
          cached.x = 40;
          cached.y = 50;
          addChild(cached);
          check(state, "cached", 40, 50, 20, 20);
          break;
        case 3:
          cached.x = 70;
          check(state, "cached-moved", 70, 50, 20, 20);
          break;
      }
    }
  }
}

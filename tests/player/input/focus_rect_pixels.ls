// The tab focus's highlight on the stage: a line "check STATE LEFT TOP WIDTH HEIGHT" names the pixel
// bounds of the object whose yellow focus bars must show while the state holds (frames 4 STATE to
// 4 STATE + 3), and nothing yellow anywhere else; a width of 0 means no bars at all. The wrapper reads a
// frame in the middle of each state. Tab moves the focus from the top button (10, 10) onto the button
// inside a sprite cached as a bitmap (at 60, 30 on the stage), then onto the bottom button (10, 40):
// bars drawn into the cache go with the focus. The stage's stageFocusRect and the object's focusRect
// hide the bars; a focused object that moves takes them along, and one taken off the stage takes
// them away. Tab then wraps round to the top button, and a press on the inner button takes the
// keyboard focus and the bars with it.
package {
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.events.Event;

  public class focus_rect_pixels extends MovieClip {
    private var top:Sprite = button(10, 10);
    private var bottom:Sprite = button(10, 40);
    private var cached:Sprite = new Sprite();
    private var inner:Sprite = button(10, 10);
    private var frame:int = 0;

    public function focus_rect_pixels() {
      cached.x = 50;
      cached.y = 20;
      cached.graphics.beginFill(0x0000ff);
      cached.graphics.drawRect(0, 0, 40, 30);
      cached.graphics.endFill();
      cached.addChild(inner);
      cached.cacheAsBitmap = true;
      addChild(top);
      addChild(bottom);
      addChild(cached);
      addEventListener(Event.ENTER_FRAME, step);
    }

    private static function button(x:int, y:int):Sprite {
      var s:Sprite = new Sprite();
      s.graphics.beginFill(0xff0000);
      s.graphics.drawRect(0, 0, 20, 10);
      s.graphics.endFill();
      s.x = x;
      s.y = y;
      s.buttonMode = true;
      return s;
    }

    private function step(e:Event):void {
      if (frame % 4 == 0) enter(frame / 4);
      ++frame;
    }

    private static function check(state:int, left:int, top:int, width:int, height:int):void {
      trace(["check", state, left, top, width, height].join(" "));
    }

    private function enter(state:int):void {
      switch (state) {
        case 0: check(state, 0, 0, 0, 0); break;
        case 1: check(state, 10, 10, 20, 10); break;
        case 2: check(state, 60, 30, 20, 10); break;
        case 3: check(state, 10, 40, 20, 10); break;
        case 4:
          stage.stageFocusRect = false;
          check(state, 0, 0, 0, 0);
          break;
        case 5:
          stage.stageFocusRect = true;
          bottom.focusRect = false;
          check(state, 0, 0, 0, 0);
          break;
        case 6:
          bottom.focusRect = null;
          check(state, 10, 40, 20, 10);
          break;
        case 7:
          bottom.x = 40;
          bottom.y = 60;
          check(state, 40, 60, 20, 10);
          break;
        case 8:
          removeChild(bottom);
          check(state, 0, 0, 0, 0);
          break;
        case 9: check(state, 10, 10, 20, 10); break;
        case 10: check(state, 0, 0, 0, 0); break;
      }
    }
  }
}

// Masks in pixels: a line "check NAME STATE LEFT TOP WIDTH HEIGHT" names the device rectangle where
// black must show while the state holds (frames 4 STATE to 4 STATE + 3) and nothing may be drawn
// anywhere else; the wrapper reads a frame in the middle of each state, in the cpu and the direct mode.
// A black 40 x 40 square at (10, 10) masked by a square at (30, 20) shows only their overlap (the mask
// itself draws nothing); a mask moved off the square shows nothing; without a mask the whole square
// shows.
package {
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.events.Event;

  public class mask_pixels extends MovieClip {
    private var square:Sprite = box(10, 10, 0x000000);
    private var cover:Sprite = box(30, 20, 0xFF0000);
    private var frame:int = 0;

    public function mask_pixels() {
      addChild(square);
      addChild(cover);
      addEventListener(Event.ENTER_FRAME, step);
    }

    private static function box(x:int, y:int, color:uint):Sprite {
      var s:Sprite = new Sprite();
      s.graphics.beginFill(color);
      s.graphics.drawRect(0, 0, 40, 40);
      s.graphics.endFill();
      s.x = x;
      s.y = y;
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
          square.mask = cover;
          check(state, "masked", 30, 20, 20, 30);
          break;
        case 1:
          cover.x = 60;
          check(state, "masked-off", 0, 0, 0, 0);
          break;
        case 2:
          square.mask = null;
          removeChild(cover);
          check(state, "unmasked", 10, 10, 40, 40);
          break;
      }
    }
  }
}

// Script drawing through a scaling grid: a line "check NAME STATE LEFT TOP WIDTH HEIGHT" names the
// device rectangle where black must show while the state holds and nothing may be drawn anywhere
// else; the wrapper reads a frame of each state in the cpu and the direct mode. The sprite's
// drawing spans (0, 0)-(40, 40) (an invisible fill) with a black 10 x 10 square in its bottom right
// corner, outside the grid (10, 10)-(30, 30): scaled, the square keeps its size at the far corner
// instead of growing with the sprite.
package {
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.geom.Rectangle;

  public class scale9_drawing_pixels extends MovieClip {
    private var panel:Sprite = new Sprite();
    private var frame:int = 0;

    public function scale9_drawing_pixels() {
      panel.graphics.beginFill(0xFFFFFF, 0);
      panel.graphics.drawRect(0, 0, 40, 40);
      panel.graphics.endFill();
      panel.graphics.beginFill(0x000000);
      panel.graphics.drawRect(30, 30, 10, 10);
      panel.graphics.endFill();
      panel.scale9Grid = new Rectangle(10, 10, 20, 20);
      panel.x = 10;
      panel.y = 10;
      addEventListener(Event.ENTER_FRAME, step);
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
          panel.scaleX = 2;
          panel.scaleY = 2;
          addChild(panel);
          check(state, "doubled", 80, 80, 10, 10);
          break;
        case 1:
          panel.scaleX = 1.5;
          check(state, "narrowed", 60, 80, 10, 10);
          break;
      }
    }
  }
}

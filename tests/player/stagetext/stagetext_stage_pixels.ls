// A StageText on the stage is drawn over the stage's frames at its viewport, scaled with the stage
// (the 240 by 120 stage is shown at twice its size): a line "check NAME STATE LEFT TOP WIDTH HEIGHT" names
// the device rectangle where the text must show while the state holds (frames 4 STATE to 4 STATE + 3)
// and nothing may be drawn anywhere else; the wrapper reads a frame in the middle of each state.
package {
  import lumio.display.MovieClip;
  import lumio.display.Shape;
  import lumio.events.Event;
  import lumio.geom.Rectangle;
  import lumio.text.StageText;

  public class stagetext_stage_pixels extends MovieClip {
    private var field:StageText = new StageText();
    private var frame:int = 0;

    public function stagetext_stage_pixels() {
      field.text = "HHHHHHHH";
      field.fontSize = 16;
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
          // A viewport but no stage: nothing shows.
          field.viewPort = new Rectangle(10, 10, 100, 30);
          check(state, "off-stage", 0, 0, 0, 0);
          break;
        case 1:
          field.stage = stage;
          check(state, "shown", 20, 20, 200, 60);
          break;
        case 2:
          field.visible = false;
          check(state, "hidden", 0, 0, 0, 0);
          break;
        case 3:
          field.visible = true;
          field.viewPort = new Rectangle(120, 70, 100, 30);
          check(state, "moved", 240, 140, 200, 60);
          break;
        case 4:
          // A shape under the viewport: the text is drawn over it.
          var under:Shape = new Shape();
          under.graphics.beginFill(0xC0C0C0);
          under.graphics.drawRect(120, 70, 100, 30);
          addChild(under);
          check(state, "over-shape", 240, 140, 200, 60);
          break;
        case 5:
          field.dispose();
          removeChildAt(0);
          check(state, "disposed", 0, 0, 0, 0);
          break;
      }
    }
  }
}

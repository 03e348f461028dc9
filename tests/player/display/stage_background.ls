// The stage's colour: the movie's background colour once its first frame is shown, then a colour set by
// script, which the movie's colour never overrides again; the alpha byte always reads opaque.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;

  public class stage_background extends MovieClip {
    private var frame:int = 0;

    public function stage_background() {
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onFrame(event:Event):void {
      ++frame;
      trace("frame " + frame + ": color " + stage.color.toString(16));
      if (frame == 2) {
        stage.color = 0x80102030;
        trace("set 80102030: " + stage.color.toString(16));
      }
    }
  }
}

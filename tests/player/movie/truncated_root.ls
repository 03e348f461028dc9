// A root movie whose file ends before the length its header declares: the frame that loaded plays, and
// the run ends with one line naming the movie, the bytes it has against the length it declares and the
// last frame that loaded, and with the status of a bad movie.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;

  public class truncated_root extends MovieClip {
    private var frames:int = 0;

    public function truncated_root() {
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onFrame(event:Event):void {
      if (++frames <= 3) trace("frame", currentFrame, "of", framesLoaded, "loaded");
    }
  }
}

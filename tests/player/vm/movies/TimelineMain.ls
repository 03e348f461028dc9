// A document class whose frame scripts trace the frames they run in and whose last frame goes back to
// the first once, then stops.
package {
  import lumio.display.MovieClip;

  public class TimelineMain extends MovieClip {
    // The sprite the last frame places under this name.
    public var ball:Ball;
    // The sprite the first frame places: a goto back to that frame keeps it.
    public var keeper:Ball;
    private var loops:int = 0;

    public function TimelineMain() {
      trace("constructed at frame " + currentFrame + " of " + totalFrames);
      addFrameScript(0, firstFrame, 2, lastFrame);
    }

    private function firstFrame():void {
      trace("frame " + currentFrame + " script");
    }

    private function lastFrame():void {
      trace("frame " + currentFrame + " script, ball " + ball);
      if (++loops == 2) {
        stop();
        return;
      }
      gotoAndPlay(1);
    }
  }

  trace("block initialised");
}

// The player's clock as scripts read it, one reading per frame: the headless host's frames tick at
// the movie's rate on a virtual clock, so each reading is its frame's time rounded to the millisecond.
package {
  import lumio.display.MovieClip;
  import lumio.utils.getTimer;

  public class timer_per_frame extends MovieClip {
    public function timer_per_frame() {
      addFrameScript(0, showTime, 1, showTime, 2, showTime, 3, showTime);
    }

    private function showTime():void {
      trace("frame " + currentFrame + " at " + getTimer() + " ms");
    }
  }
}

// A frame script that throws: its error's text and stack go to standard error (after the traces
// written before it), the clip that ran it stops, and the run ends with status 1.
package {
  import lumio.display.MovieClip;

  public class uncaught_error extends MovieClip {
    public function uncaught_error() {
      addFrameScript(0, showFrame, 1, failFrame);
    }

    private function showFrame():void {
      trace("frame " + currentFrame);
    }

    private function failFrame():void {
      trace("frame " + currentFrame + " fails");
      throw new RangeError("no frame after " + currentFrame);
    }
  }
}

// A class bound to a three-frame sprite whose second frame places a child: every frame traces.
package {
  import lumio.display.MovieClip;

  public class Spinner extends MovieClip {
    public var star:MovieClip;

    public function Spinner() {
      trace("Spinner constructed at frame " + currentFrame + " of " + totalFrames);
      addFrameScript(0, everyFrame, 1, everyFrame, 2, everyFrame);
    }

    private function everyFrame():void {
      trace("Spinner frame " + currentFrame + ", children " + numChildren);
    }
  }
}

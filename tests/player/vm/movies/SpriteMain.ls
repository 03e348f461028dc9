// A one-frame document class over a sprite with a timeline of its own.
package {
  import lumio.display.MovieClip;

  public class SpriteMain extends MovieClip {
    public var spinner:Spinner;

    public function SpriteMain() {
      trace("SpriteMain constructed");
      addFrameScript(0, firstFrame);
    }

    private function firstFrame():void {
      trace("main frame script, spinner at frame " + spinner.currentFrame);
    }
  }
}

// A one-frame document class over a sprite with a timeline of its own.
package {
  import lumio.display.MovieClip;
  import lumio.display.Sprite;

  public class SpriteMain extends MovieClip {
    public var spinner:Spinner;

    public function SpriteMain() {
      trace("SpriteMain constructed, a sprite made by script has a node: " + (new Sprite().name != null));
      addFrameScript(0, firstFrame);
    }

    private function firstFrame():void {
      trace("main frame script, spinner at frame " + spinner.currentFrame);
    }
  }
}

// A document class over two scenes: frame numbers count within the scene, gotos name scenes and
// labels, and scenes or labels that do not exist raise their errors.
package {
  import lumio.display.MovieClip;

  public class ScenesMain extends MovieClip {
    public function ScenesMain() {
      addFrameScript(0, firstScene, 3, secondScene);
    }

    private function firstScene():void {
      trace("scene frame " + currentFrame);
      gotoAndStop(2, "Second");
    }

    private function secondScene():void {
      trace("scene frame " + currentFrame);
      try {
        gotoAndStop(1, "Nope");
      } catch (error:Error) {
        trace(error.message);
      }
      try {
        gotoAndStop("missing", "Second");
      } catch (error:Error) {
        trace(error.message);
      }
    }
  }
}

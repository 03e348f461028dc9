// The start-up benchmark's baseline: Skylark on the native stage with an empty root at the game's
// 1920x1080 design size, and nothing else.
package {
  import lumio.display.Sprite;
  import skylark.core.Skylark;

  public class StartupBaseline extends Sprite {
    public function StartupBaseline() {
      var instance:Skylark = new Skylark(skylark.display.Sprite, stage);
      instance.stage.stageWidth = 1920;
      instance.stage.stageHeight = 1080;
      instance.start();
    }
  }
}

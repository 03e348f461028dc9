// A stand-in of the level scenes with their real interface: made by the name of their image collection,
// begun, ticked while the game ticks, ended. It counts its ticks and writes its begin and end.
package pondwick.core {
  import quenby.utils.Console;
  import skylark.display.Sprite;

  public class LevelScene extends Sprite {
    public var sceneName:String;
    public var isInit:Boolean = false;
    public var ticks:int = 0;

    public function LevelScene(sceneName:String) {
      super();
      this.sceneName = sceneName;
    }

    // The scene of an image collection of the scene table; null for any other name.
    public static function named(name:String):LevelScene {
      return SceneAssets.isLevelName(name) ? new LevelScene(name) : null;
    }

    public function begin():void {
      isInit = true;
      Console.instance.write("scene begin " + sceneName);
    }

    public function tick():void { ticks += 1; }

    public function end():void {
      Console.instance.write("scene end " + sceneName + " ticks:" + ticks);
    }

    public function toString():String { return "[LevelScene " + sceneName + "]"; }
  }
}

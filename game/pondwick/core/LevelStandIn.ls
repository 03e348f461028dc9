// A stand-in of the levels until they are written: the scene of any name of the scene table, which
// writes its begin and end and counts its ticks over the base's behaviour. As every level does, its
// begin records the level as reached and current in the saved progress, and its end ends its level's
// asset loader.
package pondwick.core {
  import pondwick.levels.assets.LevelAssets;
  import quenby.utils.Console;

  public class LevelStandIn extends LevelScene {
    public var sceneName:String;
    public var ticks:int = 0;

    public function LevelStandIn(sceneName:String) {
      super();
      this.sceneName = sceneName;
    }

    // The scene of an image collection of the scene table; null for any other name.
    public static function named(name:String):LevelStandIn {
      return SceneAssets.isLevelName(name) ? new LevelStandIn(name) : null;
    }

    override public function begin():void {
      super.begin();
      Console.instance.write("scene begin " + sceneName);
      var level:int = int(sceneName.substr(0, 2));
      var saves:PondwickSaveData = PondwickSaveData.instance;
      if (Number(saves.getData("lvl", "highest_unlocked")) < level) saves.setData("lvl", "highest_unlocked", level);
      saves.setData("lvl", level + "c", 1);
      saves.setData("lvl", "at_level", level);
      saves.saveSlotAll();
    }

    override public function tick():void {
      ticks += 1;
      super.tick();
    }

    override public function end():void {
      Console.instance.write("scene end " + sceneName + " ticks:" + ticks);
      super.end();
      if (LevelAssets.instance != null) LevelAssets.instance.end();
    }

    public function toString():String { return "[LevelScene " + sceneName + "]"; }
  }
}

// Save texts both ways against the wrapper's python3 reader and writer of the format. On a storage
// without slots it fills the three sections with random maps of game keys and values (a seeded
// generator), saves them and traces each map as JSON; on a storage with slots (written by python3)
// it loads them and traces what it read.
package {
  import lumio.display.Sprite;
  import lumio.filesystem.File;

  import pondwick.core.DataSaverBin;
  import pondwick.core.PondwickSaveData;

  public class round_trip extends Sprite {
    private static const SECTIONS:Array = ["lvl", "ach", "cur"];
    private var seed:uint = 20261231;

    private function next(limit:int):int {
      seed = uint(seed * 1103515245 + 12345);
      return (seed >>> 8) % limit;
    }

    private function randomKey(section:String):String {
      if (section == "lvl") return next(2) == 0 ? (1 + next(31)) + "c" : ["highest_unlocked", "at_level", "time"][next(3)];
      if (section == "ach") return next(2) == 0 ? "ach" + (1 + next(7)) : ("0" + (1 + next(9))) + ["slon", "mrak1", "klic"][next(3)];
      return next(3) == 0 ? "sceneState" : "state" + ["Lenochod", "Pusa", "Dvere", "Žába"][next(4)] + next(50);
    }

    private function randomValue():* {
      switch (next(5)) {
        case 0: return next(1000) * 100;
        case 1: return -next(5);
        case 2: return next(40) / 4;
        case 3: return next(2) == 0;
        default: return ["open", "zavřeno", "雪", "a b"][next(4)];
      }
    }

    public function round_trip() {
      var store:DataSaverBin = DataSaverBin.instance;
      store.init();
      var model:PondwickSaveData = PondwickSaveData.instance;
      var type:String;
      if (store.saveSlotsDirType.resolvePath("Pondwick/level.sav").exists) {
        model.loadSlotAll(function():void {
          for each (type in SECTIONS) trace("loaded", type, JSON.stringify(sectionOf(model, type)));
        });
        return;
      }
      for each (type in SECTIONS) {
        var count:int = next(40);
        for (var i:int = 0; i < count; ++i) model.setData(type, randomKey(type), randomValue());
        trace("saved", type, JSON.stringify(sectionOf(model, type)));
      }
      model.saveSlotAll();
      trace("storage", File.applicationStorageDirectory.nativePath);
    }

    private static function sectionOf(model:PondwickSaveData, type:String):Object {
      return type == "lvl" ? model.levelData : type == "ach" ? model.achievementData : model.currentLevelData;
    }
  }
}

// The save model on the application's storage, with this document standing in for the entry
// object's cloud and edition bridges (it records their calls): getData and setData with loose
// equality and "nd", the dirty flags, what saveSlotAll writes and in which order, loadSlotAll's one
// callback, the defaults and unlockLevels, the text format's edge cases, the edition's "/" split and
// the direct-entry start states.
package {
  import lumio.display.Sprite;

  import pondwick.core.AppBase;
  import pondwick.core.DataSaverBin;
  import pondwick.core.PondwickSaveData;
  import pondwick.core.SRoot;
  import quenby.utils.Console;

  import testsupport.show;

  public class save_model extends Sprite {
    private var cloud:Object = {};
    private var editionText:String;

    // The entry object's bridges.
    public function iosSaveCloud(targetData:String, targetName:String):void {
      trace("  cloud store", targetName, show(targetData.split(";").sort().join(";")));
      cloud[targetName] = targetData;
    }
    public function iosLoadCloud(targetName:String):String {
      trace("  cloud load", targetName);
      return targetName in cloud ? cloud[targetName] : null;
    }
    public function iosSyncCloud():void { trace("  cloud sync"); }
    public function saveData(text:String):void {
      var parts:Array = [];
      for each (var part:String in text.split("/")) parts.push(part.split(";").sort().join(";"));
      trace("  edition save", show(parts.join("/")));
    }
    public function loadData(callBack:Function):void { callBack(editionText); }

    private static function sectionText(data:Object):String {
      var keys:Array = [];
      for (var key:String in data) keys.push(key);
      keys.sort();
      var shown:Array = [];
      for each (var k:String in keys) shown.push(show(k) + "=" + show(data[k]));
      return "{" + shown.join(", ") + "}";
    }

    private static function flags(model:PondwickSaveData):String {
      return "data " + model.dataDirty + " lvl " + model.levelDirty + " ach " + model.achievementDirty +
             " cur " + model.currentLevelDirty;
    }

    public function save_model() {
      var app:AppBase = AppBase.instance;
      app.globalRoot = this;
      DataSaverBin.instance.init();
      Console.echo = true;
      var model:PondwickSaveData = PondwickSaveData.instance;

      trace("-- a fresh storage");
      var calls:int = 0;
      model.loadSlotAll(function():void {
        ++calls;
        trace("  loaded:", flags(model), sectionText(model.levelData), sectionText(model.achievementData),
              sectionText(model.currentLevelData));
      });
      trace("callbacks:", calls, "highest_unlocked", show(model.getData("lvl", "highest_unlocked")));
      model.saveSlotAll();
      trace("saved nothing after a load:", DataSaverBin.instance.loadSlotTxtByteArray("level"));

      trace("-- getData and setData");
      trace("xyz:", show(model.getData("xyz", "a")));
      model.setData("xyz", "a", 1);
      trace("after an xyz store:", flags(model));
      model.setData("cur", "n", null);
      model.setData("cur", "u", undefined);
      trace("null and undefined read as", show(model.getData("cur", "n")), show(model.getData("cur", "u")),
            "zero", show((function():* { model.setData("cur", "z", 0); return model.getData("cur", "z"); })()));
      model.createDefaults();
      trace("defaults:", sectionText(model.levelData));
      trace("         ", sectionText(model.achievementData), flags(model));

      trace("-- saveSlotAll, the cloud on");
      app.IS_IOS_CLOUD = 1;
      model.saveSlotAll();
      trace("-- the sections loaded back: values are strings");
      model.loadSlotAll(function():void { trace("  loaded:", flags(model)); });
      var highest:* = model.getData("lvl", "highest_unlocked");
      trace("highest_unlocked", show(highest), "== 1", highest == 1, "=== 1", highest === 1);
      model.setData("lvl", "1c", 1);
      trace("1 over a loaded \"1\":", flags(model));
      model.setData("lvl", "5c", 0);
      trace("0 over a loaded \"0\":", flags(model));
      model.saveSlotAll();
      model.setData("ach", "ach3", 1);
      trace("an achievement:", flags(model));
      model.saveSlotAll();
      trace("-- the flags stay set: the next save writes both again");
      model.saveSlotAll();

      trace("-- an emptied cur section mirrors into the cloud");
      model.setData("cur", "sceneState", 200);
      model.saveSlotAll();
      model.clearCurrentLevelData();
      model.setData("cur", "x", 1);
      model.clearCurrentLevelData();
      model.saveSlotAll();
      model.loadSlotAll(function():void { trace("  loaded cur:", sectionText(model.currentLevelData)); });

      trace("-- a cloud without a key loads the slot file");
      cloud = {};
      model.loadSlotAll(function():void { trace("  loaded lvl 5c:", show(model.getData("lvl", "5c")),
                                                "ach3:", show(model.getData("ach", "ach3"))); });
      app.IS_IOS_CLOUD = 0;

      trace("-- unlockLevels");
      model.levelData = {};
      model.unlockLevels();
      trace(sectionText(model.levelData));

      trace("-- the text format");
      var cases:Array = ["", "a:1;b", "a:1:2", ";;a:1;", ":v", "k:", "ü:ß;雪:☃"];
      for each (var text:String in cases) {
        var read:Object = {};
        model.dataReadObject(text, read);
        trace(show(text), "reads", sectionText(read), "writes", show(model.serialize(read)));
      }
      trace("one record:", show(model.serialize({k: "v"})), "numbers", show(model.serialize({n: 0.5, t: true, z: null})
                                                                                  .split(";").sort().join(";")));

      trace("-- the edition");
      app.IS_MARROWBY = 1;
      model.saveSlotAll();
      for each (var combined:String in ["a:1//c:3", "no parts", "a/b/c/d", "x:1/y:2/z:3"]) {
        editionText = combined;
        model.loadSlotAllMarrowbyCloud(function():void {
          trace("  loaded:", sectionText(model.currentLevelData), sectionText(model.levelData),
                sectionText(model.achievementData));
        });
      }
      model.setData("lvl", "at_level", 4);
      model.saveSlotAll();
      app.IS_MARROWBY = 0;

      trace("-- start states");
      var root:SRoot = new SRoot();
      for each (var scene:int in [8, 32, 33, 34, 35, 36, 37, 38, 39]) {
        root.sceneId = scene;
        model.clearCurrentLevelData();
        model.cheatTaviInit();
        model.cheatTavi30Init();
        trace(scene, sectionText(model.currentLevelData));
      }
      model.clearCurrentLevelData();
      model.testInit();
      trace("test start, not developer:", sectionText(model.currentLevelData));
      app.IS_DEBUG = 1;
      model.testInit();
      trace("test start, developer:", sectionText(model.currentLevelData));
    }
  }
}

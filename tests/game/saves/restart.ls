// Saves across restarts of the program on one storage (the wrapper runs it four times), with the
// cloud copy on and this document standing in for the entry object's cloud bridge over the
// game-services facade: a fresh storage gets the defaults, later runs load what the earlier ones
// saved, an emptied "cur" section stays empty in the cloud too, and with the key files gone the slot
// files give the progress back.
package {
  import lumio.display.Sprite;

  import net.fernmossdesign.NNEFernmossIOS.GameCenter;
  import pondwick.core.AppBase;
  import pondwick.core.DataSaverBin;
  import pondwick.core.PondwickSaveData;
  import quenby.utils.Console;

  public class restart extends Sprite {
    public function iosSaveCloud(targetData:String, targetName:String):void { GameCenter.iCloudStore(targetName, targetData); }
    public function iosLoadCloud(targetName:String):String { return GameCenter.iCloudGetValue(targetName); }
    public function iosSyncCloud():void { trace("synchronised:", GameCenter.iCloudSync()); }

    private static function sectionText(data:Object):String {
      var records:Array = [];
      for (var key:String in data) records.push(key + ":" + data[key]);
      return records.sort().join(";");
    }

    public function restart() {
      var app:AppBase = AppBase.instance;
      app.globalRoot = this;
      app.IS_IOS_CLOUD = GameCenter.isCloudSupported ? 1 : 0;
      DataSaverBin.instance.init();
      Console.echo = true;
      var model:PondwickSaveData = PondwickSaveData.instance;
      model.loadSlotAll(function():void {
        if (model.getData("lvl", "highest_unlocked") == "nd") model.createDefaults();
      });
      var run:int = int(model.getData("lvl", "time")) + 1;
      trace("run", run, "at_level", model.getData("lvl", "at_level"), "2c", model.getData("lvl", "2c"),
            "ach2", model.getData("ach", "ach2"), "cur {" + sectionText(model.currentLevelData) + "}");
      model.setData("lvl", "time", run);
      if (run == 1) {
        model.setData("lvl", "at_level", 2);
        model.setData("lvl", "2c", 1);
        model.setData("ach", "ach2", 1);
        model.setData("cur", "sceneState", 200);
        model.setData("cur", "stateLenochod", 1);
      } else if (run == 2) {
        // The level is left: its state goes, and the empty section is what the next start finds.
        model.setData("cur", "sceneState", 300);
        model.clearCurrentLevelData();
      }
      model.saveSlotAll();
    }
  }
}

// saveSlotAll of full sections (31 levels, 7 achievements, 200 state keys) with the cloud copy on,
// compiled at the shipping level with the game's block: the count of saves comes as the URL the
// application is opened with at its second frame ("bench:COUNT"), all made in that frame, each
// writing the three slot files, the three cloud keys and their key files. The player's clock is
// virtual, so save_bench.sh times whole runs of the program with and without the saves;
// SaveTwin.cpp writes the same files in C++.
package {
  import lumio.desktop.NativeApplication;
  import lumio.display.Sprite;
  import lumio.events.InvokeEvent;

  import net.fernmossdesign.NNEFernmossIOS.GameCenter;
  import pondwick.core.AppBase;
  import pondwick.core.DataSaverBin;
  import pondwick.core.PondwickSaveData;

  public class save_bench extends Sprite {
    public function iosSaveCloud(targetData:String, targetName:String):void { GameCenter.iCloudStore(targetName, targetData); }
    public function iosSyncCloud():void { GameCenter.iCloudSync(); }

    public function save_bench() {
      var app:AppBase = AppBase.instance;
      app.globalRoot = this;
      app.IS_IOS_CLOUD = GameCenter.isCloudSupported ? 1 : 0;
      DataSaverBin.instance.init();
      var model:PondwickSaveData = PondwickSaveData.instance;
      model.createDefaults();
      for (var k:int = 0; k < 200; ++k) model.setData("cur", "stateObject" + k, k * 100);
      // The count comes as the URL the application is opened with, "bench:COUNT".
      NativeApplication.nativeApplication.addEventListener(InvokeEvent.INVOKE, function(event:InvokeEvent):void {
        if (event.arguments.length == 0 || String(event.arguments[0]).indexOf("bench:") != 0) return;
        var saves:int = int(String(event.arguments[0]).substr(6));
        for (var i:int = 0; i < saves; ++i) model.saveSlotAll();
        trace("saves", saves, "level text", model.serialize(model.levelData).length,
              "state text", model.serialize(model.currentLevelData).length);
      });
    }
  }
}

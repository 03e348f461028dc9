// A scene switch's collection load compiled at the shipping level with the game's block: the count
// of loads comes as the URL the application is opened with at its second frame ("bench:COUNT"), all
// made in that frame, each inflating the collection "bench" and indexing its records. The player's
// clock is virtual, so scene_switch_bench.sh times whole runs with and without the loads.
package {
  import lumio.desktop.NativeApplication;
  import lumio.display.Sprite;
  import lumio.events.InvokeEvent;
  import lumio.utils.Dictionary;

  import pondwick.core.DataSaverBin;
  import pondwick.core.ImageCollections;

  public class scene_switch_bench extends Sprite {
    public function scene_switch_bench() {
      var store:DataSaverBin = DataSaverBin.instance;
      store.init();
      NativeApplication.nativeApplication.addEventListener(InvokeEvent.INVOKE, function(event:InvokeEvent):void {
        if (event.arguments.length == 0 || String(event.arguments[0]).indexOf("bench:") != 0) return;
        var loads:int = int(String(event.arguments[0]).substr(6));
        for (var i:int = 0; i < loads; ++i) ImageCollections.instance.loadCollectionD("bench");
        var names:int = 0;
        for (var name:* in store.pAssetIndexDict) names += 1;
        trace("loads", loads, "block", store.memoryba.length, "names", names);
      });
    }
  }
}

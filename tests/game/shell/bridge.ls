// The entry class's haptic and cloud bridges once the level is up, as the game and its scenes call
// them by name. Haptics: strengths 1 to 3 prepare and fire generators 1 to 3 (styles 0 to 2), any
// other strength only writes its line; the level's quake fires the strongest; after releaseHaptic
// (in order 1, 2, 3; a second release finds nothing to release) the bridges reach no generator.
// Cloud: the level progress another device left in the store (the wrapper writes its key file) is
// the game's at start; a text stored under its key reads back at once, the empty text too, a stored
// key is replaced, a key never stored reads as null; a sync answers true; the save model's
// saveSlotAll stores its changed sections under their slot names and syncs. The firm edition's copy:
// a load before any save answers the empty text, a saved text loads back whole. The wrapper lists
// the key files the run leaves. The progress opens level 5, whose stand-in takes its place.
package {
  import lumio.events.Event;
  import pondwick.core.AppBase;
  import pondwick.core.LevelScene;
  import pondwick.core.PondwickSaveData;
  import pondwick.levels.LevelScenes;
  import pondwicksupport.LevelFiveStandIn;
  import quenby.utils.Console;

  public class bridge extends PondwickiOS {
    private var done:Boolean = false;

    public function bridge() {
      LevelScenes.classes["05frog"] = LevelFiveStandIn;
      super();
      addEventListener(Event.ENTER_FRAME, function(event:Event):void {
        if (done || AppBase.instance.sRoot == null || AppBase.instance.sRoot.scene == null) return;
        done = true;
        trace("progress from the cloud: unlocked " + PondwickSaveData.instance.getData("lvl", "highest_unlocked") +
              ", time " + PondwickSaveData.instance.getData("lvl", "time"));
        Console.echo = true;
        haptics();
        cloud();
        Console.echo = false;
      });
    }

    private function haptics():void {
      for each (var strength:int in [0, 1, 2, 3, 4, -1]) {
        prepareHaptic(strength);
        triggerHaptic(strength);
      }
      LevelScene(AppBase.instance.sRoot.scene).quake(4);
      releaseHaptic();
      trace("generators after release: " + [_impactGenerator1, _impactGenerator2, _impactGenerator3]);
      releaseHaptic();
      prepareHaptic(1);
      triggerHaptic(2);
    }

    private function cloud():void {
      // [key, text] in the order stored: the later "bridge" replaces the first.
      var stored:Array = [["bridge", "lvl:3;time:100"], ["empty", ""], ["klíč/../jinam", "žluťoučký kůň"],
                          ["bridge", "second"]];
      for each (var entry:Array in stored) {
        iosSaveCloud(entry[1], entry[0]);
        trace("read back " + entry[0] + ": [" + iosLoadCloud(entry[0]) + "]");
      }
      trace("never stored: " + iosLoadCloud("never"));
      iosSyncCloud();
      var edition:Function = function(text:String):void { trace("edition copy: [" + text + "]"); };
      loadData(edition);
      saveData("cur:1/lvl:2/ach:3");
      loadData(edition);
      var save:PondwickSaveData = PondwickSaveData.instance;
      save.setData("lvl", "time", 4242);
      save.setData("ach", "a1", 1);
      save.saveSlotAll();
    }
  }
}

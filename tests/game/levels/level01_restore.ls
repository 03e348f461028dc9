// Level 1 restored through the game: first from the saved game of level01_restore.slots/ (the play
// stage with the clock taken away, the hero resting, both birds' slippers, the loudspeaker's slipper,
// the water sprite awake and the hint sign hanging; "highest_unlocked" 0, one item key tried), then
// entered again from states set in the save model: none (the intro, which ends in the play stage), a
// phase that is no stage, and the play stage with other sub-states and a higher level unlocked. Each
// start prints the level progress, the state read, every tree's animation, frame, flags and place, the
// hitboxes left inactive and whether taps are on.
package {
  import lumio.events.Event;

  import pondwick.core.AppBase;
  import pondwick.core.PondwickSaveData;
  import pondwick.graphics.TreeAnim;
  import pondwick.levels.Level01State;
  import pondwick.levels.LevelScenes;
  import pondwicksupport.Level01Probe;

  public class level01_restore extends PondwickiOS {
    private static const TREES:Array = ["slon", "repro", "trpaslik", "budik", "televize", "hlen", "vetvy", "ptak1", "ptak2",
                                        "vodnik", "papuce_ptak1", "papuce_ptak2", "papuce_repro", "papuce_repro2",
                                        "pondwick_c", "ceduleNapoveda", "obraz", "plakatNapoveda"];
    // [label, "cur" keys set before the level is entered again, "lvl" keys set].
    private static const ENTRIES:Array = [
      ["no saved state: the intro", {}, {}],
      ["a phase that is no stage", {stateScene: "5"}, {}],
      ["the play stage, clock back, hero awake, one slipper",
       {stateScene: "10", stateSlon: "0", statePondwick: "2", statePapuce1: "0", statePapuce2: "1", stateVodnik: "0",
        statePapuceRepro: "0", stateNapovedaCedule: "4"}, {highest_unlocked: "3"}]];

    private var frame:int = 0;
    private var entry:int = -1;
    private var shown:Level01Probe;
    private var introFrom:int = 0;

    public function level01_restore() {
      LevelScenes.classes["01vstavani"] = Level01Probe;
      super();
      addEventListener(Event.ENTER_FRAME, step);
    }

    private static function get saves():PondwickSaveData { return PondwickSaveData.instance; }

    private function step(event:Event):void {
      ++frame;
      var probe:Level01Probe = Level01Probe.current;
      if (probe == null || !probe.isInit || !AppBase.instance.isTick) return;
      if (probe != shown) {
        shown = probe;
        introFrom = frame;
        print(entry < 0 ? "the saved game" : ENTRIES[entry][0], probe);
        if (probe.stateScene != -1) enterNext();
      } else if (probe.stateScene == 10) {
        trace("the intro reached the play stage after", frame - introFrom, "frames; phase saved",
              saves.getData("cur", "stateScene"), "taps on", probe.interactive);
        enterNext();
      }
    }

    private function enterNext():void {
      if (++entry >= ENTRIES.length) {
        removeEventListener(Event.ENTER_FRAME, step);
        return;
      }
      saves.clearCurrentLevelData();
      var key:String;
      for (key in ENTRIES[entry][1]) saves.setData("cur", key, ENTRIES[entry][1][key]);
      for (key in ENTRIES[entry][2]) saves.setData("lvl", key, ENTRIES[entry][2][key]);
      AppBase.instance.loadScene(1, true, false);
    }

    private static function print(label:String, probe:Level01Probe):void {
      trace("===", label);
      trace("lvl highest_unlocked", saves.getData("lvl", "highest_unlocked"), "1c", saves.getData("lvl", "1c"),
            "at_level", saves.getData("lvl", "at_level"), "; ach 01slon", saves.getData("ach", "01slon"), "01tv",
            saves.getData("ach", "01tv"), "01budik", saves.getData("ach", "01budik"), "ach1", saves.getData("ach", "ach1"));
      var fields:Array = [];
      var saved:Array = [];
      for each (var field:Array in Level01State.FIELDS) {
        fields.push(field[0] + ":" + probe[field[0]]);
        saved.push(field[0] + ":" + saves.getData("cur", field[0]));
      }
      trace("fields", fields.join(" "));
      trace("saved ", saved.join(" "));
      for each (var name:String in TREES) {
        var tree:TreeAnim = probe[name];
        trace(" ", name, tree.currentTimeLine || "(empty)", "frame", tree.currentFrame, "playing", tree.playing, "loop",
              tree.loop, "at", tree.x, tree.y, "queue", tree.isPlayingQueue());
      }
      var inactive:Array = [];
      for (var box:String in probe.hitboxTable) {
        if (!probe.hitboxTable[box].active) inactive.push(box);
      }
      trace("inactive hitboxes", inactive.sort().join(",") || "none", "; taps on", probe.interactive, "; hint button",
            AppBase.instance.sRoot.pondwickMenu.isClue);
    }
  }
}

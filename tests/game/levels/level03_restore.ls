// Level 3 restored through the game: first from the saved game of level03_restore.slots/ (the puzzle
// stage with the third pulling sound next and "highest_unlocked" 2), whose pull plays that take and
// saves the first as next; then entered again from states set in the save model: none (the opening,
// with a higher level unlocked, which ends in the puzzle stage 610 ticks later with the opening's
// sound played), a stage the level does not know (nothing restored and taps off, then the menu's
// restart of the level, which opens it afresh), and counters outside their cycles with the unlocked
// level never set. Each start prints the level progress, the state read and saved, the tree and the
// hero, the active hitboxes, whether taps are on and the hint button.
package {
  import lumio.events.Event;

  import pondwick.core.AppBase;
  import pondwick.core.PondwickSaveData;
  import pondwick.core.SoundManager;
  import pondwick.levels.LevelScene03Tree;
  import pondwick.levels.LevelScenes;
  import pondwicksupport.Level03Probe;

  public class level03_restore extends PondwickiOS {
    private static const KEYS:Array = ["sceneState", "napoveda", "strom_tahani"];
    // [label, "cur" keys set before the level is entered again, "lvl" keys set ("nd": removed), whether
    // the menu restarts the level once shown].
    private static const ENTRIES:Array = [
      ["no saved state: the opening", {}, {highest_unlocked: "5"}, false],
      ["a stage the level does not know", {sceneState: "5"}, {}, true],
      ["counters outside their cycles", {sceneState: "10", napoveda: "7", strom_tahani: "9"}, {highest_unlocked: "nd"}, false]];

    private var frame:int = 0;
    private var entry:int = -1;
    private var shown:Level03Probe;
    private var openingFrom:int = 0;
    private var restarted:Boolean = false;

    public function level03_restore() {
      LevelScenes.classes["03tree"] = Level03Probe;
      super();
      addEventListener(Event.ENTER_FRAME, step);
    }

    private static function get saves():PondwickSaveData { return PondwickSaveData.instance; }

    private function step(event:Event):void {
      ++frame;
      var probe:Level03Probe = Level03Probe.current;
      if (probe == null || !probe.isInit || !AppBase.instance.isTick) return;
      if (probe != shown) {
        shown = probe;
        openingFrom = frame;
        var byMenu:Boolean = restarted;
        print(byMenu ? "restarted by the menu" : entry < 0 ? "the saved game" : ENTRIES[entry][0], probe);
        restarted = false;
        if (!byMenu && entry >= 0 && ENTRIES[entry][3]) {
          restarted = true;
          AppBase.instance.sRoot.pondwickMenu.appLoadLevel();
        } else if (probe.sceneState == LevelScene03Tree.PUZZLE && probe.interactive) {
          pullAndGoOn(probe);
        }
      } else if (probe.sceneState == LevelScene03Tree.PUZZLE && probe.interactive && openingFrom > 0) {
        trace("the opening reached the puzzle stage after", frame - openingFrom, "frames; stage saved",
              saves.getData("cur", "sceneState"), "taps on", probe.interactive, "; channel 2",
              SoundManager.instance.channelsPlaying[2]);
        openingFrom = 0;
        enterNext();
      }
    }

    private function pullAndGoOn(probe:Level03Probe):void {
      probe.tStrom1();
      trace("pull: sound", SoundManager.instance.channelsPlaying[2] || "(none)", "next", saves.getData("cur", "strom_tahani"));
      openingFrom = 0;
      enterNext();
    }

    private function enterNext():void {
      if (++entry >= ENTRIES.length) {
        removeEventListener(Event.ENTER_FRAME, step);
        return;
      }
      saves.clearCurrentLevelData();
      var key:String;
      for (key in ENTRIES[entry][1]) saves.setData("cur", key, ENTRIES[entry][1][key]);
      for (key in ENTRIES[entry][2]) {
        if (ENTRIES[entry][2][key] == "nd") delete saves.levelData[key];
        else saves.setData("lvl", key, ENTRIES[entry][2][key]);
      }
      AppBase.instance.loadScene(3, true, false);
    }

    private static function print(label:String, probe:Level03Probe):void {
      trace("===", label);
      trace("lvl highest_unlocked", saves.getData("lvl", "highest_unlocked"), "3c", saves.getData("lvl", "3c"), "at_level",
            saves.getData("lvl", "at_level"));
      var fields:Array = [];
      var saved:Array = [];
      for each (var key:String in KEYS) {
        fields.push(key + ":" + probe[key]);
        saved.push(key + ":" + saves.getData("cur", key));
      }
      trace("fields", fields.join(" "), "; saved", saved.join(" "));
      var hero:Object = probe.pondwick_character;
      trace("tree", probe.anim.currentTimeLine || "(empty)", "frame", probe.anim.currentFrame, "playing", probe.anim.playing,
            "; hero", hero.pondwick_graphics.currentTimeLine || "(empty)", "at", hero.x, hero.y, "scaleX", hero.scaleX,
            "facing", hero.facing, "queue", hero.isPlayingQueue());
      var active:Array = [];
      for (var box:String in probe.hitboxTable) {
        if (probe.hitboxTable[box].active) active.push(box);
      }
      trace("active hitboxes", active.sort().join(",") || "none", "; taps on", probe.interactive, "; hint button",
            AppBase.instance.sRoot.pondwickMenu.isClue);
    }
  }
}

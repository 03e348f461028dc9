// Level 1 in its play stage (the saved game of level01_taps.slots/), through the game: the tap
// dispatch table (hitbox centres, overlaps decided by the table's order, the hint sign's hitbox
// inactive and active, an inactive hitbox, a tap on nothing); the handlers' steps from given states,
// read back from the save model; the hint sign counting the actions after the water sprite has woken,
// falling at 8 and hanging at 9; the achievement counting the tried objects (numbers and the texts a
// reload gives), earned once; the snore table at its draw and progress boundaries; the clock's hand,
// its step, its wrap at pi and its ring window; and the hint poster, closed by a touch outside the
// menu's corner and removed by the frame logic at its frame 10.
package {
  import lumio.events.Event;

  import pondwick.core.AppBase;
  import pondwick.core.MouseManager;
  import pondwick.core.PondwickSaveData;
  import pondwick.levels.Level01Snores;
  import pondwick.levels.Level01State;
  import pondwick.levels.LevelScenes;
  import pondwicksupport.Level01Probe;
  import quenby.utils.Console;

  public class level01_taps extends PondwickiOS {
    // [x, y, what is set first]: "sign" makes the hint sign's hitbox active, "no clock" the clock's
    // inactive.
    private static const TAPS:Array = [
      [1750, 600, ""], [1530, 820, ""], [1600, 800, ""], [1260, 800, ""], [1300, 210, ""], [720, 380, ""],
      [950, 170, ""], [1000, 820, ""], [790, 950, ""], [770, 800, ""], [610, 910, ""], [580, 780, ""],
      [180, 910, ""], [180, 900, ""], [260, 700, ""], [400, 850, ""], [560, 580, ""], [800, 620, ""],
      [960, 440, ""], [1100, 650, ""], [1250, 600, ""], [1900, 1060, ""], [400, 850, "sign"],
      [1260, 800, "no clock"]];
    // [label, the state set first ("cur" keys and values), the hitbox tapped, the keys read after].
    private static const STEPS:Array = [
      ["hero's third tap", {statePondwick: 2}, [1000, 820], ["statePondwick"]],
      ["hero's fourth tap", {statePondwick: 3}, [1000, 820], ["statePondwick"]],
      ["slime's third sound, hero resting", {stateHlen: 3, statePondwick: 4}, [790, 950], ["stateHlen", "statePondwick"]],
      ["television's first clip", {stateTelevize: 1}, [1530, 820], ["stateTelevize"]],
      ["television's third clip", {stateTelevize: 3}, [1530, 820], ["stateTelevize"]],
      ["first bird's fourth slipper again", {statePapuce1: 4, statePtak1: 1}, [720, 380], ["statePapuce1", "statePtak1"]],
      ["second bird's first slipper", {statePapuce2: 0, statePtak2: 1}, [1300, 210], ["statePapuce2", "statePtak2"]],
      ["second bird's last slipper again", {statePapuce2: 3}, [1300, 210], ["statePapuce2"]],
      ["elephant's first blast", {stateSlon: 0}, [1750, 600], ["stateSlon"]],
      ["elephant's second blast", {stateSlon: 1}, [1750, 600], ["stateSlon"]],
      ["elephant's third blast", {stateSlon: 2}, [1750, 600], ["stateSlon"]],
      ["gnome's fourth clip", {stateTrpaslik: 3}, [560, 580], ["stateTrpaslik"]],
      ["socket's fifth piece", {stateRepro: 4}, [770, 800], ["stateRepro"]],
      ["socket's first piece", {stateRepro: 0}, [610, 910], ["stateRepro"]],
      ["water sprite's first tap", {stateVodnik: 0, stateKlobouk: 0}, [950, 170], ["stateVodnik", "stateKlobouk"]]];
    // [label, the value of each of the sixteen item keys (one value for all, or a list), "ach1" before].
    private static const ACHIEVEMENTS:Array = [
      ["twelve tried", [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0], 0],
      ["thirteen tried", [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0], 0],
      ["all tried, already earned", 1, 1],
      ["thirteen texts \"1\"", ["1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "0", "0", "0"], "0"],
      ["texts \"0\"", "0", "0"],
      ["none tried, not yet counted", "nd", "nd"]];
    // [the object last set going, the draw r, the progress of the trees by name].
    private static const SNORES:Array = [
      [0, 0.5, {}], [0, 0.5001, {}], [1, 0.9, {repro: 0.6}], [1, 0.75, {repro: 0.6}], [1, 0.5, {repro: 0.6}],
      [1, 0.25, {repro: 0.6}], [1, 0.9, {repro: 0.59}], [2, 0.5, {hlen: 0.7}], [2, 0.6, {hlen: 0.7}], [3, 0.2, {}],
      [3, 0.8, {}], [4, 0.8, {ptak1: 0.3}], [4, 0.8, {ptak1: 0.29}], [4, 0.8, {ptak1: NaN}], [5, 0.1, {ptak2: 0.5}],
      [5, 0.1, {ptak1: 0.5}], [6, 0.1, {}], [-1, 0.1, {}]];
    // [the clock's animation, the hand's angle before the step, calls].
    private static const HAND:Array = [
      ["s01_budik_statik2", -0.80, 2], ["s01_budik_statik2", 3.14, 2], ["s01_budik_klip", -0.5, 1],
      ["s01_budik_poskoceni", 1.0, 1], ["s01_budik_troubeni1", -0.5, 1]];

    private var steps:Array;

    public function level01_taps() {
      LevelScenes.classes["01vstavani"] = Level01Probe;
      super();
      steps = [dispatchTable, handlerSteps, hintSign, achievements, snores, clockHand, showPoster, closePoster,
               posterGone];
      addEventListener(Event.ENTER_FRAME, step);
    }

    private function step(event:Event):void {
      var probe:Level01Probe = Level01Probe.current;
      if (steps.length == 0 || probe == null || probe.stateScene != 10 || !AppBase.instance.isTick) return;
      // A step that answers false waits for the next frame.
      if (steps[0](probe) !== false) steps.shift();
    }

    private static function get saves():PondwickSaveData { return PondwickSaveData.instance; }

    private function dispatchTable(probe:Level01Probe):void {
      trace("=== dispatch; taps on:", probe.interactive, "snura and zasuvka share one handler:",
            probe.originals["snura"] == probe.originals["zasuvka"]);
      probe.traceOnly = true;
      for each (var tap:Array in TAPS) {
        if (tap[2] == "sign") probe.hitboxTable["napoveda"].active = true;
        if (tap[2] == "no clock") probe.hitboxTable["budik"].active = false;
        trace("tap", tap[0], tap[1], tap[2]);
        probe.tap(tap[0], tap[1]);
        probe.interactionOn();
      }
      probe.traceOnly = false;
    }

    private function handlerSteps(probe:Level01Probe):void {
      trace("=== handler steps");
      for each (var row:Array in STEPS) {
        for (var key:String in row[1]) {
          probe[key] = row[1][key];
          saves.setData("cur", key, row[1][key]);
        }
        probe.interactionOn();
        probe.tap(row[2][0], row[2][1]);
        var after:Array = [];
        for each (key in row[3]) after.push(key + ":" + saves.getData("cur", key));
        trace(row[0] + ":", after.join(" "), "taps on:", probe.interactive, "hero's hitbox:",
              probe.hitboxTable["pondwick"].active);
      }
      trace("television", probe.televize.currentTimeLine, "first bird", probe.ptak1.currentTimeLine, "slipper",
            probe.papuce_ptak1.isPlayingQueue(), "gnome", probe.trpaslik.currentTimeLine);
    }

    // Nine actions with the water sprite awake; then one with it asleep.
    private function hintSign(probe:Level01Probe):void {
      trace("=== hint sign");
      probe.stateVodnik = 1;
      probe.stateNapovedaCedule = 0;
      for (var action:int = 1; action <= 9; ++action) {
        probe.interactionOff();
        var counted:int = probe.stateNapovedaCedule;
        probe.interactionOn();
        trace("action", action, "counted", counted, "then", probe.stateNapovedaCedule, "saved",
              saves.getData("cur", "stateNapovedaCedule"), "sign", probe.ceduleNapoveda.currentTimeLine || "(none)",
              "hitbox", probe.hitboxTable["napoveda"].active);
      }
      probe.stateVodnik = 0;
      probe.stateNapovedaCedule = 3;
      probe.interactionOff();
      probe.interactionOn();
      trace("asleep: counted", probe.stateNapovedaCedule, "hitbox", probe.hitboxTable["napoveda"].active);
    }

    private function achievements(probe:Level01Probe):void {
      trace("=== achievement");
      for each (var row:Array in ACHIEVEMENTS) {
        for (var i:int = 0; i < Level01State.ITEM_KEYS.length; ++i) {
          var value:* = row[1] is Array ? row[1][i] : row[1];
          if (value == "nd") delete saves.achievementData[Level01State.ITEM_KEYS[i]];
          else saves.achievementData[Level01State.ITEM_KEYS[i]] = value;
        }
        if (row[2] == "nd") delete saves.achievementData["ach1"];
        else saves.achievementData["ach1"] = row[2];
        saves.dataDirty = false;
        AppBase.instance.sRoot.pondwickMenu.achiZisk.remove(true);
        trace(row[0] + ":", countLine(probe));
        trace("  ach1", saves.getData("ach", "ach1"), "changed", saves.dataDirty, "notice",
              AppBase.instance.sRoot.pondwickMenu.achiZisk.currentTimeLine || "(none)");
      }
    }

    private function snores(probe:Level01Probe):void {
      trace("=== snores");
      for each (var row:Array in SNORES) {
        var progress:Object = row[2];
        var chosen:Array = Level01Snores.choose(row[0], row[1], function(tree:String):Number {
          return progress.hasOwnProperty(tree) ? progress[tree] : 0;
        });
        var trees:Array = [];
        for (var tree:String in progress) trees.push(tree + " " + progress[tree]);
        trace("object", row[0], "r", row[1], trees.join(" ") || "-", "->", chosen == null ? "no sound" : chosen.join(" after "));
      }
    }

    // Each call turns the hand one step (not during the clock's own clips) and rings inside the window.
    private function clockHand(probe:Level01Probe):void {
      trace("=== clock hand");
      probe.stateScene = 10;
      for each (var row:Array in HAND) {
        probe.budik.resetQueue();
        probe.budik.changeTimeline(row[0], 0, true, true);
        probe.rucickaRotation = row[1];
        var angles:Array = [];
        for (var call:int = 0; call < row[2]; ++call) {
          probe.updBudikAfter();
          angles.push(probe.rucickaRotation.toFixed(5) + (probe.budik.isPlayingQueue() > 0 ? " (rings)" : ""));
        }
        trace(row[0], "from", row[1], "->", angles.join(", "), "; clock", probe.budik.currentTimeLine);
      }
    }

    // The hint poster from the menu's button: it opens over the room with taps off and the button
    // withdrawn, stops, and a touch ending anywhere but the menu's corner lets it close.
    private function showPoster(probe:Level01Probe):void {
      trace("=== hint poster");
      probe.interactionOn();
      probe.displayClue();
      trace("shown:", probe.plakatNapoveda.currentTimeLine, "taps on", probe.interactive, "hint button",
            AppBase.instance.sRoot.pondwickMenu.isClue);
    }

    private function closePoster(probe:Level01Probe):* {
      if (probe.plakatNapoveda.playing != 0 || probe.plakatNapoveda.isPlayingQueue() > 0) return false;
      trace("stopped on frame", probe.plakatNapoveda.currentFrame);
      for each (var point:Array in [[1800, 100], [1800, 200]]) {
        MouseManager.mMouseX = point[0];
        MouseManager.mMouseY = point[1];
        probe.napovedaClickHandler();
        trace("a touch ending at", point.join(", "), "-> playing", probe.plakatNapoveda.playing);
      }
      return true;
    }

    private function posterGone(probe:Level01Probe):* {
      if (probe.plakatNapoveda.currentTimeLine != "") return false;
      trace("closed: taps on", probe.interactive, "hint button", AppBase.instance.sRoot.pondwickMenu.isClue);
      return true;
    }

    // The console line the count writes (the console's log, kept for the call).
    private static function countLine(probe:Level01Probe):String {
      var console:Console = Console.instance;
      var enabled:Boolean = console.enabled;
      console.enabled = true;
      console.textBox.text = "";
      probe.checkAchievements();
      var line:String = console.textBox.text.split("\r").join("\n").split("\n")[0];
      console.enabled = enabled;
      return line;
    }
  }
}

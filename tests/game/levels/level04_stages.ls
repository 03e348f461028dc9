// Level 4 from its stage 10 (the saved game of level04_stages.slots/), through the game: what a tap on
// each spot does in every stage (the handler's scene at once, or the context buttons and each button's
// scene; before and after the sign was pulled at); every handler's stage move from every stage it runs
// in, with the handlers that need the ground jumping down first, played by game ticks to the next
// stage; the variant counters and the sign's progress across runs of handlers; the frame logic's
// quakes, the pool taken out and put back and the jump cut short; the achievement for three talks to
// the pool, granted once; and the hints by stage with their voices.
package {
  import lumio.events.Event;

  import pondwick.core.AppBase;
  import pondwick.core.PondwickSaveData;
  import pondwick.core.SoundManager;
  import pondwick.levels.Level04State;
  import pondwick.levels.LevelScenes;
  import pondwicksupport.Level04Probe;

  public class level04_stages extends PondwickiOS {
    // Where the taps go, in design units: each spot's middle, two overlaps and a place without a spot.
    private static const TAPS:Array = [
      ["bazenak", 710, 570], ["pimbel", 1180, 870], ["chlup", 740, 170], ["seskoceni", 1330, 850],
      ["cedule", 1530, 750], ["dira", 1510, 930], ["cedule_baz", 1220, 510], ["stanB", 180, 850],
      ["stanC", 1730, 850], ["chlup's lower end, inside the pool", 740, 250],
      ["between the rival and the jump-down spot", 1250, 870], ["nothing", 100, 100]];
    // The stages tapped: [stage, the sign's progress].
    private static const TAPPED:Array = [[10, 0], [10, 1], [20, 0], [20, 1], [30, 2], [40, 3], [50, 4], [60, 4], [70, 2]];
    // [label, stage entered, the sign's progress, handlers run one after the other (a spot handler's
    // spot after a space), "cur" keys printed after each].
    private static const RUNS:Array = [
      ["stage 10", 10, 0, ["tKomunikaceBazenak", "tPohybNahoru", "tCeduleVyklani", "tCeduleTahani", "tKomunikacePimbel",
                           "tStanoviste stanB"], ["ceduleTahani"]],
      ["up from 10 and down", 10, 1, ["tSkokPimbel", "tChlupTahani", "tSkokPimbel", "tSeskoceni"], []],
      ["down first from 20", 20, 1, ["tKomunikacePimbel", "tSkokPimbel", "tCeduleVyklani", "tSkokPimbel",
                                     "tCeduleTahani", "tSkokPimbel", "tCeduleHrabani"], ["ceduleTahani"]],
      ["stage 30", 30, 2, ["tKomunikaceBazenak", "tPohybNahoru", "tCeduleVyklani", "tKomunikacePimbel",
                           "tStanoviste stanC", "tSkokPimbel", "tChlupTahani", "tSkokPimbel", "tSeskoceni", "tCeduleVyndani"],
       ["ceduleTahani"]],
      ["down first from 70", 70, 2, ["tKomunikacePimbel", "tSkokPimbel", "tCeduleVyklani", "tSkokPimbel",
                                     "tCeduleVyndani"], ["ceduleTahani"]],
      ["stage 40", 40, 3, ["tCeduleNahoruBazenak", "tStanovisteCedule stanB", "tStanovisteCedule stanB",
                           "tStanovisteCedule stanC", "tPimbelPlacnuti", "tCeduleVyndani", "tPimbelPlacnuti",
                           "tCeduleZabodnutiZem", "tCeduleVyndani", "tCeduleZabodnutiBazenak"],
       ["ceduleTahani", "cedulePlacnuti", "stanBceduleClicked", "stanCceduleClicked"]],
      ["stage 50", 50, 4, ["tPohybNahoruCedule", "tKomunikacePimbelCedule", "tCeduleBazenakSkoceniNeuspech",
                           "tCeduleBazenakSkoceniNeuspech", "tCeduleBazenakSkoceniNeuspech", "tStanoviste stanB",
                           "tCeduleBazenakSkokPimbel", "tSeskoceni", "tCeduleBazenakSkokPimbel", "tChlupTahaniCedule"],
       ["ceduleTahani", "pimbelSkok", "ceduleSkoceni"]],
      ["back from 50", 50, 4, ["tKomunikaceBazenakCedule"], ["ceduleTahani"]],
      ["climbs across stages", 10, 0, ["tPohybNahoru", "tPohybNahoru", "tCeduleHrabani", "tCeduleVyndani",
                                       "tCeduleZabodnutiBazenak", "tPohybNahoruCedule", "tPohybNahoruCedule",
                                       "tKomunikaceBazenakCedule", "tPohybNahoru"], ["bazenakVylezeni"]],
      ["jumps, plain and onto the sign", 10, 1, ["tSkokPimbel", "tSeskoceni", "tCeduleHrabani", "tCeduleVyndani",
                                                 "tCeduleZabodnutiBazenak", "tCeduleBazenakSkokPimbel", "tSeskoceni",
                                                 "tChlupTahaniCedule", "tSkokPimbel"], ["pimbelSkok", "bazenakSeskoceni"]],
      ["the spots' refusals", 10, 0, ["tStanoviste stanB", "tStanoviste stanB", "tStanoviste stanC", "tStanoviste stanC",
                                      "tStanoviste stanB", "tStanoviste stanB"], ["stanNe", "stanBclicked", "stanCclicked"]],
      ["hair pulls and talks to the rival", 10, 0, ["tSkokPimbel", "tChlupTahani", "tSkokPimbel", "tChlupTahani",
                                                    "tSkokPimbel", "tChlupTahani", "tSkokPimbel", "tChlupTahani",
                                                    "tSkokPimbel", "tChlupTahani", "tKomunikacePimbel",
                                                    "tKomunikacePimbel", "tKomunikacePimbel"],
       ["chlupTahani", "pimbelKomunikace"]]];
    // [ach2, 04komunikace] before `checkAchievements`.
    private static const ACHIEVEMENTS:Array = [[0, 1], [1, 1], [0, 0], ["0", "1"], [0, "nd"]];
    // The hints asked for: [stage, requests while each hint plays to its end, then one more at once].
    private static const HINTS:Array = [[10, 4], [30, 1], [40, 4], [20, 3], [70, 1], [50, 2], [60, 2], [0, 1]];

    private var done:Boolean = false;

    public function level04_stages() {
      LevelScenes.classes["04bazenak"] = Level04Probe;
      super();
      addEventListener(Event.ENTER_FRAME, step);
    }

    private static function get saves():PondwickSaveData { return PondwickSaveData.instance; }

    private function step(event:Event):void {
      var probe:Level04Probe = Level04Probe.current;
      if (done || probe == null || !probe.isInit || !AppBase.instance.isTick || !probe.interactive) return;
      done = true;
      // The haptic pulses of the quakes would write their own lines among the test's.
      AppBase.instance.IS_IOS_HAPTIC = 0;
      taps(probe);
      runs(probe);
      frameEvents(probe);
      talksToThePool(probe);
      achievements(probe);
      hints(probe);
    }

    // The stage entered afresh: its sign's progress and every counter at its first value, in the level
    // and in the save model.
    private static function enter(probe:Level04Probe, stage:int, progress:int):void {
      for each (var field:Array in Level04State.FIELDS) {
        if (field[0] == "sceneState") continue;
        probe[field[0]] = field[0] == "ceduleTahani" ? progress : field[1];
        saves.setData("cur", field[0], probe[field[0]]);
      }
      probe["fPart" + stage]();
      probe.hideButtonsNow();
    }

    // The scene a handler started: the joint scene's or the hero's, and the stage it is in.
    private static function started(probe:Level04Probe):String {
      return "spolu " + (probe.anim_spolu.currentTimeLine || "-") + ", hero " +
             (probe.pondwick_character.pondwick_graphics.currentTimeLine || "-") + ", stage " + probe.sceneState;
    }

    private function taps(probe:Level04Probe):void {
      trace("=== taps by stage");
      for each (var stage:Array in TAPPED) {
        trace("stage", stage[0], "sign", stage[1]);
        for each (var tap:Array in TAPS) {
          enter(probe, stage[0], stage[1]);
          var lines:Array = Level04Probe.consoleOf(function():void { probe.tap(tap[1], tap[2]); });
          var dispatched:String = lines.filter(function(line:String, i:int, all:Array):Boolean {
            return line.indexOf("processHitboxClick:") == 0;
          }).join(" ");
          var buttons:Array = probe.shownButtons;
          if (buttons.length == 0) {
            trace(" ", tap[0], "->", dispatched || "(no line)", ";", probe.interactive ? "nothing" : started(probe));
            continue;
          }
          var pressed:Array = [];
          for (var i:int = 0; i < buttons.length; ++i) {
            enter(probe, stage[0], stage[1]);
            probe.tap(tap[1], tap[2]);
            probe.pressButton(i);
            pressed.push(buttons[i] + ": " + started(probe));
          }
          trace(" ", tap[0], "->", dispatched, "; buttons", pressed.join(" | "));
        }
      }
    }

    // Each handler runs, and game ticks play its scenes until taps are back (the next stage entered).
    private function runs(probe:Level04Probe):void {
      trace("=== stage moves");
      for each (var run:Array in RUNS) {
        trace(run[0] + ":");
        enter(probe, run[1], run[2]);
        for each (var call:String in run[3]) {
          var words:Array = call.split(" ");
          var from:int = probe.sceneState;
          var scenes:Array = [];
          var hero:String = "";
          var note:Function = function():Boolean {
            var scene:String = probe.anim_spolu.currentTimeLine;
            if (scene != "" && scenes[scenes.length - 1] != scene) scenes.push(scene);
            return probe.interactive;
          };
          if (words.length > 1) probe[words[0]](words[1]);
          else probe[words[0]]();
          hero = probe.pondwick_character.pondwick_graphics.currentTimeLine;
          var ticks:int = Level04Probe.ticksUntil(note, 3000);
          var keys:Array = [];
          for each (var key:String in run[4]) keys.push(key + ":" + saves.getData("cur", key));
          trace(" ", from, call, "->", scenes.join(" > ") || "hero " + hero, "->", probe.sceneState, "saved",
                saves.getData("cur", "sceneState"), keys.join(" "), ticks == 3000 ? "(taps never came back)" : "");
        }
      }
    }

    // The frames of quakes, of the pool leaving and returning and of the joint scene's changes, by the
    // frame the joint scene showed before the tick that acted; then the stage entered and the sign.
    private function frameEvents(probe:Level04Probe):void {
      trace("=== frame events");
      for each (var row:Array in [[20, 1, "tChlupTahani", 4], [10, 0, "tKomunikaceBazenak", 1],
                                  [50, 4, "tKomunikaceBazenakCedule", 1], [20, 1, "tCeduleVyklani", 1],
                                  [20, 1, "tSeskoceni", 1], [60, 4, "tSeskoceni", 1], [60, 4, "tChlupTahaniCedule", 1]]) {
        enter(probe, row[0], row[1]);
        probe.chlupTahani = row[3];
        probe[row[2]]();
        var events:Array = [];
        var pool:String = probe.anim_bazenak.currentTimeLine;
        var scene:String = probe.anim_spolu.currentTimeLine;
        for (var ticks:int = 0; ticks < 3000 && !probe.interactive; ++ticks) {
          var before:String = probe.anim_spolu.currentTimeLine + "@" + probe.anim_spolu.currentFrame;
          AppBase.instance.sRoot.tick();
          var after:int = probe.anim_spolu.currentFrame;
          if (probe.quakeStarted != null) events.push("quake " + probe.quakeStarted + " at " + before);
          if (probe.anim_bazenak.currentTimeLine != pool) {
            pool = probe.anim_bazenak.currentTimeLine;
            events.push("pool " + (pool || "out") + " at " + before + " (then " + after + ")");
          }
          if (probe.anim_spolu.currentTimeLine != scene) {
            scene = probe.anim_spolu.currentTimeLine;
            events.push("scene " + (scene || "cleared") + " after " + before);
          }
        }
        trace(row[2], "from", row[0] + ":", events.join(", "));
        trace("  then stage", probe.sceneState, "sign", probe.anim_cedule.currentTimeLine, probe.anim_cedule.x,
              probe.anim_cedule.y, probe.anim_cedule.scaleX, "pool", probe.anim_bazenak.currentTimeLine,
              probe.anim_bazenak.currentFrame, "ceduleTahani", saves.getData("cur", "ceduleTahani"));
      }
    }

    // Talks to the pool from stage 10, each played to its end: the third records the event and its
    // stage grants the achievement with its notice; the fourth starts the cycle again.
    private function talksToThePool(probe:Level04Probe):void {
      trace("=== three talks to the pool");
      delete saves.achievementData[Level04State.ACHIEVEMENT];
      saves.achievementData[Level04State.TALKS_KEY] = 0;
      saves.achievementData[Level04State.ACHIEVEMENT] = 0;
      enter(probe, 10, 0);
      for (var talk:int = 1; talk <= 4; ++talk) {
        AppBase.instance.sRoot.pondwickMenu.achiZisk.remove(true);
        probe.tKomunikaceBazenak();
        var scene:String = probe.anim_spolu.currentTimeLine;
        var during:String = saves.getData("ach", Level04State.TALKS_KEY) + "/" + saves.getData("ach", Level04State.ACHIEVEMENT);
        Level04Probe.ticksUntil(function():Boolean { return probe.interactive; }, 3000);
        trace("talk", talk, scene, "; 04komunikace/ach2 during", during, "after",
              saves.getData("ach", Level04State.TALKS_KEY) + "/" + saves.getData("ach", Level04State.ACHIEVEMENT),
              "notice", AppBase.instance.sRoot.pondwickMenu.achiZisk.currentTimeLine || "(none)", "; next talk",
              saves.getData("cur", "bazenakKomunikace"));
      }
    }

    private function achievements(probe:Level04Probe):void {
      trace("=== checkAchievements");
      for each (var row:Array in ACHIEVEMENTS) {
        saves.achievementData[Level04State.ACHIEVEMENT] = row[0];
        if (row[1] == "nd") delete saves.achievementData[Level04State.TALKS_KEY];
        else saves.achievementData[Level04State.TALKS_KEY] = row[1];
        AppBase.instance.sRoot.pondwickMenu.achiZisk.remove(true);
        probe.checkAchievements();
        trace("ach2", row[0], "04komunikace", row[1], "-> ach2", saves.getData("ach", Level04State.ACHIEVEMENT), "notice",
              AppBase.instance.sRoot.pondwickMenu.achiZisk.currentTimeLine || "(none)");
      }
    }

    // Each request waits for the hint before to end, where the hero is put back in his stage place;
    // the last comes while its hint still plays.
    private function hints(probe:Level04Probe):void {
      trace("=== hints");
      var hero:Object = probe.pondwick_character;
      for each (var row:Array in HINTS) {
        probe["fPart" + (row[0] == 0 ? 10 : row[0])]();
        probe.sceneState = row[0];
        var shown:Array = [];
        for (var request:int = 0; request < row[1]; ++request) {
          SoundManager.instance.stopChannel(2);
          probe.displayClue();
          var hint:String = hero.pondwick_graphics.currentTimeLine + " at " + hero.x + "," + hero.y;
          Level04Probe.ticksUntil(function():Boolean {
            return hero.pondwick_graphics.currentTimeLine.indexOf("s04napoveda") != 0;
          }, 1000);
          shown.push(hint + " voice " + (SoundManager.instance.channelsPlaying[2] || "-"));
        }
        trace("stage", row[0] + ":", shown.join(", ") || "(none)", "; back as", hero.pondwick_graphics.currentTimeLine || "-",
              hero.x, hero.y, "playing clue", AppBase.instance.sRoot.pondwickMenu.playingClue);
        if (row[0] == 0) continue;
        probe.displayClue();
        Level04Probe.ticksUntil(function():Boolean { return false; }, 5);
        var during:String = hero.pondwick_graphics.currentTimeLine + " frame " + hero.pondwick_graphics.currentFrame;
        probe.displayClue();
        trace("  asked again while", during, "->", hero.pondwick_graphics.currentTimeLine, "frame",
              hero.pondwick_graphics.currentFrame, "; counters", probe.napovedaCounter, probe.napoveda40Counter,
              probe.napoveda20Counter);
      }
    }
  }
}

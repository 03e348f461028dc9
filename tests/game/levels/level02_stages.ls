// Level 2's stages through the game, from its saved resting stage at the right tree
// (level02_stages.slots/): the loader's images and texture-name tables; the rival's thefts started by where the hero stands and ended by the
// rival's queue, his place at the tree he comes round to deciding the run round the screen, the
// thefts counted and saved with the hint sign falling after the third; the mood's steps; the hint of
// each stage by where the rival stands; the sweep of the rival's steps across the screen (a fade with a
// pan); the numbered sound series and their cycles (the run-ups
// within the six the pack's cycle holds, from any start the level draws); and the finale of a
// restored stage by one touch anywhere, whose touch hook goes with its first run and with the level,
// so a touch in the next level finds no handler of this one; and the level entered again from saved
// states: none, the resting and restored stages, a stage it does not know, a count that is no number.
package {
  import lumio.events.Event;

  import pondwick.core.AppBase;
  import pondwick.core.MouseManager;
  import pondwick.core.PondwickSaveData;
  import pondwick.core.SoundManager;
  import pondwick.levels.LevelScene02Pimbel;
  import pondwick.levels.LevelScenes;
  import pondwick.levels.assets.LevelAssets;
  import pondwicksupport.Level02Probe;

  public class level02_stages extends PondwickiOS {
    // [stage, rival x, hero x] of the hints.
    private static const HINTS:Array = [
      [10, 1325, 960], [42, 595, 1750], [52, 1325, 150], [40, 1325, 900], [40, 1200, 900], [60, 1000, 1770],
      [50, 595, 1000], [50, 750, 1000], [70, 800, 150], [20, 1325, 900]];
    // [the mood before, the step] of the mood table.
    private static const MOODS:Array = [["", "minus"], ["_zamraceny", "minus"], ["_nastvany", "minus"], ["", "plus"],
                                        ["_zamraceny", "plus"], ["_nastvany", "plus"]];

    // [label, the "cur" keys saved, "lvl" "highest_unlocked"] of the level entered again.
    private static const RESTORES:Array = [
      ["no saved state", {}, 1], ["stage 30", {sceneState: "30", stateNapovedaCedule: "1"}, 5],
      ["stage 50, the sign down", {sceneState: "50", stateNapovedaCedule: "4"}, 5],
      ["stage 60 with the count at 4", {sceneState: "60", stateNapovedaCedule: "4"}, 5],
      ["stage 70", {sceneState: "70", stateNapovedaCedule: "2"}, 5],
      ["a stage the level does not know", {sceneState: "41", stateNapovedaCedule: "2"}, 5],
      ["a count that is no number", {sceneState: "40", stateNapovedaCedule: "many"}, 5]];

    private var steps:Array;
    private var restore:int = 0;
    private var probe:Level02Probe;

    public function level02_stages() {
      LevelScenes.classes["02pimbel"] = Level02Probe;
      super();
      steps = [loaderTables, theftRight, untilStage(50, "the rival's run ends"), theftLeft, untilStage(40, "the rival's run ends"),
               roundRight, untilStage(50, "the rival takes the fruit back"), roundLeft, moods, hints, soundSeries,
               finaleByTouch, nextLevel, reenter, restored];
      addEventListener(Event.ENTER_FRAME, step);
    }

    private static function get saves():PondwickSaveData { return PondwickSaveData.instance; }

    private function step(event:Event):void {
      if (probe == null) probe = Level02Probe.current;
      if (steps.length == 0 || probe == null || !AppBase.instance.isTick) return;
      // A step that answers false waits for the next frame.
      if (steps[0]() !== false) steps.shift();
    }

    private function stageLine(label:String):void {
      trace(label + ": stage", probe.sceneState, "saved", saves.getData("cur", "sceneState"), "thefts",
            probe.stateNapovedaCedule, "saved", saves.getData("cur", "stateNapovedaCedule"), "mood",
            probe.pondwick_temper || "-", "taps on", probe.interactive, "boxes", boxes());
      trace("  rival", probe.pimbel_anim.currentTimeLine || "(none)", "at", probe.pimbel_anim.x, "facing",
            probe.pimbel_anim.scaleX, "; tree at", probe.tresen_anim.x, "facing", probe.tresen_anim.scaleX, "; sign",
            probe.ceduleNapoveda.currentTimeLine || "(none)");
    }

    private function boxes():String {
      var on:Array = [];
      for each (var name:String in ["napoveda", "move", "tresen1", "tresen2"]) {
        if (probe.hitboxTable[name].active) on.push(name);
      }
      return on.join(",") || "none";
    }

    private function untilStage(stage:int, label:String):Function {
      return function():* {
        if (probe.sceneState != stage) return false;
        stageLine(label);
      };
    }

    // The loader's images: how many, the last group, the background apart from them, the texture
    // names of codes that share a texture, swap it, have no "0000" ending or are not in the table.
    private function loaderTables():* {
      if (probe.sceneState != 40) return false;
      // The jump's pulses come on the ticks its first frames show, which the load's timing shifts.
      AppBase.instance.IS_IOS_HAPTIC = 0;
      var assets:LevelAssets = LevelAssets.instance;
      var images:int = 0;
      for (var code:String in assets.childrenDict) images += 1;
      trace("loader: images", images, "last group", assets.allObjArray.join(","), "; background apart:",
            !assets.childrenDict.hasOwnProperty("pozadi"), "blend", assets.pozadi_graphics.blendMode, "size",
            assets.pozadi_graphics.width, assets.pozadi_graphics.height);
      var names:Array = [];
      for each (var row:Array in [["pondo", "kocas2"], ["pondo", "kocas3"], ["pondo", "bulvaR"], ["pondo", "bulvaL"],
                                  ["pondo", "stin"], ["pondo", "tstin"], ["pondo", "nak3"], ["pondo", "nakr"],
                                  ["pondo", "oci"], ["pondo", "bulva08B"], ["pondo", "Pusa"], ["pondo", "pusa "],
                                  ["grob", "hels"], ["grob", "stin"]]) {
        names.push(row[0] + ":" + row[1] + "=" + (assets.getTextureName(row[0], row[1]) || "(none)"));
      }
      trace("  texture names", names.join(" "));
      trace("  kocas2's image", assets.childrenDict["kocas2"].name, "pivot", assets.childrenDict["kocas2"].pivotX,
            assets.childrenDict["kocas2"].pivotY, "; oci has an image:", assets.childrenDict.hasOwnProperty("oci"));
    }

    // Past x 1200 in stage 40 the rival runs off with the fruit; one step inside it nothing happens.
    private function theftRight():* {
      if (probe.sceneState != 40) return false;
      stageLine("restored");
      probe.pondwick_character.resetQueue();
      probe.pondwick_character.x = 1200;
      probe.tick();
      trace("hero at 1200: stage", probe.sceneState);
      probe.pondwick_character.x = 1201;
      probe.tick();
      stageLine("hero at 1201");
      trace("  mood ticks", probe.pondwick_temper_counter, "; hero", probe.pondwick_character.pondwick_graphics.currentTimeLine);
    }

    private function theftLeft():void {
      trace("the rival's steps swept across to pan", SoundManager.instance.getPan(7).toFixed(2));
      probe.pondwick_character.resetQueue();
      probe.pondwick_character.x = 750;
      probe.tick();
      trace("hero at 750: stage", probe.sceneState);
      probe.pondwick_character.x = 749;
      probe.tick();
      stageLine("hero at 749");
    }

    // The hero comes round to the right tree: the rival at 1200 counts as away, just past it as there.
    private function roundRight():void {
      probe.pondwick_character.resetQueue();
      probe.pondwick_character.x = 960;
      probe.pimbel_anim.x = 1200;
      probe.fTransitionPart42();
      stageLine("round to the right tree, rival at 1200");
      probe.sceneState = 40;
      probe.pimbel_anim.x = 1200.5;
      probe.fTransitionPart42();
      stageLine("round to the right tree, rival at 1200.5");
    }

    // The third theft made the sign fall at the resting stage; now at the left tree.
    private function roundLeft():void {
      probe.pondwick_character.resetQueue();
      probe.pondwick_character.x = 960;
      probe.pimbel_anim.x = 750;
      probe.fTransitionPart52();
      stageLine("round to the left tree, rival at 750");
      probe.sceneState = 50;
      probe.pimbel_anim.x = 749.5;
      probe.fTransitionPart52();
      trace("rival at 749.5: stage", probe.sceneState, "thefts", probe.stateNapovedaCedule, "rival's queue",
            probe.pimbel_anim.isPlayingQueue() > 0);
      probe.pimbel_anim.resetQueue();
      probe.sceneState = 50;
      probe.napovedaCheck();
      trace("a later resting stage: thefts", probe.stateNapovedaCedule, "sign", probe.ceduleNapoveda.currentTimeLine);
    }

    private function moods():void {
      for each (var row:Array in MOODS) {
        probe.pondwick_temper = row[0];
        probe.pondwick_temper_counter = 3;
        if (row[1] == "minus") probe.pondwickTemperMinus();
        else probe.pondwickTemperPlus();
        trace("mood", row[0] || "-", row[1], "->", probe.pondwick_temper || "-", "ticks", probe.pondwick_temper_counter);
      }
      probe.pondwick_temper = "_nastvany";
      probe.pondwick_temper_counter = 2;
      probe.tick();
      probe.tick();
      trace("two ticks from 2 angry ->", probe.pondwick_temper, "ticks", probe.pondwick_temper_counter);
    }

    private function hints():void {
      probe.interactionOff();
      for each (var row:Array in HINTS) {
        probe.clue_anim.remove(true);
        SoundManager.instance.stopChannel(14);
        probe.sceneState = row[0];
        probe.pimbel_anim.x = row[1];
        probe.pondwick_character.x = row[2];
        probe.displayClue();
        trace("hint in stage", row[0], "rival at", row[1], "hero at", row[2], "->",
              probe.clue_anim.currentTimeLine || "(none)", "at", probe.clue_anim.x, probe.clue_anim.y, "facing",
              probe.clue_anim.scaleX, "sound", SoundManager.instance.channelsPlaying[14] || "(none)", "marked",
              AppBase.instance.sRoot.pondwickMenu.playingClue);
      }
      probe.sceneState = 40;
      probe.pimbel_anim.x = 1325;
      probe.clue_anim.resetQueue();
      probe.clue_anim.playing = 0;
      probe.displayClue();
      var first:String = probe.clue_anim.currentTimeLine;
      probe.pimbel_anim.x = 1000;
      probe.displayClue();
      trace("a hint while one runs:", probe.clue_anim.currentTimeLine == first ? "the first goes on" : "replaced");
      probe.clue_anim.resetQueue();
      probe.clue_anim.remove(true);
    }

    // Each series from each start it can have, a few plays on: the names played and whether the sound
    // collection holds them.
    private function soundSeries():void {
      var starts:Object = {};
      for (var made:int = 0; made < 300; ++made) starts[new LevelScene02Pimbel().rozbeh_sound] = true;
      var drawn:Array = [];
      for (var start:String in starts) drawn.push(int(start));
      trace("run-up starts drawn in 300 scenes:", drawn.sort(Array.NUMERIC).join(" "));
      var sounds:SoundManager = SoundManager.instance;
      probe.sceneState = 40;
      for each (var series:Array in [["soundRozbeh", "rozbeh_sound", 7, [1, 6]], ["soundJde", "jde_sound", 6, [12]],
                                     ["soundZarvani", "zarvani_sound", 5, [11]], ["soundPimbel", "pimbel_pribehne_sound", 4, [10]],
                                     ["soundBeh", "pondwick_krok_sound", 3, [4]]]) {
        for each (var from:int in series[3]) {
          probe[series[1]] = from;
          var played:Array = [];
          var missing:int = 0;
          for (var call:int = 0; call < 3; ++call) {
            probe[series[0]](series[0] == "soundPimbel" ? "02pimbel_pribehne" : series[0] == "soundBeh" ? "00pondwick_chozeni" : "");
            var name:String = sounds.channelsPlaying[series[2]];
            played.push(name);
            if (!sounds.sounds[name]) missing += 1;
          }
          trace(series[0], "from", from, ":", played.join(" "), "; not in the pack:", missing);
        }
      }
    }

    // Stage 60 from the save model: the hook joins the touch-begin list; a value of neither tree adds
    // nothing; one touch runs the finale and takes the hook away.
    private function finaleByTouch():void {
      var input:MouseManager = MouseManager.instance;
      saves.setData("cur", "stateNapovedaCedule", 4);
      probe.stateNapovedaCedule = 4;
      probe.fTransitionPart60();
      trace("stage 60: hooks", hooks(), "; boxes", boxes(), "; hero at", probe.pondwick_character.x, "facing",
            probe.pondwick_character.facing, "; rival at", probe.pimbel_anim.x, "; saved", saves.getData("cur", "sceneState"));
      var before:int = input.touchBeginHandlers.length;
      probe.addTouch42("62");
      trace("another value adds", input.touchBeginHandlers.length - before, "handlers");
      MouseManager.mMouseX = 300;
      MouseManager.mMouseY = 200;
      for each (var handler:Function in input.touchBeginHandlers.concat()) handler();
      trace("a touch at (300, 200): hooks", hooks(), "; taps on", probe.interactive, "; rival",
            probe.pimbel_anim.currentTimeLine, "at", probe.pimbel_anim.x, "; picking", probe.uvod_anim.currentTimeLine,
            "at", probe.uvod_anim.x);
      probe.addTouch42("52");
      trace("a hook added while the finale plays:", hooks());
    }

    private function hooks():int {
      var count:int = 0;
      for each (var handler:Function in MouseManager.instance.touchBeginHandlers) {
        if (handler == probe.part42TouchHandler || handler == probe.part52TouchHandler) count += 1;
      }
      return count;
    }

    // The picking's end moved on to the next level; the level's end took the hook added last away.
    private function nextLevel():* {
      if (AppBase.instance.sRoot.scene == probe || AppBase.instance.sRoot.scene == null) return false;
      trace("next level", AppBase.instance.sRoot.scene, "; hooks of level 2 left", hooks(), "; at_level",
            saves.getData("lvl", "at_level"));
    }

    // Level 2 entered again from each saved state of RESTORES: its "cur" keys set, "lvl" progress at 5.
    private function reenter():void {
      var entry:Array = RESTORES[restore];
      saves.clearCurrentLevelData();
      for (var key:String in entry[1]) saves.setData("cur", key, entry[1][key]);
      saves.setData("lvl", "highest_unlocked", entry[2]);
      AppBase.instance.loadScene(2, true, false);
    }

    private function restored():* {
      var entered:Level02Probe = Level02Probe.current;
      if (entered == probe || !entered.isInit || !AppBase.instance.isTick) return false;
      probe = entered;
      var hero:Object = probe.pondwick_character;
      trace("=== entered from", RESTORES[restore][0]);
      stageLine("  ");
      trace("  hero at", hero.x, "facing", hero.facing, hero.pondwick_graphics.currentTimeLine || "(none)", "; intro",
            probe.uvod_anim.currentTimeLine || "(none)", "frame", probe.uvod_anim.currentFrame, "; lvl",
            saves.getData("lvl", "highest_unlocked"), saves.getData("lvl", "2c"), saves.getData("lvl", "at_level"),
            "; hooks", hooks());
      if (++restore < RESTORES.length) steps.push(reenter, restored);
      else removeEventListener(Event.ENTER_FRAME, step);
    }
  }
}

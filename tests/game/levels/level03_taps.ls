// Level 3 in its puzzle stage (the saved game of level03_taps.slots/), through the game: the loader's
// image table (151 images, shared textures, codes its tables do not know); the tap dispatch (the
// hitboxes' edges, their overlap decided by declaration order, a tap on nothing), the tree's two
// context buttons and what each press starts, a tap on the tree while its buttons show; the pull in
// vain four times (the pulling sound cycling back to its first take, the counter saved, the stage
// given back each time); the "tresen" scene's late loud sound; and the hint cycling through its three
// animations, a second call during a hint changing nothing; then the solution's finale: the tree's
// frames where its sounds and shakes start, and the one sound left when the level stands still.
package {
  import lumio.events.Event;

  import pondwick.core.AppBase;
  import pondwick.core.PondwickSaveData;
  import pondwick.core.SoundManager;
  import pondwick.levels.LevelScenes;
  import pondwick.levels.assets.LevelAssets;
  import pondwicksupport.Level03Probe;
  import skylark.display.Image;

  public class level03_taps extends PondwickiOS {
    // [x, y]: the tree's centre and edges (a square of 200x750 about (560, 515)), the spot "tresen"
    // (a circle of radius 100 about (740, 350)) where the tree covers it and where it does not, and
    // nothing.
    private static const TAPS:Array = [
      [560, 515], [461, 515], [460, 515], [560, 141], [560, 140], [659, 889], [650, 350], [740, 350], [839, 350],
      [840, 350], [740, 449], [1500, 900]];
    // [atlas, code]: what the loader's texture-name tables give.
    private static const NAMES:Array = [
      ["pondo", "cPmk3"], ["pondo", "cs"], ["pondo", "ps"], ["pondo", "cnc"], ["pondo", "cnf"], ["pondo", "cbK"],
      ["pondo", "cbk"], ["pondo", "CBL"], ["pondo", "zr"], ["grob", "z3b"], ["scena", "ct_s"], ["scena", "pozadi"],
      ["scena", "t_tresen"], ["scena2", "pozadi"], ["scena2", "pozd"], ["scena3", "napC"]];

    private var steps:Array;
    private var waited:int = 0;
    private var pulls:int = 0;
    private var hints:int = 0;
    // What the finale showed last: the tree's animation, channels 2 and 3, the quake's ticks.
    private var lastTimeline:String = "";
    private var lastSounds:String = "";
    private var lastQuakeTicks:int = 0;

    public function level03_taps() {
      LevelScenes.classes["03tree"] = Level03Probe;
      super();
      steps = [loader, dispatch, growButtons, tapTreeAgain, buttonsAgain, pressButtons, pull, pullBack, pull, pullBack,
               pull, pullBack, pull, pullBack, tresen, tresenSound, tresenBack, hint, hintBack, hint, hintBack, hint,
               hintBack, hint, hintBack, solve, finale];
      addEventListener(Event.ENTER_FRAME, step);
    }

    private static function get saves():PondwickSaveData { return PondwickSaveData.instance; }
    private static function get sounds():SoundManager { return SoundManager.instance; }

    private function step(event:Event):void {
      var probe:Level03Probe = Level03Probe.current;
      // The finale's last step sees the level stand still.
      if (steps.length == 0 || probe == null || (!probe.isInit && steps[0] != finale) || !AppBase.instance.isTick) return;
      // A step that answers false waits for the next frame.
      if (steps[0](probe) !== false) {
        steps.shift();
        waited = 0;
      } else {
        waited += 1;
      }
    }

    private function loader(probe:Level03Probe):void {
      trace("=== loader");
      var assets:LevelAssets = LevelAssets.instance;
      var images:int = 0;
      for (var code:String in assets.childrenDict) {
        if (assets.childrenDict[code] is Image) images += 1;
      }
      trace("images", images, "last group", assets.allObjArray.join(","), "atlases", assets.atlasNames.join(","));
      for each (var row:Array in NAMES) trace(row[0], row[1], "->", assets.getTextureName(row[0], row[1]) || "(none)");
      var pozc:Image = assets.childrenDict["pozc"];
      var pozd:Image = assets.childrenDict["pozd"];
      trace("pozc and pozd: two images", pozc != pozd, "one size", pozc.width == pozd.width && pozc.height == pozd.height,
            "; t_tresen image", assets.childrenDict.hasOwnProperty("t_tresen"), "; cs named", assets.childrenDict["cs"].name,
            "pivot", assets.childrenDict["cs"].pivotX, assets.childrenDict["cs"].pivotY, "; background pivot",
            assets.childrenDict["pozadi"].pivotX, assets.childrenDict["pozadi"].pivotY, "scale",
            assets.childrenDict["pozadi"].scaleX);
    }

    private function dispatch(probe:Level03Probe):void {
      trace("=== dispatch; stage", probe.sceneState, "taps on", probe.interactive, "hint button",
            AppBase.instance.sRoot.pondwickMenu.isClue, "tree", probe.anim.currentTimeLine, "playing", probe.anim.playing);
      probe.traceOnly = true;
      for each (var tap:Array in TAPS) {
        probe.closeButtons();
        probe.tap(tap[0], tap[1]);
        trace("tap", tap[0], tap[1], "-> target", probe.target || "(none)", "buttons", probe.shownButtons || "(none)");
      }
    }

    // A tap on the tree shows its buttons; once grown, a tap on nothing shrinks them away.
    private function growButtons(probe:Level03Probe):* {
      if (waited == 0) {
        probe.closeButtons();
        probe.tap(560, 515);
      }
      if (waited < 20) return false;
      probe.tap(1500, 900);
      trace("grown, then a tap on nothing -> buttons", probe.shownButtons || "(none)", "target", probe.target || "(none)");
      return true;
    }

    private function tapTreeAgain(probe:Level03Probe):* {
      if (waited == 0) probe.tap(560, 515);
      if (waited < 20) return false;
      trace("buttons", probe.shownButtons, "at", probe.buttonPlaces);
      probe.tap(500, 300);
      trace("a tap on the tree again -> buttons", probe.shownButtons || "(none)");
      return true;
    }

    private function buttonsAgain(probe:Level03Probe):* {
      if (waited < 20) return false;
      trace("0.1 s later -> buttons", probe.shownButtons, "at", probe.buttonPlaces);
      return true;
    }

    private function pressButtons(probe:Level03Probe):void {
      trace("press the left button:");
      probe.pressButton(0);
      trace("buttons", probe.shownButtons || "(none)");
      probe.closeButtons();
      probe.tap(560, 515);
      trace("press the right button:");
      probe.pressButton(1);
      probe.closeButtons();
      probe.traceOnly = false;
    }

    private function pull(probe:Level03Probe):* {
      if (!probe.interactive) return false;
      pulls += 1;
      probe.tStrom1();
      trace("=== pull", pulls, "; sound", sounds.channelsPlaying[2], "counter", probe.strom_tahani, "saved",
            saves.getData("cur", "strom_tahani"), "; taps on", probe.interactive, "hero", heroLine(probe));
    }

    private function pullBack(probe:Level03Probe):* {
      if (!probe.interactive) return false;
      trace("back after", waited, "frames; stage saved", saves.getData("cur", "sceneState"), "first sound",
            sounds.channelsPlaying[3], "hero", heroLine(probe));
      return true;
    }

    private function tresen(probe:Level03Probe):void {
      probe.tap(740, 350);
      trace("=== tresen; channel 2", sounds.channelsPlaying[2] || "(quiet)", "hero", heroLine(probe));
    }

    private function tresenSound(probe:Level03Probe):* {
      if (sounds.channelsPlaying[2] != "03tresen") return false;
      trace("its sound", waited, "frames later at volume", sounds.channelsVolume[2]);
      return true;
    }

    private function tresenBack(probe:Level03Probe):* {
      if (!probe.interactive) return false;
      trace("back; stage saved", saves.getData("cur", "sceneState"), "hero", heroLine(probe));
      return true;
    }

    private function hint(probe:Level03Probe):* {
      if (probe.pondwick_character.pondwick_graphics.currentTimeLine != "pondo_sn_stoj") return false;
      hints += 1;
      probe.displayClue();
      trace("=== hint", hints, "; hero", heroLine(probe), "; next", saves.getData("cur", "napoveda"), "playing",
            AppBase.instance.sRoot.pondwickMenu.playingClue, "taps on", probe.interactive);
      probe.displayClue();
      trace("called again: next", saves.getData("cur", "napoveda"), "queue", probe.pondwick_character.isPlayingQueue());
    }

    private function hintBack(probe:Level03Probe):* {
      if (AppBase.instance.sRoot.pondwickMenu.playingClue) return false;
      if (probe.pondwick_character.pondwick_graphics.currentTimeLine != "pondo_sn_stoj") return false;
      trace("ended; hero", heroLine(probe));
      return true;
    }

    private function solve(probe:Level03Probe):* {
      if (!probe.interactive) return false;
      probe.closeButtons();
      probe.tap(560, 515);
      probe.pressButton(0);
      lastQuakeTicks = probe.quakeTicks;
      trace("=== finale; hero", probe.pondwick_character.pondwick_graphics.currentTimeLine || "(removed)", "taps on",
            probe.interactive, "channel 8", sounds.channelsPlaying[8]);
    }

    // Each frame of the finale: a new tree animation, a new sound on channel 2 or 3, a quake starting.
    private function finale(probe:Level03Probe):* {
      var tree:String = probe.anim.currentTimeLine + " frame " + probe.anim.currentFrame;
      if (probe.anim.currentTimeLine != lastTimeline) trace("tree", tree);
      lastTimeline = probe.anim.currentTimeLine;
      var playing:String = sounds.channelsPlaying[2] + " " + sounds.channelsPlaying[3];
      if (playing != lastSounds) trace("  sounds", playing, "at", tree);
      lastSounds = playing;
      if (probe.quakeTicks < lastQuakeTicks || (lastQuakeTicks == 0 && probe.quakeTicks > 0)) {
        trace("  quake", probe.quakeStarted, "at", tree);
      }
      lastQuakeTicks = probe.quakeTicks;
      if (probe.isInit) return false;
      var left:Array = [];
      for (var channel:int = 0; channel < 16; ++channel) {
        if (sounds.channelsPlaying[channel]) left.push(channel + " " + sounds.channelsPlaying[channel]);
      }
      trace("the level stands still at", tree, "; sounding", left.join(", "));
      return true;
    }

    private static function heroLine(probe:Level03Probe):String {
      var hero:Object = probe.pondwick_character;
      return hero.pondwick_graphics.currentTimeLine + " at " + hero.x + " " + hero.y + " scaleX " + hero.scaleX;
    }
  }
}

// Level 5's stage chain through the game, from the saved game of level05_stages.slots/ (stage 10):
// each row taps a hitbox in a stage (set by its stage operation when the level is elsewhere), presses
// the named context button of the set shown, and runs game ticks until taps are back. Each row prints
// the buttons shown, the click sound on channel 3, the rival's animation changes (and frame) with the
// hero's and the frog's frames at that moment, the counter's frames at the frog's sounds, and the stage reached: saved stage, hero
// and rival, the active hitboxes. Taps the stage does not answer change nothing. The finales, the left
// one from the rows' level and two right ones from the level entered again at stage 40 (in Chinese,
// and with a language flag that has no finale animation), wait for the counter's frame 70, print the
// bounce sounds by the hero's frame, the channels still playing when the level stands still, and the
// level that follows.
package {
  import lumio.events.Event;

  import pondwick.core.AppBase;
  import pondwick.core.PondwickSaveData;
  import pondwick.core.SoundManager;
  import pondwick.graphics.TreeAnim;
  import pondwick.levels.LevelScenes;
  import pondwicksupport.Level05Probe;

  public class level05_stages extends PondwickiOS {
    private static const POINTS:Object = {
      "frog": [800, 450], "pimbel_prava": [1180, 720], "pimbel_lava": [520, 720], "ground": [100, 100]};
    // [stage, the hitbox tapped, the button pressed ("" for none)].
    private static const ROWS:Array = [
      [10, "frog", ""], [20, "frog", "t_tresen"], [20, "frog", "t_skok"], [30, "frog", "t_tresen"],
      [30, "pimbel_lava", "t_pimbel_skok"], [30, "frog", "t_skok"], [20, "pimbel_prava", "t_pimbel_skok"],
      [20, "pimbel_lava", ""], [20, "ground", ""], [20, "pimbel_prava", "t_pimbel_hod"], [40, "pimbel_prava", ""],
      [40, "frog", "t_tresen"], [40, "frog", "t_skok"], [50, "frog", "t_tresen"], [50, "frog", "t_skok"],
      [30, "pimbel_lava", "t_pimbel_hod"]];
    // The finales: [stage, the game's language flag]. The first plays on from the rows' level, the
    // others on the level entered again at their stage.
    private static const FINALES:Array = [[50, 1], [40, 2], [40, 3]];
    private static const HITBOX_NAMES:Array = ["frog", "pimbel_prava", "pimbel_lava"];

    private var frame:int = 0;
    private var row:int = 0;
    private var finaleOf:Level05Probe;
    private var finale:int = 0;

    public function level05_stages() {
      LevelScenes.classes["05frog"] = Level05Probe;
      super();
      addEventListener(Event.ENTER_FRAME, step);
    }

    private static function get saves():PondwickSaveData { return PondwickSaveData.instance; }
    private static function get playing():Array { return SoundManager.instance.channelsPlaying; }

    private function step(event:Event):void {
      ++frame;
      var app:AppBase = AppBase.instance;
      if (finaleOf != null) {
        // The level after the finale: the root's scene is no longer level 5.
        if (app.sRoot.scene == null || app.sRoot.scene == finaleOf || !app.isTick) return;
        trace("next scene", app.sRoot.scene, "at_level", saves.getData("lvl", "at_level"), "music on 8", playing[8]);
        finaleOf = null;
        if (++finale < FINALES.length) {
          enterAgainAt(FINALES[finale][0]);
        } else {
          app.IS_LANG = 1;
          removeEventListener(Event.ENTER_FRAME, step);
        }
        return;
      }
      var probe:Level05Probe = Level05Probe.current;
      if (probe == null || !probe.isInit || !app.isTick || !probe.interactive) return;
      if (row < ROWS.length) {
        play(probe, ROWS[row++]);
      } else if (finale < FINALES.length && probe.stateScene == FINALES[finale][0]) {
        app.IS_LANG = FINALES[finale][1];
        trace("language flag", app.IS_LANG);
        play(probe, [FINALES[finale][0], "frog", "t_pimbel_skok"]);
      }
    }

    private function enterAgainAt(stage:int):void {
      saves.clearCurrentLevelData();
      saves.setData("cur", "stateScene", stage);
      AppBase.instance.loadScene(5, true, false);
    }

    private function play(probe:Level05Probe, rowData:Array):void {
      var stage:int = rowData[0];
      if (probe.stateScene != stage) probe["fPart" + stage]();
      var point:Array = POINTS[rowData[1]];
      playing[3] = 0;
      probe.tap(point[0], point[1]);
      var line:String = "stage " + stage + " tap " + rowData[1] + ": buttons " + (probe.buttonNames || "none");
      if (rowData[2] != "") {
        probe.press(rowData[2]);
        line += ", pressed " + rowData[2];
      }
      trace(line + "; taps on " + probe.interactive + ", sound " + playing[3]);
      if (probe.interactive) return;
      if (rowData[2] == "t_pimbel_skok" && rowData[1] == "frog") {
        playFinale(probe);
        return;
      }
      var reactions:Array = [];
      var frogSounds:Array = [];
      var rivalBefore:String = probe.pimbel.currentTimeLine;
      playing[12] = 0;
      var ticks:int = probe.runTicks(3000, function():Boolean {
        if (probe.pimbel.currentTimeLine != rivalBefore) {
          rivalBefore = probe.pimbel.currentTimeLine;
          reactions.push((rivalBefore || "(cleared)") + ":" + probe.pimbel.currentFrame + " x " + probe.pimbel.x + "@" +
                         heroAt(probe) + ",frog:" + probe.frog.currentFrame);
        }
        if (String(playing[12]).indexOf("05odraz") == 0) {
          frogSounds.push(probe.tresen.currentFrame);
          playing[12] = 0;
        }
        return probe.interactive;
      });
      trace("  rival:", reactions.join(" ") || "no change", "; the frog's sounds at the counter's frames",
            frogSounds.join(",") || "none");
      trace("  after", ticks, "ticks:", stageLine(probe));
    }

    private static function heroAt(probe:Level05Probe):String {
      var hero:TreeAnim = probe.pondwick_character.pondwick_graphics;
      return hero.currentTimeLine + ":" + hero.currentFrame;
    }

    private static function stageLine(probe:Level05Probe):String {
      var hero:TreeAnim = probe.pondwick_character.pondwick_graphics;
      var active:Array = [];
      for each (var name:String in HITBOX_NAMES) {
        if (probe.hitboxTable[name].active) active.push(name);
      }
      return "stage " + probe.stateScene + " saved " + saves.getData("cur", "stateScene") + "; hero " +
             hero.currentTimeLine + " at " + probe.pondwick_character.x + " facing " + probe.pondwick_character.facing +
             " blinks " + probe.pondwick_character.eyes.blinkAllowed + "; rival " + (probe.pimbel.currentTimeLine || "(cleared)") +
             " at " + probe.pimbel.x + " facing " + probe.pimbel.facing + "; hitboxes " + active.join(",") +
             "; klik " + probe.klik2 + " " + probe.klik3;
    }

    // The finale asked for: it starts at the counter's frame 70 (the hero's finale animation, or the
    // level's end at once for a language flag without one), bounces, and the level stands still.
    private function playFinale(probe:Level05Probe):void {
      var counterFrame:int = -1;
      var waited:int = probe.runTicks(400, function():Boolean {
        if (probe.tresen.currentTimeLine != "") counterFrame = probe.tresen.currentFrame;
        return probe.pondwick_character.pondwick_graphics.currentTimeLine.indexOf("s05finale") == 0 || !probe.isInit;
      });
      trace("  finale", heroAt(probe), "after", waited, "ticks, the counter on the tick before at frame", counterFrame, "; request",
            probe.frogFinale, "; frog, counter, rival", probe.frog.currentTimeLine || "(cleared)",
            probe.tresen.currentTimeLine || "(cleared)", probe.pimbel.currentTimeLine || "(cleared)", "; music on 8",
            playing[8], "; taps on", probe.interactive);
      var bounces:Array = [];
      playing[5] = 0;
      var ticks:int = probe.runTicks(2500, function():Boolean {
        if (playing[5] != 0) {
          bounces.push(playing[5] + "@" + probe.pondwick_character.pondwick_graphics.currentFrame);
          playing[5] = 0;
        }
        return !probe.isInit;
      });
      var sounding:Array = [];
      for (var channel:int = 0; channel < 16; ++channel) {
        if (playing[channel]) sounding.push(channel + ":" + playing[channel]);
      }
      trace("  bounces", bounces.join(" ") || "none");
      trace("  still after", ticks, "ticks; channels playing", sounding.join(" "));
      finaleOf = probe;
    }
  }
}

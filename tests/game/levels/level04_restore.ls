// Level 4 restored through the game: first from the saved game of level04_restore.slots/ (stage 50
// with some counters advanced, the third talk heard but "ach2" missing from the "ach" section, so that
// the stage entered grants it; a higher level unlocked), then entered again from the states set in the save model: none (the 18
// "cur" defaults and the opening, which ends in stage 10 without a tap), each stage from 10 to 70,
// stages saved as text, a stage the level does not know, and a lower level unlocked. Each start
// prints the level progress, the fields read and the values saved, the trees' animations, frames,
// flags and places, the hero's, the hitboxes switched off, whether taps are on and which sounds play.
// Then the level's music is started from the opening while the previous level's finale is still
// 40 s into its 58 on channel 8, and while that channel is silent. Last the loader's image table: its
// count, the last group's codes, the one image drawn unblended, the atlases' source files, and codes
// sharing a texture or unknown to a table.
package {
  import lumio.events.Event;

  import pondwick.core.AppBase;
  import pondwick.core.PondwickSaveData;
  import pondwick.core.SoundManager;
  import pondwick.graphics.TreeAnim;
  import pondwick.levels.Level04State;
  import pondwick.levels.LevelScenes;
  import pondwick.levels.assets.LevelAssets;
  import pondwicksupport.Level04Probe;
  import skylark.display.Image;

  public class level04_restore extends PondwickiOS {
    private static const TREES:Array = ["anim_spolu", "anim_pimbel", "anim_bazenak", "anim_cedule"];
    // [label, "cur" keys set before the level is entered again, "lvl" keys set].
    private static const ENTRIES:Array = [
      ["no saved state: the opening", {}, {}],
      ["stage 10, the sign pulled at", {sceneState: 10, ceduleTahani: 1, napovedaCounter: 3}, {}],
      ["stage 20", {sceneState: 20, ceduleTahani: 0}, {}],
      ["stage 30 saved as text, progress left at 0", {sceneState: "30", ceduleTahani: "0"}, {}],
      ["stage 40", {sceneState: 40}, {}],
      ["stage 60", {sceneState: 60, pimbelSkok: 4}, {}],
      ["stage 70, lower level unlocked", {sceneState: 70, ceduleTahani: 2}, {highest_unlocked: 3}],
      ["a stage the level does not know", {sceneState: 15}, {}]];

    // [atlas, code] whose texture names are asked for.
    private static const TEXTURE_NAMES:Array = [
      ["pondo", "hlina1"], ["scena", "hlina1"], ["scena", "hlina1i"], ["scena", "hlina2h"], ["pondo", "kn1"],
      ["pondo", "kn2"], ["pondo", "noha2"], ["pondo", "noha3_dlouha"], ["pondo", "bulva04B"], ["pondo", "kocas2"],
      ["pondo", "kocas3"], ["pondo", "cstin"], ["pondo", "oci"], ["pondo", "nak1"], ["pondo", "Trup"], ["scena", "rsd"],
      ["scena2", "t_cedule"], ["scena2", "bchlup39"], ["scena2", "pozadi"]];

    private var entry:int = -1;
    private var shown:Level04Probe;
    private var openingFrom:int = 0;
    private var frame:int = 0;
    private var finished:Boolean = false;

    public function level04_restore() {
      LevelScenes.classes["04bazenak"] = Level04Probe;
      super();
      addEventListener(Event.ENTER_FRAME, step);
    }

    private static function get saves():PondwickSaveData { return PondwickSaveData.instance; }

    private function step(event:Event):void {
      ++frame;
      var probe:Level04Probe = Level04Probe.current;
      if (finished || probe == null || !probe.isInit || !AppBase.instance.isTick) return;
      if (probe != shown) {
        shown = probe;
        openingFrom = frame;
        print(entry < 0 ? "the saved game" : ENTRIES[entry][0], probe);
        // Only the opening goes on by itself.
        if (probe.anim_spolu.currentTimeLine != "s04_uvod_spolu") enterNext(probe);
      } else if (probe.sceneState == 10) {
        trace("the opening reached stage", probe.sceneState, "after", frame - openingFrom, "frames; saved",
              saves.getData("cur", "sceneState"), "; taps on", probe.interactive);
        enterNext(probe);
      }
    }

    private function enterNext(probe:Level04Probe):void {
      if (++entry >= ENTRIES.length) {
        finished = true;
        music(probe);
        imageTable();
        return;
      }
      saves.clearCurrentLevelData();
      var key:String;
      for (key in ENTRIES[entry][1]) saves.setData("cur", key, ENTRIES[entry][1][key]);
      for (key in ENTRIES[entry][2]) saves.setData("lvl", key, ENTRIES[entry][2][key]);
      AppBase.instance.loadScene(4, true, false);
    }

    private static function print(label:String, probe:Level04Probe):void {
      trace("===", label);
      trace("lvl highest_unlocked", saves.getData("lvl", "highest_unlocked"), "4c", saves.getData("lvl", "4c"),
            "at_level", saves.getData("lvl", "at_level"), "; ach 04komunikace", saves.getData("ach", "04komunikace"),
            "ach2", saves.getData("ach", "ach2"));
      var fields:Array = [];
      var saved:Array = [];
      for each (var field:Array in Level04State.FIELDS) {
        fields.push(field[0] + ":" + probe[field[0]]);
        saved.push(field[0] + ":" + saves.getData("cur", field[0]));
      }
      trace("fields", fields.join(" "));
      trace("saved ", saved.join(" "));
      for each (var name:String in TREES) {
        var tree:TreeAnim = probe[name];
        trace(" ", name, tree.currentTimeLine || "(empty)", "frame", tree.currentFrame, "playing", tree.playing, "loop",
              tree.loop, "at", tree.x, tree.y, "scale", tree.scaleX, tree.scaleY);
      }
      var hero:Object = probe.pondwick_character;
      trace("  hero", hero.pondwick_graphics.currentTimeLine || "(empty)", "at", hero.x, hero.y, "scale", hero.scaleX,
            "rotation", hero.rotation, "queue", hero.isPlayingQueue());
      var off:Array = [];
      for (var box:String in probe.hitboxTable) {
        if (!probe.hitboxTable[box].active) off.push(box);
      }
      trace("hitboxes off", off.sort().join(",") || "none", "; taps on", probe.interactive, "; hint button",
            AppBase.instance.sRoot.pondwickMenu.isClue, "; sounds", channels());
    }

    // The sounds of the channels the level starts at once: the loop, the opening music and sounds.
    private static function channels():String {
      var playing:Array = [];
      for each (var channel:int in [0, 1, 2, 8]) playing.push(channel + ":" + (SoundManager.instance.channelsPlaying[channel] || "-"));
      return playing.join(" ");
    }

    private static function music(probe:Level04Probe):void {
      var sounds:SoundManager = SoundManager.instance;
      for each (var finale:Boolean in [true, false]) {
        sounds.stopAll();
        saves.setData("cur", "sceneState", 0);
        if (finale) sounds.playSoundOnce("04finale", 8, 0, 40000, 1, 0, 0, false);
        var lines:Array = Level04Probe.consoleOf(probe.restore);
        trace("=== the opening's music", finale ? "with channel 8 at " + sounds.getPosition(8) : "with channel 8 silent");
        trace("music lines:", lines.filter(function(line:String, i:int, all:Array):Boolean {
          return line.indexOf("music") == 0;
        }).join(", ") || "none", "; sounds", channels(), "; stage", probe.sceneState);
      }
    }

    private static function imageTable():void {
      var assets:LevelAssets = LevelAssets.instance;
      var codes:Array = [];
      var unblended:Array = [];
      var hlina:Array = [];
      for (var code:String in assets.childrenDict) {
        codes.push(code);
        var image:Image = assets.childrenDict[code];
        if (image.blendMode == "none") unblended.push(code);
        if (code.indexOf("hlina1") == 0) hlina.push(code);
      }
      trace("=== the loader's image table");
      trace("images", codes.length, "; the last group", assets.allObjArray.length, assets.allObjArray[0], "...",
            assets.allObjArray[assets.allObjArray.length - 1], "; unblended", unblended.join(","), "; images of hlina10000",
            hlina.length, "; kn1 or kn2 made", assets.childrenDict.hasOwnProperty("kn1") || assets.childrenDict.hasOwnProperty("kn2"));
      trace("source files collected: pondo", assets.imageTable.sourceFile("pondo"), "scena", assets.imageTable.sourceFile("scena"),
            "scena2", assets.imageTable.sourceFile("scena2"));
      for each (var asked:Array in TEXTURE_NAMES) {
        trace("texture name of", asked[0], asked[1] + ":", "'" + assets.getTextureName(asked[0], asked[1]) + "'");
      }
    }
  }
}

// Level 5 restored through the game: first from the saved game of level05_restore.slots/, whose stage
// 35 is none the level knows (nothing is arranged and taps stay off; "highest_unlocked" 7 stays), then
// entered again from the stages set in the save model: none (the opening, which ends in stage 10),
// each playable stage, the opening left during its scroll (the level entered next, whose own opening
// runs longer than the scroll, keeps its stage and no step of the scroll reaches the level left),
// and the opening while channel 8 still plays the previous level's music (no
// intro music, the intro sounds still start, the console names the music's position). The first
// start also prints the loader's image table: its size, the texture names of codes that share a
// picture, an unknown code and the unused one, and the pivots (the background and the drawings at 0
// whatever their atlas regions give, the others the atlas's) and the hitboxes after a second adding.
// Each start prints the level progress, the saved stage, the drawings, every actor's animation,
// frame, place and facing, the active hitboxes, whether taps are on and the sounds on channels 0, 1,
// 2 and 8.
package {
  import lumio.events.Event;

  import pondwick.core.AppBase;
  import pondwick.core.PondwickSaveData;
  import pondwick.core.SoundManager;
  import pondwick.graphics.TreeAnim;
  import pondwick.levels.assets.LevelAssets;
  import pondwick.levels.LevelScenes;
  import pondwicksupport.Level05Probe;
  import quenby.utils.Console;
  import skylark.display.Image;

  public class level05_restore extends PondwickiOS {
    // [label, the stage saved before the level is entered again (null: none), music on channel 8, the
    // level left once the opening's scroll has begun].
    private static const ENTRIES:Array = [
      ["no saved stage: the opening", null, false, false], ["stage 10", 10, false, false],
      ["stage 20", "20", false, false], ["stage 30", 30, false, false], ["stage 40", 40, false, false],
      ["stage 50", "50", false, false], ["the opening, left during its scroll", 0, false, true],
      ["the opening with music on channel 8", 0, true, false]];
    private static const HITBOX_NAMES:Array = ["frog", "pimbel_prava", "pimbel_lava"];
    // [atlas, code] whose texture names are printed.
    private static const TEXTURE_NAMES:Array = [
      ["scena", "pozadi"], ["scena", "kresba1"], ["scena", "kresba2"], ["scena", "cba"], ["scena2", "ka"], ["scena2", "kb"],
      ["scena2", "ko"], ["scena2", "kn"], ["scena2", "kor"], ["scena2", "ps"], ["scena2", "psr"], ["scena2", "cma"],
      ["scena2", "zapr"], ["scena2", "poz1a"], ["scena2", "pozadi"], ["scena2", "t_pimbel_skok"]];
    // Images whose pivots are printed beside their atlas regions'.
    private static const PIVOTS:Array = [
      ["scena", "pozadi"], ["scena", "kresba1"], ["scena2", "cba"], ["scena2", "kb"], ["scena2", "napC"]];

    private var frame:int = 0;
    private var entry:int = -1;
    private var shown:Level05Probe;
    private var openingFrom:int = 0;

    public function level05_restore() {
      LevelScenes.classes["05frog"] = Level05Probe;
      super();
      addEventListener(Event.ENTER_FRAME, step);
    }

    private static function get saves():PondwickSaveData { return PondwickSaveData.instance; }

    private function step(event:Event):void {
      ++frame;
      var probe:Level05Probe = Level05Probe.current;
      if (probe == null || !probe.isInit || !AppBase.instance.isTick) return;
      if (probe != shown) {
        shown = probe;
        openingFrom = frame;
        if (entry < 0) {
          images();
          probe.addHitboxesAgain();
          trace("hitboxes after adding them again", probe.hitboxCount);
        }
        print(entry < 0 ? "the saved game, stage 35" : ENTRIES[entry][0], probe);
        if (entry >= 0 && ENTRIES[entry][2]) musicLine();
        if (saves.getData("cur", "stateScene") != 0) enterNext();
      } else if (ENTRIES[entry][3] && probe.anim.currentTimeLine == "") {
        trace("the level left during the scroll; saved stage", saves.getData("cur", "stateScene"));
        enterNext();
      } else if (probe.stateScene == 10) {
        trace("the opening reached stage 10 after about", int((frame - openingFrom) / 10) * 10, "frames");
        print("stage 10 after the opening", probe);
        enterNext();
      }
    }

    private function enterNext():void {
      if (++entry >= ENTRIES.length) {
        removeEventListener(Event.ENTER_FRAME, step);
        return;
      }
      saves.clearCurrentLevelData();
      if (ENTRIES[entry][1] != null) saves.setData("cur", "stateScene", ENTRIES[entry][1]);
      var music:Boolean = ENTRIES[entry][2];
      if (music) {
        // Only the previous level's music plays on: the level is entered without stopping it.
        SoundManager.instance.stopAll();
        SoundManager.instance.playSoundOnce("05_finale", 8, 0, 0, 1, 0, 0, false);
        Console.instance.enabled = true;
        Console.instance.clear();
      }
      AppBase.instance.loadScene(5, !music, false);
    }

    // The console's line naming the music's position when the opening started on channel 8's music.
    private static function musicLine():void {
      var lines:Array = Console.instance.textBox.text.split(/[\r\n]/);
      Console.instance.enabled = false;
      for each (var line:String in lines) {
        if (line.indexOf("music level pos:") == 0) {
          var value:int = int(line.substr(16));
          trace("console:", "music level pos:", value > 22500 && value <= 24500 ? "24500 less the position" : value);
          return;
        }
      }
      trace("console: no music line");
    }

    private static function images():void {
      var assets:LevelAssets = LevelAssets.instance;
      var count:int = 0;
      for (var code:String in assets.childrenDict) count += 1;
      trace("=== images", count, "; poz1a among them", assets.childrenDict.hasOwnProperty("poz1a"));
      var names:Array = [];
      for each (var row:Array in TEXTURE_NAMES) names.push(row[0] + ":" + row[1] + "=" + assets.getTextureName(row[0], row[1]));
      trace("texture names", names.join(" "));
      for each (row in PIVOTS) {
        var image:Image = assets.childrenDict[row[1]];
        var region:String = assets.getTextureName(row[0], row[1]);
        trace("pivot", row[1], image.pivotX, image.pivotY, "; its region's", assets.atlases[row[0]].subTexturePivotsX[region],
              assets.atlases[row[0]].subTexturePivotsY[region]);
      }
    }

    private static function print(label:String, probe:Level05Probe):void {
      trace("===", label);
      trace("lvl highest_unlocked", saves.getData("lvl", "highest_unlocked"), "5c", saves.getData("lvl", "5c"), "at_level",
            saves.getData("lvl", "at_level"), "; stage", probe.stateScene, "saved", saves.getData("cur", "stateScene"));
      for each (var drawing:String in ["pozadi", "kresba1", "kresba2"]) {
        var image:Image = probe[drawing];
        trace(" ", drawing, "at", image.x, image.y, "scale", image.scaleX, "visible", image.visible, "in the scene",
              image.parent == probe.sceneLayer);
      }
      var hero:TreeAnim = probe.pondwick_character.pondwick_graphics;
      trace("  hero", hero.currentTimeLine || "(empty)", "frame", hero.currentFrame, "at", probe.pondwick_character.x,
            probe.pondwick_character.y, "facing", probe.pondwick_character.facing, "blinks",
            probe.pondwick_character.eyes.blinkAllowed);
      for each (var name:String in ["pimbel", "frog", "tresen", "anim"]) {
        var tree:TreeAnim = probe[name];
        trace(" ", name, tree.currentTimeLine || "(empty)", "frame", tree.currentFrame, "playing", tree.playing, "loop",
              tree.loop, "at", tree.x, tree.y, "facing", tree.facing);
      }
      var active:Array = [];
      for each (var box:String in HITBOX_NAMES) {
        if (probe.hitboxTable[box].active) active.push(box);
      }
      var playing:Array = SoundManager.instance.channelsPlaying;
      trace("  active hitboxes", active.join(",") || "none", "; taps on", probe.interactive, "; sounds 0:" + playing[0],
            "1:" + playing[1], "2:" + playing[2], "8:" + playing[8]);
    }
  }
}

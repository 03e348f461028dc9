// Level 3: the hero beside a tree that must be pulled the right way. A first visit plays the opening
// and then the puzzle stage; a continued one resumes at the saved stage. In the puzzle stage a tap on
// the tree offers two context buttons: the right one pulls in vain (the pulling sound cycling through
// three takes), the left one solves the level, whose finale the tree plays alone before the next
// level follows; a tap on the spot "tresen" plays a short scene. Every scene played ends back in the
// puzzle stage, which saves itself and gives taps back. The hint moves the hero to the tree for one
// of three hint animations in turn.
package pondwick.levels {
  import com.glidekit.GlideMax;

  import pondwick.core.AppBase;
  import pondwick.core.LevelScene;
  import pondwick.core.PondwickCharacter;
  import pondwick.core.PondwickSaveData;
  import pondwick.core.SoundManager;
  import pondwick.graphics.TreeAnim;
  import pondwick.levels.assets.LevelAssets;
  import skylark.display.Image;

  public class LevelScene03Tree extends LevelScene {
    public static const OPENING:int = 0;
    public static const PUZZLE:int = 10;
    private static const CENTRE:Object = {x: 960, y: 540};
    private static const HERO_PLACE:Object = {x: 840, y: 860};
    // [name, type, x, y, w, h]; both inactive until the puzzle stage.
    private static const HITBOXES:Array = [["strom", "square", 560, 515, 200, 750], ["tresen", "circle", 740, 350, 200, 200]];
    // The "cur" keys of the level and the values a first visit gives them.
    private static const SAVED_DEFAULTS:Array = [["sceneState", 0], ["napoveda", 1], ["strom_tahani", 1]];
    // Each cycles 1, 2, 3 by its counter.
    private static const PULL_SOUNDS:Array = ["03tahani_stromu1", "03tahani_stromu2", "03tahani_stromu3"];
    private static const HINTS:Array = ["s03napoveda1", "s03napoveda2", "s03napoveda3"];
    // What happens as an animation reaches a frame: [timeline, frame, "sound", name, channel, start past
    // the sound manager's usual offset (null: from the sound's very start)], [timeline, frame, "haptic",
    // strength] or [timeline, frame, "quake", magnitude, ticks].
    private static const TREE_EVENTS:Array = [
      ["s03strom2", 49, "sound", "03strom2_vyskoceni", 2, 0], ["s03strom2", 98, "sound", "03strom2_utrhnuti", 3, 0],
      ["s03strom2", 300, "haptic", 2], ["s03strom2", 329, "quake", 25, 40],
      ["s03strom2", 447, "sound", "03strom2_pimbel", 2, 0], ["s03strom2", 750, "haptic", 3],
      ["s03finale", 1, "quake", 50, 15], ["s03finale", 43, "quake", 50, 15], ["s03finale", 57, "quake", 50, 15],
      ["s03finale", 102, "quake", 50, 15], ["s03finale_chn", 1, "quake", 50, 15], ["s03finale_chn", 43, "quake", 50, 15],
      ["s03finale_chn", 57, "quake", 50, 15], ["s03finale_chn", 102, "quake", 50, 15]];
    private static const HERO_EVENTS:Array = [
      ["s03strom1", 40, "haptic", 2], ["s03strom1", 66, "quake", 20, 40], ["s03uvod", 28, "sound", "03uvod", 2, 1850],
      ["s03napoveda1", 8, "sound", "03napoveda1", 2, 0], ["s03napoveda2", 3, "sound", "03napoveda2a", 2, null],
      ["s03napoveda2", 28, "sound", "03napoveda2b", 2, 0], ["s03napoveda3", 4, "sound", "03napoveda3a", 2, 0],
      ["s03napoveda3", 24, "sound", "03napoveda3b", 2, 0]];
    // The finale's music on channel 8 plays on into the next level; the finale silences the others.
    private static const FINALE_STOPPED:Array = [0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15];

    public var sceneState:int = 0;
    public var napoveda:int = 0;
    public var strom_tahani:int = 0;
    public var anim:TreeAnim;

    public function LevelScene03Tree() {
      super();
      targetAssets = LevelAssets;
    }

    private static function get saves():PondwickSaveData { return PondwickSaveData.instance; }
    private static function get sounds():SoundManager { return SoundManager.instance; }
    private static function get d():int { return SoundManager.d; }

    override public function begin():void {
      super.begin();
      var childrenDict:Object = Object(targetAssets).instance.childrenDict;
      var background:Image = childrenDict["pozadi"] as Image;
      background.x = 960;
      background.y = 540;
      background.scaleX = background.scaleY = 1.25;
      pondwick_character = new PondwickCharacter();
      pondwick_character.setTargetAssets(targetAssets, null);
      pondwick_character.x = 960;
      pondwick_character.y = 540;
      pondwick_character.setScale(1);
      anim = new TreeAnim();
      anim.setTargetAssets(targetAssets, null);
      sceneLayer.addChild(background);
      sceneLayer.addChild(anim);
      sceneLayer.addChild(pondwick_character);
      addHitboxes();
      setButtonCd(childrenDict);
      sounds.playSoundLoop("03podklad", 0, 100000000, d, 0.8, 0, 0, false, false);
      saves.testInit();
      loadToState();
    }

    override public function end():void {
      removePondwickCharacter(pondwick_character);
      pondwick_character = null;
      removeTreeAnim(anim);
      removeAllFromSceneLayer(true);
      super.end();
      if (LevelAssets.instance != null) LevelAssets.instance.end();
    }

    override protected function addHitboxes():void {
      super.addHitboxes();
      for each (var row:Array in HITBOXES) addHitbox(row[0], row[2], row[3], row[4], row[5], row[1], false, "kr");
    }

    // --- restore and stages ------------------------------------------------------------------------

    // The level reached and current; the saved stage resumed, the opening while it is still 0. A stage
    // the level does not know leaves it without one: nothing shown moves and taps stay off. A hint
    // number outside its cycle starts the cycle again, since it names the hint animation played.
    override protected function loadToState():void {
      if (Number(saves.getData("lvl", "highest_unlocked")) < 3) saves.setData("lvl", "highest_unlocked", 3);
      saves.setData("lvl", "3c", 1);
      saves.setData("lvl", "at_level", 3);
      for each (var row:Array in SAVED_DEFAULTS) {
        if (saves.getData("cur", row[0]) == "nd") saves.setData("cur", row[0], row[1]);
      }
      napoveda = int(saves.getData("cur", "napoveda"));
      if (napoveda < 1 || napoveda > HINTS.length) napoveda = 1;
      strom_tahani = int(saves.getData("cur", "strom_tahani"));
      var stage:* = saves.getData("cur", "sceneState");
      if (stage == OPENING) fPart0();
      else if (stage == PUZZLE) fPart10();
    }

    private function saveStage(stage:int):void {
      sceneState = stage;
      saves.setData("cur", "sceneState", stage);
      saves.saveSlotAll();
    }

    // The opening: the tree at rest, the hero's opening animation, then the puzzle stage.
    public function fPart0():void {
      saveStage(OPENING);
      anim.changeTimeline("s03strom_statik2", 0, true, true);
      anim.setPositionAndPlaying(960, 540, 0, 0);
      pondwick_character.setScaleAndFacing(1, 1);
      pondwick_character.setPositionAndPlaying(960, 540, 1, 0);
      heroQueue([["play", "s03uvod", 244], ["function", fPart10, 0]]);
      setZakazCursor();
    }

    // The puzzle stage, and the end of every scene the taps play: the hero idles mirrored beside the
    // tree, taps and the hint button on. Its queue is empty here (this runs from the last command of
    // the queue before), so the idles follow without a reset.
    public function fPart10():void {
      saveStage(PUZZLE);
      pondwick_character.setPositionAndPlaying(HERO_PLACE.x, HERO_PLACE.y, 1, 1);
      pondwick_character.setScaleAndFacing(1, -1);
      createIdleQueue();
      pondwick_character.runQueue();
      anim.changeTimeline("s03strom_statik", 0, true, true);
      anim.setPositionAndPlaying(960, 540, 0, 0);
      for each (var row:Array in HITBOXES) hitboxes[row[0]].active = true;
      addInteraction();
      AppBase.instance.sRoot.pondwickMenu.isClue = true;
    }

    // A tap on the tree offers its two buttons above the tap, the solution on the left; a tap on
    // "tresen" plays its scene at once; a tap on nothing only closes buttons that show.
    override protected function processHitboxClick():void {
      super.processHitboxClick();
      if (buttonsVisible == 1) hideButtons(false);
      if (isIn != clickTarget) return;
      if (clickTarget == "strom") displayButtons(["t_strom2", tStrom2, "t_strom1", tStrom1], "auto");
      else if (clickTarget == "tresen") tTresen();
      else clickTarget = "";
    }

    // Taps off and the hint button gone.
    override protected function removeInteraction(endLevel:Boolean = false):void {
      AppBase.instance.sRoot.pondwickMenu.isClue = false;
      AppBase.instance.sRoot.pondwickMenu.playingClue = false;
      super.removeInteraction(endLevel);
    }

    // --- tap handlers and the finale ---------------------------------------------------------------

    // The hero's queue replaced by `commands` and started.
    private function heroQueue(commands:Array):void {
      pondwick_character.resetQueue();
      for each (var command:Array in commands) pondwick_character.addQueue(command);
      pondwick_character.runQueue();
    }

    private static function play(name:String, channel:int, volume:Number = 1, delay:Number = 0):void {
      sounds.playSoundOnce(name, channel, 0, d, volume, 0, delay, false);
    }

    public function tTresen():void {
      removeInteraction(false);
      pondwick_character.eyeCursorFollowAllow(false);
      pondwick_character.setFacing(1);
      pondwick_character.setPositionAndPlaying(960, 540, 1, 1);
      heroQueue([["play", "s03tresen", 122], ["function", fPart10, 0]]);
      play("03tresen", 2, 1.3, 1);
    }

    // The pull in vain: the pulling sound of the counter (none for a saved value outside 1 to 3), and
    // the counter on to the next take.
    public function tStrom1():void {
      removeInteraction(false);
      pondwick_character.eyeCursorFollowAllow(false);
      pondwick_character.setPositionAndPlaying(960, 540, 1, 0);
      pondwick_character.setFacing(1);
      heroQueue([["play", "s03strom1", -1], ["function", fPart10, 0]]);
      play("03ke_stromu", 3, 1, 0.05);
      if (strom_tahani >= 1 && strom_tahani <= PULL_SOUNDS.length) play(PULL_SOUNDS[strom_tahani - 1], 2);
      strom_tahani = strom_tahani + 1 > PULL_SOUNDS.length ? 1 : strom_tahani + 1;
      saves.setData("cur", "strom_tahani", strom_tahani);
    }

    // The solution: the hero's own picture goes for good and the tree plays the finale, in the
    // language's variant, then hands over to the next level.
    public function tStrom2():void {
      removeInteraction(false);
      pondwick_character.eyeCursorFollowAllow(false);
      pondwick_character.resetQueue();
      pondwick_character.pondwick_graphics.playing = 0;
      pondwick_character.pondwick_graphics.remove(true);
      anim.playing = 1;
      anim.loop = 0;
      anim.addQueue(["play", "s03strom2", -1]);
      var language:uint = AppBase.instance.IS_LANG;
      if (language == 1) anim.addQueue(["play", "s03finale", 157]);
      else if (language == 2) anim.addQueue(["play", "s03finale_chn", 157]);
      anim.addQueue(["function", finaleEnd, 0]);
      anim.runQueue();
      play("03finale", 8);
      sounds.fadeTo(0.2, 0, 0, 0, 0);
    }

    // The level stands still on the tree's last frame, a white cover fades in and the next level
    // follows 0.2 s later.
    public function finaleEnd():void {
      isInit = false;
      for each (var channel:int in FINALE_STOPPED) sounds.stopChannel(channel);
      AppBase.instance.sRoot.fadeInStmivacka(0xFFFFFF, 0, 1, 0.18, 0);
      GlideMax.delayedCall(0.2, AppBase.instance.nextScene, null, false);
    }

    // --- frame logic and hint ----------------------------------------------------------------------

    // The tree plays only in the finale: while it stands still neither its frames nor its queue move.
    // Events fire once, in the tick after the animation stepped onto their frame.
    override public function tick():void {
      super.tick();
      if (anim.playing != 0) {
        if (anim.masterFrame != 0) fireFrameEvents(TREE_EVENTS, anim);
        anim.tick(true);
      }
      if (pondwick_character == null) return;
      var hero:TreeAnim = pondwick_character.pondwick_graphics;
      if (hero.masterFrame != 0) fireFrameEvents(HERO_EVENTS, hero);
      pondwick_character.tickShortNames();
      pondwick_character.tickEyeCursor(true);
    }

    private function fireFrameEvents(events:Array, tree:TreeAnim):void {
      for each (var row:Array in events) {
        if (row[0] != tree.currentTimeLine || row[1] != tree.currentFrame) continue;
        if (row[2] == "sound") sounds.playSoundOnce(row[3], row[4], 0, row[5] === null ? 0 : d + row[5], 1, 0, 0, false);
        else if (row[2] == "haptic") prepareHaptic(row[3]);
        else quake(row[3], row[4], 0, 0);
      }
    }

    // The next hint animation at the tree, then the hero back to his place and his idles; taps stay
    // on. A hint already playing is left to play.
    override public function displayClue():void {
      if (HINTS.indexOf(pondwick_character.pondwick_graphics.currentTimeLine) >= 0) return;
      AppBase.instance.sRoot.pondwickMenu.playingClue = true;
      pondwick_character.eyeCursorFollowAllow(false);
      heroQueue([["moveto", CENTRE, 0], ["scale", 1, 1], ["play", "s03napoveda" + napoveda, -1],
                 ["function", setStopPlayingClue, 0], ["moveto", HERO_PLACE, 0], ["scale", -1, 1],
                 ["function", createIdleQueue, 0]]);
      napoveda = napoveda + 1 > HINTS.length ? 1 : napoveda + 1;
      saves.setData("cur", "napoveda", napoveda);
    }

    public function setStopPlayingClue():void {
      AppBase.instance.sRoot.pondwickMenu.playingClue = false;
    }

    public function toString():String { return "[LevelScene 03tree]"; }
  }
}

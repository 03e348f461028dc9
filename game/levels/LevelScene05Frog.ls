// Level 5: the hero, the rival, a frog and a counter. A first visit plays the opening and scrolls the
// drawings away; then the frog may be tapped. The hero's attempts at the frog, his jump to the other
// side and the rival's jumps and throws move the level between its stages (10; 20 and 30 with the
// rival on the right or the left; 40 and 50 with the rival thrown out), each saved as "stateScene"
// of the "cur" section. From 40 or 50 the frog's last button asks for the finale, which starts when
// the counter's idle reaches frame 70 and hands over to the next level.
package pondwick.levels {
  import com.glidekit.GlideMax;
  import com.glidekit.easing.Power1;

  import pondwick.core.AppBase;
  import pondwick.core.LevelScene;
  import pondwick.core.PondwickCharacter;
  import pondwick.core.PondwickSaveData;
  import pondwick.core.SoundManager;
  import pondwick.graphics.TreeAnim;
  import pondwick.levels.assets.LevelAssets;
  import quenby.utils.Console;
  import skylark.display.Image;

  public class LevelScene05Frog extends LevelScene {
    // [name, type, x, y, w, h]; all start inactive, the stage switches them on.
    private static const HITBOXES:Array = [
      ["frog", "square", 800, 450, 320, 780], ["pimbel_prava", "square", 1180, 720, 180, 180],
      ["pimbel_lava", "square", 520, 720, 180, 180]];
    private static const LOOP_FOREVER:int = 1000000000;
    // The counter's frame at which a requested finale starts.
    private static const FINALE_FRAME:int = 70;
    // The channels the finale silences: all but 8, whose music plays on into the next level.
    private static const FINALE_STOPPED:Array = [0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15];

    public var stateScene:int = 0;
    public var frogFinale:Boolean = false;
    public var klik2:int = 0;
    public var klik3:int = 0;
    public var anim:TreeAnim;
    public var pimbel:TreeAnim;
    public var frog:TreeAnim;
    public var tresen:TreeAnim;
    public var pozadi:Image;
    public var kresba1:Image;
    public var kresba2:Image;

    // The stage operation of each stage, and the reaction to each tapped hitbox by stage ("stage
    // hitbox"): a handler run at once, or the context buttons' names and handlers.
    protected var stageOperations:Object;
    protected var reactions:Object;

    public function LevelScene05Frog() {
      klik2 = 1;
      klik3 = 1;
      super();
      targetAssets = LevelAssets;
      stageOperations = {0: fPart0, 10: fPart10, 20: fPart20, 30: fPart30, 40: fPart40, 50: fPart50};
      var attempts:Array = ["t_tresen", tFrogPokus1, "t_skok", tFrogPokus2];
      reactions = {
        "10 frog": tFrogPokus1, "20 frog": attempts, "30 frog": attempts,
        "20 pimbel_prava": ["t_pimbel_skok", tPimbelSkokPrava, "t_pimbel_hod", tPimbelHodPrava],
        "30 pimbel_lava": ["t_pimbel_skok", tPimbelSkokLava, "t_pimbel_hod", tPimbelHodLava],
        "40 frog": attempts.concat(["t_pimbel_skok", tFrogFinale]),
        "50 frog": attempts.concat(["t_pimbel_skok", tFrogFinale])};
    }

    private static function get saves():PondwickSaveData { return PondwickSaveData.instance; }
    private static function get sounds():SoundManager { return SoundManager.instance; }
    private static function get d():int { return SoundManager.d; }
    private static function get pictures():Object { return LevelAssets.instance.childrenDict; }

    override public function begin():void {
      super.begin();
      Console.instance.write("LevelScene05Frog const", -1, -1);
      setButtonCd(pictures);
      pozadi = pictures["pozadi"];
      kresba1 = pictures["kresba1"];
      kresba2 = pictures["kresba2"];
      pozadi.scaleY = pozadi.scaleX = 1.06;
      pozadi.x = -232;
      pozadi.y = 0;
      kresba2.scaleY = kresba2.scaleX = 1;
      kresba1.scaleY = kresba1.scaleX = 1;
      kresba1.x = 0;
      kresba1.y = 0;
      kresba2.x = -1920;
      kresba2.y = 0;
      kresba1.visible = true;
      pozadi.visible = true;
      kresba2.visible = false;
      sceneLayer.addChild(pozadi);
      sceneLayer.addChild(kresba1);
      sceneLayer.addChild(kresba2);
      pondwick_character = new PondwickCharacter();
      pondwick_character.setTargetAssets(targetAssets);
      sceneLayer.addChild(pondwick_character);
      pimbel = newTree();
      anim = newTree();
      tresen = newTree();
      frog = newTree();
      addHitboxes();
      saves.testInit();
      loadToState();
    }

    private function newTree():TreeAnim {
      var tree:TreeAnim = new TreeAnim();
      tree.setTargetAssets(targetAssets);
      sceneLayer.addChild(tree);
      return tree;
    }

    override public function end():void {
      Console.instance.write("LevelScene05Frog end", -1, -1);
      pondwick_character.remove();
      for each (var tree:TreeAnim in [anim, pimbel, frog, tresen]) removeTreeAnim(tree);
      removeAllFromSceneLayer(true);
      super.end();
      LevelAssets.instance.end();
    }

    // The level's progress, the music for the stored stage, and the stage itself. A stored value that
    // is no stage restores nothing: the scene stays as `begin` left it, without taps.
    override protected function loadToState():void {
      if (Number(saves.getData("lvl", "highest_unlocked")) < 5) saves.setData("lvl", "highest_unlocked", 5);
      saves.setData("lvl", "5c", 1);
      saves.setData("lvl", "at_level", 5);
      if (saves.getData("cur", "stateScene") == "nd") saves.setData("cur", "stateScene", 0);
      var stored:* = saves.getData("cur", "stateScene");
      if (stored == 0) {
        // The previous level's finale music still playing on channel 8 carries the opening.
        if (sounds.channelsPlaying[8]) {
          Console.instance.write("music level pos:" + int(24500 - sounds.getPosition(8)), -1, -1);
        } else {
          sounds.playSoundOnce("05uvod_hudba", 1, 0, 0, 1, 0, 0, false);
        }
        sounds.playSoundOnce("05uvod_zvuky", 2, 0, 0, 1, 0, 0, false);
      } else {
        playBackground();
      }
      for (var stage:String in stageOperations) {
        if (stored == int(stage)) {
          stageOperations[stage]();
          return;
        }
      }
    }

    private static function playBackground():void {
      sounds.playSoundLoop("05podklad", 0, LOOP_FOREVER, d, 1, 0, 0, true, false);
    }

    override protected function addHitboxes():void {
      if (hitnames != null && hitnames.length > 0) return;
      super.addHitboxes();
      for each (var row:Array in HITBOXES) addHitbox(row[0], row[2], row[3], row[4], row[5], row[1], false, "kr");
    }

    override protected function addInteraction():void {
      hitboxes["frog"].active = true;
      hitboxes["pimbel_prava"].active = stateScene == 20;
      hitboxes["pimbel_lava"].active = stateScene == 30;
      super.addInteraction();
    }

    override protected function processHitboxClick():void {
      super.processHitboxClick();
      if (buttonsVisible == 1) hideButtons(false);
      if (isIn != clickTarget) return;
      var reaction:* = reactions[stateScene + " " + clickTarget];
      if (reaction is Function) reaction();
      else if (reaction is Array) displayButtons(reaction, "auto");
      else clickTarget = "";
    }

    // --- stages ------------------------------------------------------------------------------------

    private function enterStage(stage:int):void {
      stateScene = stage;
      saves.setData("cur", "stateScene", stage);
      saves.saveSlotAll();
    }

    // The opening animation; its queue scrolls the drawings away when it has played. Taps stay off.
    public function fPart0():void {
      enterStage(0);
      anim.setPositionAndPlaying(960, 540, 1, 0);
      anim.addQueue(["play", "s05_uvod", 248]);
      anim.addQueue(["function", fPart0Scroll, 0]);
      anim.runQueue();
      setZakazCursor();
    }

    // The actors wait left of the screen while the second drawing comes in; after 3 s everything
    // moves one screen width right, the background loop follows at 3.5 s and stage 10 at 4.9 s.
    public function fPart0Scroll():void {
      anim.remove(true);
      pondwick_character.mrkniAllow(true);
      pondwick_character.setFacing(-1);
      frog.changeTimeline("s05frog_statik", 0, false, true);
      frog.setPositionAndPlaying(-134, 796, 1, 1);
      tresen.changeTimeline("s05t_statik", 0, false, true);
      tresen.setPositionAndPlaying(-127, 570, 1, 1);
      var idleFrame:int = counterIdleFrame();
      pondwick_character.changeTimeline("s05ch_statik", idleFrame, false);
      pondwick_character.setPositionAndPlaying(727, 768, 1, 1);
      pimbel.changeTimeline("s05k_statik", idleFrame, false, true);
      pimbel.setFacing(-1);
      pimbel.setPositionAndPlaying(522, 779, 1, 1);
      kresba2.visible = true;
      scroll(kresba1, 1920, 1.8, 3);
      scroll(kresba2, 0, 1.8, 3);
      scroll(pondwick_character, 1662, 1.8, 3);
      scroll(pimbel, 1457, 1.8, 3);
      scroll(frog, 801, 1.5, 3.3);
      scroll(tresen, 808, 1.5, 3.3);
      GlideMax.delayedCall(4.9, fPart10);
      GlideMax.delayedCall(3.5, playBackground);
    }

    private static function scroll(target:Object, x:Number, duration:Number, delay:Number):void {
      GlideMax.to(target, duration, {x: x, delay: delay, ease: Power1.easeOut});
    }

    // The frame the hero's and the rival's idles start at: the counter's frame times 0.4.
    private function counterIdleFrame():int { return int(tresen.currentFrame * 0.4); }

    public function fPart10():void { arrange(10); }
    public function fPart20():void { arrange(20); }
    public function fPart30():void { arrange(30); }
    public function fPart40():void { arrange(40); }
    public function fPart50():void { arrange(50); }

    // A playable stage: saved, the drawings in place, the actors on their idles (a current idle runs
    // on), taps on and the background loop kept playing.
    private function arrange(stage:int):void {
      enterStage(stage);
      positionKresba();
      var row:Array = Level05Tables.arrangement(stage);
      frog.changeTimeline("s05frog_statik", 0, false, true);
      frog.setPositionAndPlaying(801, 796, 1, 1);
      tresen.changeTimeline("s05t_statik", 0, false, true);
      tresen.setPositionAndPlaying(808, 570, 1, 1);
      pondwick_character.mrkniAllow(row[1]);
      pondwick_character.setFacing(row[2]);
      pondwick_character.changeTimeline("s05ch_statik", counterIdleFrame(), false);
      pondwick_character.setPositionAndPlaying(row[3], row[4], 1, 1);
      if (row.length > 5) {
        pimbel.changeTimeline("s05k_statik", counterIdleFrame(), false, true);
        pimbel.setFacing(row[5]);
        pimbel.setPositionAndPlaying(row[6], row[7], 1, 1);
      } else {
        pimbel.remove(true);
      }
      addInteraction();
      playBackground();
    }

    public function positionKresba():void {
      kresba1.visible = false;
      kresba2.visible = true;
      kresba2.x = 0;
      kresba1.removeFromParent(false);
    }

    // --- handlers ----------------------------------------------------------------------------------

    private function heroAtCentre():void {
      pondwick_character.setPositionAndPlaying(960, 540, 1, 0);
    }

    private function playOn(hero:PondwickCharacter, commands:Array):void {
      for each (var command:Array in commands) hero.addQueue(command);
      hero.runQueue();
    }

    private static function click(name:String, startTime:int, pan:Number):void {
      sounds.playSoundOnce(name, 3, 0, startTime, 1, pan, 0, false);
    }

    private function get playable():Boolean { return stateScene >= 20 && stateScene <= 50; }

    // Stages 20 and 40 have the hero on the right, 30 and 50 on the left.
    private function get onRight():Boolean { return stateScene % 20 == 0; }

    // The first attempt: from stage 10 the hero runs in with the rival behind him and stage 20
    // follows; in the later stages he tries at the counter and the stage stays.
    public function tFrogPokus1():void {
      removeInteraction(false);
      var hero:PondwickCharacter = pondwick_character;
      hero.resetQueue();
      if (stateScene == 10) {
        hero.setFacing(1);
        heroAtCentre();
        playOn(hero, [["setAnim", "s05ch_pribehnuti", 0, 20], ["setPosition", 1662, 768], ["setFacing", -1],
                      ["setPlaying", 1, 1], ["goto", "pondo_sn_beh2", {x: 1042, y: 768}, 11],
                      ["function", pimbelPribehnuti, 0], ["setPlaying", 1, 0], ["setFacing", -1],
                      ["setAnim", "s05ch_zastaveni_pohled", 0, 5], ["setPosition", 960, 540], ["setFacing", 1],
                      ["play", "s05ch_pokus1", 21], ["function", fPart20, 0]]);
        click("05klik_zvuky1", 0, 0);
        return;
      }
      if (!playable) return;
      if (onRight) hero.setFacing(1);
      heroAtCentre();
      playOn(hero, [["setAnim", onRight ? "s05ch_pokus1" : "s05ch_pokus1_30", 0, 21],
                    ["function", stageOperations[stateScene], 0]]);
      click((stateScene < 40 ? "05klik_zvuky2_" : "05klik_zvuky4_") + klik2, 0, onRight ? -3 : 0);
      klik2 = klik2 % 2 + 1;
    }

    // The second attempt: the hero jumps over the counter to the other side.
    public function tFrogPokus2():void {
      removeInteraction(false);
      var hero:PondwickCharacter = pondwick_character;
      hero.setFacing(1);
      heroAtCentre();
      hero.resetQueue();
      if (playable) {
        var otherSide:int = onRight ? stateScene + 10 : stateScene - 10;
        Console.instance.write("tFrogPokus2 " + (onRight ? "20 40" : "30 50") + " : 05klik_zvuky3_" + klik3, -1, -1);
        playOn(hero, [onRight ? ["setAnim", "s05ch_pokus2", 0, 36] : ["setAnim", "s05ch_pokus2_30", 0, 39],
                      ["function", stageOperations[otherSide], 0]]);
        click((stateScene < 40 ? "05klik_zvuky3_" : "05klik_zvuky5_") + klik3, 0, onRight ? 0 : -3);
      }
      klik3 = klik3 % 2 + 1;
    }

    // The rival runs in behind the hero and takes up his idle at the frog's frame of that moment.
    public function pimbelPribehnuti():void {
      pimbel.resetQueue();
      for each (var command:Array in [["setFacing", 1], ["setPositionAndPlaying", 960, 540, 1, 0],
                                      ["setAnim", "s05k_pribehnuti", 0, 8], ["setFacing", -1],
                                      ["setPositionAndPlaying", 1177, 779, 1, 1],
                                      ["setAnim", "s05k_statik", frog.getCurrentFrame, 8]]) {
        pimbel.addQueue(command);
      }
      pimbel.runQueue();
    }

    public function tPimbelSkokPrava():void { rivalAction("tPimbelSkokPrava"); }
    public function tPimbelSkokLava():void { rivalAction("tPimbelSkokLava"); }
    public function tPimbelHodPrava():void { rivalAction("tPimbelHodPrava"); }
    public function tPimbelHodLava():void { rivalAction("tPimbelHodLava"); }

    // One of the rival's actions, played on the hero; its stage rebuilds the rival (20, 30) or keeps
    // him gone (40, 50).
    private function rivalAction(name:String):void {
      var action:Array = rivalActionNamed(name);
      removeInteraction(false);
      pimbel.remove(true);
      var hero:PondwickCharacter = pondwick_character;
      hero.setFacing(1);
      heroAtCentre();
      hero.resetQueue();
      playOn(hero, [["play", action[1], action[2]], ["function", stageOperations[action[3]], 0]]);
      click(action[4], d, action[5]);
    }

    private static function rivalActionNamed(name:String):Array {
      for each (var row:Array in Level05Tables.RIVAL_ACTIONS) {
        if (row[0] == name) return row;
      }
      return null;
    }

    // --- frame logic -------------------------------------------------------------------------------

    override public function tick():void {
      super.tick();
      if (!isInit) return;
      if (pondwick_character != null) {
        var hero:TreeAnim = pondwick_character.pondwick_graphics;
        if (hero.masterFrame == 1) heroFrame(hero.currentTimeLine, hero.currentFrame);
        pondwick_character.tickShortNames();
      }
      if (pimbel != null) pimbel.tick(true);
      if (frog != null) {
        frog.tick(true);
        if (frog.currentTimeLine == "s05frog_statik" && frog.masterFrame == 1 && frog.currentFrame == 1) {
          sounds.playSoundOnce("05odraz" + int(Math.random() * 5 + 1), 12, 0, 15, 1, 0, 0, false);
        }
      }
      if (tresen != null) {
        tresen.tick(true);
        if (tresen.currentTimeLine == "s05t_statik") counterFrame(tresen.currentFrame);
      }
      if (anim != null) anim.tick(true);
    }

    // The events at the hero's frame, looked up before he advances: the rival's reactions to the
    // attempts (before the rival is thrown out), the frog's restart, the finale's bounces.
    private function heroFrame(timeline:String, frame:int):void {
      if (stateScene <= 39) {
        for each (var row:Array in Level05Tables.RIVAL_REACTIONS) {
          if (row[0] == timeline && row[1] == frame) {
            pimbel.setFacing(1);
            pimbel.setPositionAndPlaying(row[3], row[4], 1, row[5]);
            pimbel.changeTimeline(row[2], row[5] == 1 ? counterIdleFrame() : 0, false, true);
            return;
          }
        }
      }
      if (timeline == Level05Tables.FROG_RESTART[0] && frame == Level05Tables.FROG_RESTART[1]) {
        frog.changeTimeline("s05frog_statik", 0, true, true);
      } else if (Level05Tables.BOUNCING_FINALES.indexOf(timeline) >= 0 && Level05Tables.BOUNCES.hasOwnProperty(frame)) {
        sounds.playSoundOnce(Level05Tables.BOUNCES[frame], 5, 0, d, 1, 0, 0, false);
      }
    }

    // The counter's idle paces the level: a requested finale starts at its frame 70, and each of its
    // loops restarts the frog's idle.
    private function counterFrame(frame:int):void {
      if (frame == FINALE_FRAME) {
        if (!frogFinale) return;
        frogFinale = false;
        if (stateScene == 40) tFinalePrava();
        else tFinaleLava();
      } else if (frame == 0) {
        frog.changeTimeline("s05frog_statik", 0, true, true);
        frog.setPlaying(1, 1);
      }
    }

    // --- finale ------------------------------------------------------------------------------------

    // The finale is asked for; the counter's frame 70 starts it. Taps stay off to the end.
    public function tFrogFinale():void {
      removeInteraction(false);
      frogFinale = true;
    }

    public function tFinalePrava():void { finale("s05finale_prava", "s05finale_prava_chn"); }
    public function tFinaleLava():void { finale("s05finale_lava", "s05finale_lava_chn"); }

    // The frog, the counter and the rival go; the hero plays the finale of the game's language (none
    // for a language flag that is neither) with its own music on channel 8, then the level ends.
    private function finale(animation:String, chineseAnimation:String):void {
      pimbel.remove(true);
      tresen.remove(true);
      frog.remove(true);
      var hero:PondwickCharacter = pondwick_character;
      hero.mrkniAllow(false);
      hero.setFacing(1);
      heroAtCentre();
      hero.resetQueue();
      var language:uint = AppBase.instance.IS_LANG;
      if (language == 1) hero.addQueue(["play", animation, 750]);
      else if (language == 2) hero.addQueue(["play", chineseAnimation, 750]);
      playOn(hero, [["function", finaleEnd, 0]]);
      sounds.fadeTo(1, 0, 0, 0, 0);
      sounds.playSoundOnce("05_finale", 8, 0, d, 1, 0, 0, false);
    }

    public function finaleEnd():void { finaleEndNormal(); }

    // The level stands still, every channel but the finale's stops, a white cover fades in and the
    // next level follows 0.2 s later.
    public function finaleEndNormal():void {
      isInit = false;
      for each (var channel:int in FINALE_STOPPED) sounds.stopChannel(channel);
      AppBase.instance.sRoot.fadeInStmivacka(0xFFFFFF, 0, 1, 0.18, 0);
      GlideMax.delayedCall(0.2, AppBase.instance.nextScene);
    }

    public function toString():String { return "[LevelScene 05frog]"; }
  }
}

// Level 4: the pool, the rival Pimbel beside it and a sign stuck in the ground. The level is a chain of
// saved stages (0 the opening, then 10 to 70); each stage operation records its stage and rebuilds
// the picture, the hero's place and the tappable spots from nothing, so a stage looks the same reached
// in play or restored. Taps run handlers at once or offer context buttons; almost every handler plays
// one joint scene of the hero with the others on `anim_spolu`, whose end enters the next stage. The
// shortest road: pull at the sign, let the rival dig it out, take it, stick it into the pool, jump up
// over the rival and onto the sign. Three talks to the pool earn "ach2".
package pondwick.levels {
  import com.glidekit.GlideMax;

  import pondwick.core.AppBase;
  import pondwick.core.LevelScene;
  import pondwick.core.PondwickCharacter;
  import pondwick.core.PondwickSaveData;
  import pondwick.core.SoundManager;
  import pondwick.graphics.TreeAnim;
  import pondwick.levels.assets.LevelAssets;
  import quenby.utils.Console;
  import skylark.display.Image;

  public class LevelScene04Bazenak extends LevelScene {
    // The channel of the previous level's finale, which plays on into this level, and that piece's
    // length in ms.
    private static const FINALE_CHANNEL:int = 8;
    private static const PREVIOUS_FINALE_MS:int = 58000;
    private static const HINT_PLACE:Object = {x: 960, y: 538};

    public var sceneState:int = 0;
    public var bazenakKomunikace:int = 0;
    public var bazenakVylezeni:int = 0;
    public var bazenakSeskoceni:int = 0;
    public var pimbelKomunikace:int = 0;
    public var pimbelSkok:int = 0;
    public var chlupTahani:int = 0;
    public var ceduleTahani:int = 0;
    public var cedulePlacnuti:int = 0;
    public var ceduleSkoceni:int = 0;
    public var stanBclicked:int = 0;
    public var stanCclicked:int = 0;
    public var stanBceduleClicked:int = 0;
    public var stanCceduleClicked:int = 0;
    public var stanNe:int = 0;
    public var napovedaCounter:int = 0;
    public var napoveda40Counter:int = 0;
    public var napoveda20Counter:int = 0;
    public var podkladVolume:Number = NaN;

    public var anim_spolu:TreeAnim;
    public var anim_bazenak:TreeAnim;
    public var anim_pimbel:TreeAnim;
    public var anim_cedule:TreeAnim;

    // What a tap on each hitbox does by stage: rows [stages, the sign's progress required ("untouched",
    // "touched" or null for any), action], the action a handler's name or context buttons
    // [[button, handler], ...] with their placement last. A null stage list is any stage.
    private static const DISPATCH:Object = {
      "bazenak": [
        [[10, 30], null, [["t_komunikace", "tKomunikaceBazenak"], ["t_nahoru_pohyb", "tPohybNahoru"], "auto"]],
        [[20, 70], null, "tChlupTahani"],
        [[40], null, [["t_nahoru_pohyb", "tCeduleNahoruBazenak"], ["t_cedule", "tCeduleZabodnutiBazenak"], "auto"]],
        [[50], null, [["t_komunikace", "tKomunikaceBazenakCedule"], ["t_nahoru_pohyb", "tPohybNahoruCedule"], "auto"]],
        [[60], null, "tChlupTahaniCedule"]],
      "cedule": [
        [[10, 20], null, [["t_tahani_strana", "tCeduleVyklani"], ["t_nahoru", "tCeduleTahani"], "auto"]],
        [[30, 70], null, [["t_tahani_strana", "tCeduleVyklani"], ["t_nahoru", "tCeduleVyndani"], "auto"]]],
      "pimbel": [
        [[10], "untouched", [["t_komunikace", "tKomunikacePimbel"], ["t_pimbel_skoceni", "tSkokPimbel"], "left"]],
        [[10], "touched", [["t_komunikace", "tKomunikacePimbel"], ["t_pimbel_skoceni", "tSkokPimbel"],
                           ["t_cedule", "tCeduleHrabani"], "left"]],
        [[20], "untouched", "tKomunikacePimbel"],
        [[20], "touched", [["t_komunikace", "tKomunikacePimbel"], ["t_cedule", "tCeduleHrabani"], "left"]],
        [[30], null, [["t_komunikace", "tKomunikacePimbel"], ["t_pimbel_skoceni", "tSkokPimbel"], "left"]],
        [[40], null, [["t_pimbel_skoceni", "tCeduleNahoruBazenak"], ["t_pimbel_cedule", "tPimbelPlacnuti"], "auto"]],
        [[50], null, [["t_komunikace", "tKomunikacePimbelCedule"], ["t_pimbel_skoceni", "tCeduleBazenakSkokPimbel"],
                      "left"]],
        [[70], null, "tKomunikacePimbel"]],
      "chlup": [[[20, 70], null, "tChlupTahani"], [[60], null, "tChlupTahaniCedule"]],
      "seskoceni": [[null, null, "tSeskoceni"]],
      "dira": [[null, null, "tCeduleZabodnutiZem"]],
      "cedule_baz": [[[50], null, "tCeduleBazenakSkoceniNeuspech"], [[60], null, "tCeduleBazenakSkoceniUspech"]],
      "stanB": [[[10, 30, 50], null, "tStanoviste"], [[40], null, "tStanovisteCedule"]],
      "stanC": [[[10, 30, 50], null, "tStanoviste"], [[40], null, "tStanovisteCedule"]]};
    // The jump scene and the stage below of each stage up on the pool.
    private static const JUMPS_DOWN:Object = {70: ["s04_seskoceni1", 30], 60: ["s04_seskoceni2", 50],
                                              20: ["s04_seskoceni1", 10]};
    // The handlers that take the tapped spot's name.
    private static const SPOT_HANDLERS:Array = ["tStanoviste", "tStanovisteCedule"];

    // The standing-spot scenes: [flag, first use's timeline, its sound, its start past the usual,
    // the later uses' timeline]; by spot, without and with the sign.
    private static const SPOTS:Object = {
      "stanB": ["stanBclicked", "s04_pondo_stanB1", "04zem_vlevo", 300, "s04_pondo_stanB2"],
      "stanC": ["stanCclicked", "s04_pondo_stanC1", "04zem_vpravo", 0, "s04_pondo_stanB2"]};
    private static const SIGN_SPOTS:Object = {
      "stanB": ["stanBceduleClicked", "s04_pondo_ceduleB1", "04zem_vlevo_cedule", 0, "s04_pondo_ceduleB2"],
      "stanC": ["stanCceduleClicked", "s04_pondo_ceduleC1", "04zem_vpravo_cedule", 0, "s04_pondo_ceduleB2"]};

    public function LevelScene04Bazenak() {
      podkladVolume = 1.2;
      targetAssets = LevelAssets;
      super();
    }

    private static function get saves():PondwickSaveData { return PondwickSaveData.instance; }
    private static function get sounds():SoundManager { return SoundManager.instance; }
    private static function get d():int { return SoundManager.d; }
    private function get hero():PondwickCharacter { return pondwick_character; }

    override public function begin():void {
      super.begin();
      pondwick_character = new PondwickCharacter();
      hero.setTargetAssets(targetAssets);
      hero.setPositionAndPlaying(1335, 910, 0, 0);
      hero.setScaleAndFacing(1.2, -1);
      anim_spolu = newTree(960, 538, 0, 0, 1);
      anim_pimbel = newTree(1190, 916, 1, 0, 1.2);
      anim_bazenak = newTree(716, 916, 1, 1, 1);
      anim_cedule = newTree(1512, 915, 0, 0, 1);
      var background:Image = Object(targetAssets).instance.childrenDict["pozadi"] as Image;
      background.x = 960;
      background.y = 540;
      sceneLayer.addChild(background);
      sceneLayer.addChild(anim_cedule);
      sceneLayer.addChild(anim_bazenak);
      sceneLayer.addChild(anim_pimbel);
      sceneLayer.addChild(hero);
      sceneLayer.addChild(anim_spolu);
      sipkaSound = "04bublina";
      setButtonCd(Object(targetAssets).instance.childrenDict);
      addHitboxes();
      saves.testInit();
      loadToState();
    }

    private function newTree(x:Number, y:Number, playing:int, loop:int, scale:Number):TreeAnim {
      var tree:TreeAnim = new TreeAnim();
      tree.setTargetAssets(targetAssets);
      tree.setPositionAndPlaying(x, y, playing, loop);
      tree.setScaleAndFacing(scale, 1);
      return tree;
    }

    override public function end():void {
      hero.remove();
      for each (var tree:TreeAnim in [anim_spolu, anim_bazenak, anim_pimbel, anim_cedule]) removeTreeAnim(tree);
      removeAllFromSceneLayer(true);
      isInit = false;
      sceneState = -1;
      super.end();
      if (LevelAssets.instance != null) LevelAssets.instance.end();
    }

    override protected function addHitboxes():void {
      super.addHitboxes();
      for each (var row:Array in Level04Stages.HITBOXES) {
        addHitbox(row[0], row[2], row[3], row[4], row[5], row[1], row[6], row[7]);
      }
    }

    // A tap on a hitbox runs the action its row of the dispatch table gives for the stage; a tap on
    // nothing clears the target. Either way a shown set of buttons hides first.
    override protected function processHitboxClick():void {
      super.processHitboxClick();
      if (buttonsVisible == 1) hideButtons(false);
      if (isIn != clickTarget) return;
      if (!DISPATCH.hasOwnProperty(clickTarget)) {
        clickTarget = "";
        return;
      }
      Console.instance.write("processHitboxClick:" + clickTarget);
      var action:* = dispatchAction(clickTarget);
      if (action is String) {
        if (SPOT_HANDLERS.indexOf(action) >= 0) this[action](clickTarget);
        else this[action]();
      } else if (action is Array) {
        var buttonData:Array = [];
        for (var i:int = 0; i < action.length - 1; ++i) buttonData.push(action[i][0], this[action[i][1]]);
        displayButtons(buttonData, action[action.length - 1]);
      }
    }

    // The action of a hitbox in the current stage; null where it has none.
    private function dispatchAction(hitbox:String):* {
      for each (var row:Array in DISPATCH[hitbox]) {
        if (row[0] != null && row[0].indexOf(sceneState) < 0) continue;
        if (row[1] == "untouched" && ceduleTahani != 0) continue;
        if (row[1] == "touched" && ceduleTahani == 0) continue;
        return row[2];
      }
      return null;
    }

    // --- restore, stages and interaction -------------------------------------------------------------

    override protected function loadToState():void {
      if (saves.getData("lvl", "highest_unlocked") < 4) saves.setData("lvl", "highest_unlocked", 4);
      saves.setData("lvl", "4c", 1);
      saves.setData("lvl", "at_level", 4);
      var field:Array;
      for each (field in Level04State.FIELDS) {
        if (saves.getData("cur", field[0]) == "nd") saves.setData("cur", field[0], field[1]);
      }
      for each (field in Level04State.FIELDS) {
        if (field[0] != "sceneState") this[field[0]] = int(saves.getData("cur", field[0]));
      }
      for each (var key:String in [Level04State.TALKS_KEY, Level04State.ACHIEVEMENT]) {
        if (saves.getData("ach", key) == "nd") saves.setData("ach", key, 0);
      }
      var stage:* = saves.getData("cur", "sceneState");
      startMusic(stage);
      for each (var known:int in [0, 10, 20, 30, 40, 50, 60, 70]) {
        if (stage == known) {
          this["fPart" + known]();
          return;
        }
      }
    }

    // The opening brings its own music, unless the previous level's finale still plays on its channel:
    // then the background loop waits for that piece to end. A restored stage has the loop at once.
    private function startMusic(stage:*):void {
      if (stage == 0 && sounds.channelsPlaying[FINALE_CHANNEL]) {
        var left:int = int(PREVIOUS_FINALE_MS - sounds.getPosition(FINALE_CHANNEL));
        Console.instance.write("music level pos:" + left);
        sounds.playSoundOnce("04uvod_zvuky", 2, 0, d, 1, 0, 0, false);
        sounds.playSoundLoop("04podklad", 0, 100000000, d, podkladVolume, 0, left * 0.001, false, false);
      } else if (stage == 0) {
        sounds.playSoundOnce("04uvod_hudba", 1, 0, d, 1, 0, 0, false);
        sounds.playSoundOnce("04uvod_zvuky", 2, 0, d, 1, 0, 0, false);
        sounds.playSoundLoop("04podklad", 0, 100000000, d, podkladVolume, 0, 17, false, false);
      } else {
        sounds.playSoundLoop("04podklad", 0, 100000000, d, podkladVolume, 0, 0, false, false);
      }
    }

    // The opening on the joint scene, taps off; its end enters stage 10.
    public function fPart0():void {
      sceneState = 0;
      saves.setData("cur", "sceneState", 0);
      saves.saveSlotAll();
      setZakazCursor();
      showStanding(anim_cedule, Level04Stages.STAGES[10][2]);
      anim_spolu.changeTimeline("s04_uvod_spolu", 0, false, true);
      anim_spolu.setPlaying(1, 0);
      anim_spolu.fEnd = fPart10;
    }

    public function fPart10():void { enterStage(10); }
    public function fPart20():void { enterStage(20); }
    public function fPart30():void { enterStage(30); }
    public function fPart40():void { enterStage(40); }
    public function fPart50():void { enterStage(50); }
    public function fPart60():void { enterStage(60); }
    public function fPart70():void { enterStage(70); }

    // Records the stage (and the sign's progress it stands for), clears the joint scene that led here
    // and rebuilds the stage: the hero, the standing animations, the hitboxes; then taps on.
    private function enterStage(stage:int):void {
      var shown:Array = Level04Stages.STAGES[stage];
      sceneState = stage;
      saves.setData("cur", "sceneState", stage);
      if (shown[3] >= 0) {
        ceduleTahani = shown[3];
        saves.setData("cur", "ceduleTahani", ceduleTahani);
      }
      saves.saveSlotAll();
      if (stage == 10) sounds.fadeTo(1, 1, 0, 0, 0);
      anim_spolu.remove(true);
      anim_spolu.fEnd = null;
      positionCharacter();
      showStanding(anim_pimbel, shown[0]);
      showStanding(anim_bazenak, shown[1]);
      showStanding(anim_cedule, shown[2]);
      var flags:Array = shown[4];
      for (var i:int = 0; i < flags.length; ++i) {
        if (flags[i] >= 0) hitboxes[Level04Stages.HITBOXES[i][0]].active = flags[i] == 1;
      }
      addInteraction();
      checkAchievements();
      hero.eyeCursorFollowAllow(true);
    }

    private static function showStanding(tree:TreeAnim, row:Array):void {
      tree.changeTimeline(row[0], 0, row[1], true);
      tree.setScaleAndFacing(row[2], row[3]);
      tree.setPositionAndPlaying(row[4], row[5], row[6], row[7]);
    }

    // The hero in the place and pose of the stage; on the ground in stages 10, 30 and 50 with his idles.
    public function positionCharacter():void {
      var place:Array = Level04Stages.HERO[sceneState];
      if (place != null) {
        hero.pondwick_graphics.fEnd = null;
        hero.changeTimeline(place[0], 0, place[1]);
        hero.setPositionAndPlaying(place[2], place[3], 0, 0);
        hero.setScaleAndFacing(1.2, place[4]);
        hero.rotation = place[5];
        if (place[6]) {
          createIdleQueueU();
          hero.runQueue();
        }
      }
      hero.eyeCursorFollowAllow(true);
      AppBase.instance.sRoot.pondwickMenu.playingClue = false;
    }

    override protected function addInteraction():void {
      Console.instance.write("L4 addInteraction");
      super.addInteraction();
      hitboxMoveHandler();
      AppBase.instance.sRoot.pondwickMenu.isClue = true;
    }

    override protected function removeInteraction(endLevel:Boolean = false):void {
      AppBase.instance.sRoot.pondwickMenu.isClue = false;
      AppBase.instance.sRoot.pondwickMenu.playingClue = false;
      super.removeInteraction(endLevel);
    }

    // --- the shared handler sequence ---------------------------------------------------------------------

    // Taps off and the hero's queue emptied: every handler's first step.
    private function handlerStart():void {
      removeInteraction(false);
      hero.eyeCursorFollowAllow(false);
      hero.resetQueue();
    }

    // Up on the pool (stages 20 and 70), a handler that needs the ground jumps down first and runs again
    // in the stage below; true when it did.
    private function jumpsDownFirst(handler:Function):Boolean {
      if (sceneState != 20 && sceneState != 70) return false;
      tSeskoceni2(handler);
      return true;
    }

    // The paused figures stay on their frames, the hero's own picture goes, and the joint scene plays
    // once from its start; `next` (a stage operation) follows its last frame.
    private function playJoint(paused:Array, timeline:String, next:Function, restart:Boolean = false):void {
      for each (var figure:TreeAnim in paused) figure.playing = 0;
      hero.pondwick_graphics.remove(true);
      anim_spolu.setPlaying(1, 0);
      anim_spolu.changeTimeline(timeline, 0, restart, true);
      anim_spolu.fEnd = next;
    }

    // The figures a scene pauses: the rival, the pool, the sign and the hero's animation by letter.
    private function figures(which:String):Array {
      var chosen:Array = [];
      if (which.indexOf("P") >= 0) chosen.push(anim_pimbel);
      if (which.indexOf("B") >= 0) chosen.push(anim_bazenak);
      if (which.indexOf("S") >= 0) chosen.push(anim_cedule);
      if (which.indexOf("C") >= 0) chosen.push(hero.pondwick_graphics);
      return chosen;
    }

    // A handler's sound on channel 2, `delay` seconds on, `past` ms further into it than the usual start.
    private static function voice(name:String, delay:Number, past:int = 0, volume:Number = 1):void {
      sounds.playSoundOnce(name, 2, 0, d + past, volume, 0, delay, false);
    }

    private function save(field:String):void { saves.setData("cur", field, this[field]); }

    // The stage operation of a stage number.
    private function stageOperation(stage:int):Function { return this["fPart" + stage]; }

    // --- the pool --------------------------------------------------------------------------------------

    public function tKomunikaceBazenak():void {
      handlerStart();
      var next:Function = sceneState == 30 ? fPart30 : sceneState == 10 ? fPart10 : anim_spolu.fEnd;
      playJoint(figures("PBS"), "s04_komunikace" + bazenakKomunikace, next);
      if (bazenakKomunikace == 1) voice("04komunikace1", 0.1);
      else if (bazenakKomunikace == 2) voice("04komunikace2", 0);
      else if (bazenakKomunikace == 3) voice("04komunikace3", 0, 300);
      bazenakKomunikace += 1;
      if (bazenakKomunikace > 3) {
        bazenakKomunikace = 1;
        saves.setData("ach", Level04State.TALKS_KEY, 1);
      }
      save("bazenakKomunikace");
    }

    // With the sign in it the pool gives the sign back (the frame logic lays it down dug out).
    public function tKomunikaceBazenakCedule():void {
      handlerStart();
      playJoint(figures("PBS"), "s04_komunikace4", fPart30);
      voice("04komunikace4", 0.1);
    }

    // Climbing the pool always fails; the pool keeps playing under the scene.
    public function tPohybNahoru():void {
      handlerStart();
      if (bazenakVylezeni > 3) bazenakVylezeni = 1;
      playJoint(figures("PSC"), "s04_vylezeni_spatne" + bazenakVylezeni, sceneState == 10 ? fPart10 : fPart30);
      climbSound(bazenakVylezeni, [0.4, 0.1, 0.1]);
      bazenakVylezeni = bazenakVylezeni + 1 > 3 ? 1 : bazenakVylezeni + 1;
      save("bazenakVylezeni");
    }

    // The climbs with the sign in the pool count 4 to 6 and share the plain climbs' sounds.
    public function tPohybNahoruCedule():void {
      handlerStart();
      if (bazenakVylezeni <= 3) bazenakVylezeni = 4;
      playJoint(figures("PBSC"), "s04_vylezeni_spatne" + bazenakVylezeni, fPart50);
      climbSound(bazenakVylezeni - 3, [0.1, 0.1, 0.1]);
      bazenakVylezeni = bazenakVylezeni + 1 > 6 ? 4 : bazenakVylezeni + 1;
      save("bazenakVylezeni");
    }

    private static function climbSound(variant:int, delays:Array):void {
      if (variant >= 1 && variant <= 3) voice("04vylezeni_spatne" + variant, delays[variant - 1]);
    }

    // Pulling the hair from on top brings the hero down again.
    public function tChlupTahani():void {
      handlerStart();
      playJoint(figures("PBS"), "s04_chlup" + chlupTahani, sceneState == 20 ? fPart10 : fPart30);
      var delays:Array = [0.3, 0.2, 0.1, 0.1];
      if (chlupTahani >= 1 && chlupTahani <= 4) voice("04chlup" + chlupTahani, delays[chlupTahani - 1]);
      chlupTahani = chlupTahani + 1 > 4 ? 1 : chlupTahani + 1;
      save("chlupTahani");
    }

    // With the sign in the pool the pull brings the sign out again.
    public function tChlupTahaniCedule():void {
      handlerStart();
      playJoint(figures("PBS"), "s04_chlup5", fPart30);
      voice("04chlup5", 1);
    }

    // --- the rival ---------------------------------------------------------------------------------------

    public function tKomunikacePimbel():void {
      handlerStart();
      if (jumpsDownFirst(tKomunikacePimbel)) return;
      playJoint(figures("PS"), "s04_pimbel_komunikace" + pimbelKomunikace, sceneState == 10 ? fPart10 : fPart30);
      if (pimbelKomunikace == 1) voice("04pimbel_komunikace1", 0);
      else if (pimbelKomunikace == 2) voice("04pimbel_komunikace2", 0.5);
      pimbelKomunikace = pimbelKomunikace + 1 > 2 ? 1 : pimbelKomunikace + 1;
      save("pimbelKomunikace");
    }

    public function tKomunikacePimbelCedule():void {
      handlerStart();
      playJoint(figures("PBS"), "s04_pimbel_komunikace3", fPart50);
      voice("04pimbel_komunikace3", 0.3, 0, 1.5);
    }

    // The jump over the rival up onto the pool: the plain jumps alternate 1 and 3.
    public function tSkokPimbel():void {
      handlerStart();
      if (pimbelSkok == 4 || pimbelSkok == 2) pimbelSkok = 1;
      playJoint(figures("PS"), "s04_skok_pimbel" + pimbelSkok, sceneState == 10 ? fPart20 : fPart70);
      if (pimbelSkok == 1) {
        voice("04skok_pimbel1", 1.3);
        pimbelSkok = 3;
      } else {
        voice("04skok_pimbel3", 0.5);
        pimbelSkok = 1;
      }
      save("pimbelSkok");
    }

    // The jump onto the pool that holds the sign alternates 2 and 4: its sound goes by the number
    // before the change, its scene by the number after it.
    public function tCeduleBazenakSkokPimbel():void {
      handlerStart();
      if (pimbelSkok == 1 || pimbelSkok == 3) pimbelSkok = 2;
      if (pimbelSkok == 4) {
        voice("04skok_pimbel4", 0);
        pimbelSkok = 2;
      } else {
        voice("04skok_pimbel2", 0);
        pimbelSkok = 4;
      }
      save("pimbelSkok");
      playJoint(figures("PBSC"), "s04_skok_pimbel" + pimbelSkok, fPart60);
    }

    // With the sign in hand the jump fails.
    public function tCeduleNahoruBazenak():void {
      handlerStart();
      playJoint(figures("PBS"), "s04_skok_pimbel5", fPart40);
      voice("04skok_pimbel5", 0.55);
    }

    // The slaps alternate: the first loses the sign (stage 30), the second keeps it.
    public function tPimbelPlacnuti():void {
      handlerStart();
      var first:Boolean = cedulePlacnuti == 1;
      playJoint(figures("PS"), "s04_cedule_placnuti" + cedulePlacnuti, first ? fPart30 : fPart40);
      if (first) voice("04cedule_placnuti1", 0);
      else voice("04cedule_placnuti2", 0.1);
      cedulePlacnuti = first ? 2 : 1;
      save("cedulePlacnuti");
    }

    // --- the sign ----------------------------------------------------------------------------------------

    // Rocking the sign: in the ground it counts as pulled at; dug out it only rocks.
    public function tCeduleVyklani():void {
      handlerStart();
      if (jumpsDownFirst(tCeduleVyklani)) return;
      if (ceduleTahani == 2) {
        playJoint(figures("PSC"), "s04_cedule_vyklani2", fPart30);
        voice("04cedule_vyklani2", 0.21);
      } else {
        ceduleTahani = 1;
        playJoint(figures("PSC"), "s04_cedule_vyklani1", fPart10);
        voice("04cedule_vyklani1", 0.21);
      }
      save("ceduleTahani");
    }

    public function tCeduleTahani():void {
      signStep(tCeduleTahani, 1, "PS", "s04_cedule_tahani1", 10, "04cedule_tahani1", 0.25);
    }

    public function tCeduleHrabani():void {
      signStep(tCeduleHrabani, 2, "PBS", "s04_cedule_hrabani", 30, "04cedule_hrabani", 0.05);
    }

    public function tCeduleVyndani():void {
      signStep(tCeduleVyndani, 3, "PS", "s04_cedule_tahani2", 40, "04cedule_tahani2", 0.8);
    }

    // A step of the sign from the ground (jumping down first): its progress, its scene, its stage.
    private function signStep(handler:Function, progress:int, paused:String, timeline:String, stage:int,
                              sound:String, delay:Number):void {
      handlerStart();
      if (jumpsDownFirst(handler)) return;
      ceduleTahani = progress;
      playJoint(figures(paused), timeline, stageOperation(stage));
      voice(sound, delay);
      save("ceduleTahani");
    }

    // The sign does not stay in its hole: it ends lying dug out.
    public function tCeduleZabodnutiZem():void {
      handlerStart();
      ceduleTahani = 2;
      playJoint(figures("PS"), "s04_cedule_zabodnuti2", fPart30);
      voice("04cedule_zabodnuti2", 0, 700);
      save("ceduleTahani");
    }

    // Stage 50 records the sign's progress when the scene has put it into the pool.
    public function tCeduleZabodnutiBazenak():void {
      handlerStart();
      playJoint(figures("PS"), "s04_cedule_zabodnuti1", fPart50);
      voice("04cedule_zabodnuti" + int(Math.random() * 2 + 1), 0);
    }

    // Jumping at the sign in the pool from below fails, the two scenes in turn.
    public function tCeduleBazenakSkoceniNeuspech():void {
      handlerStart();
      playJoint(figures("PBSC"), "s04_cedule_skoceni" + ceduleSkoceni, fPart50, true);
      if (ceduleSkoceni == 1) {
        ceduleSkoceni = 2;
        voice("04cedule_skoceni1", 0);
      } else {
        ceduleSkoceni = 1;
        voice("04cedule_skoceni2", 0);
      }
      save("ceduleSkoceni");
    }

    // --- jumping down --------------------------------------------------------------------------------

    public function tSeskoceni():void {
      handlerStart();
      for each (var figure:TreeAnim in figures("PBS")) figure.playing = 0;
      hero.pondwick_graphics.remove(true);
      var jump:Array = JUMPS_DOWN[sceneState];
      if (jump != null) {
        anim_spolu.changeTimeline(jump[0], 0, false, true);
        anim_spolu.fEnd = stageOperation(jump[1]);
      }
      anim_spolu.setPlaying(1, 0);
      jumpSound();
    }

    // Jumps down and has `next` carry on in the stage below, which is set at once (not saved): the
    // frame logic then cuts the jump short.
    public function tSeskoceni2(next:Function):void {
      handlerStart();
      hero.pondwick_graphics.remove(true);
      var jump:Array = JUMPS_DOWN[sceneState];
      if (jump != null) {
        anim_spolu.changeTimeline(jump[0], 0, false, true);
        sceneState = jump[1];
        anim_spolu.fEnd = next;
      }
      anim_spolu.setPlaying(1, 0);
      jumpSound();
    }

    private function jumpSound():void {
      voice("04seskoceni" + bazenakSeskoceni, 0.3);
      bazenakSeskoceni = bazenakSeskoceni + 1 >= 5 ? 1 : bazenakSeskoceni + 1;
      save("bazenakSeskoceni");
    }

    // --- the standing spots --------------------------------------------------------------------------

    // The hero walks to the screen's edge in a scene of his own and comes back to the stage.
    public function tStanoviste(spot:String):void {
      handlerStart();
      anim_pimbel.playing = 0;
      var row:Array = SPOTS[spot];
      if (row != null) {
        hero.setPositionAndPlaying(1331, 910, 0, 0);
        hero.setScaleAndFacing(1.2, -1);
        spotScene(row, false);
      }
      save("stanNe");
      hero.setPlaying(1, 0);
      if (sceneState == 10 || sceneState == 30 || sceneState == 50) {
        hero.pondwick_graphics.fEnd = stageOperation(sceneState);
      }
    }

    public function tStanovisteCedule(spot:String):void {
      handlerStart();
      anim_pimbel.playing = 0;
      var row:Array = SIGN_SPOTS[spot];
      if (row != null) spotScene(row, true);
      hero.rotation = 0;
      hero.setPositionAndPlaying(HINT_PLACE.x, HINT_PLACE.y, 1, 0);
      hero.setScaleAndFacing(1, 1);
      hero.pondwick_graphics.fEnd = fPart40;
    }

    // A spot's first use plays its own scene, every later one the refusal; without the sign the
    // refusals' sounds go round three variants.
    private function spotScene(row:Array, withSign:Boolean):void {
      if (this[row[0]] == 0) {
        hero.changeTimeline(row[1], 0, false);
        voice(row[2], 0, row[3]);
      } else {
        hero.changeTimeline(row[4], 0, false);
        if (withSign) {
          voice("04zem_ne_cedule", 0.4);
        } else {
          voice("04zem_ne" + stanNe, 0.3);
          stanNe = stanNe + 1 >= 4 ? 1 : stanNe + 1;
        }
      }
      this[row[0]] = 1;
      save(row[0]);
    }

    // --- the finale and the achievement --------------------------------------------------------------

    // From on top of the pool onto the sign stuck in it: the finale, its music on the channel that
    // carries over into the next level.
    public function tCeduleBazenakSkoceniUspech():void {
      handlerStart();
      for each (var figure:TreeAnim in figures("PBS")) figure.playing = 0;
      hero.pondwick_graphics.remove(true);
      anim_spolu.setPlaying(1, 0);
      anim_spolu.resetQueue();
      anim_spolu.addQueue(["play", "s04_finale", 499]);
      anim_spolu.addQueue(["function", finaleEnd, 0]);
      anim_spolu.runQueue();
      sounds.fadeTo(2, 0, 0, 0, 0);
      sounds.playSoundOnce("04finale", FINALE_CHANNEL, 0, d + 100, 1, 0, 0, false);
    }

    // The level stands still, every channel but the finale's stops, a white cover fades in and the
    // next level follows 0.2 s later.
    public function finaleEnd():void {
      isInit = false;
      for (var channel:int = 0; channel < 16; ++channel) {
        if (channel != FINALE_CHANNEL) sounds.stopChannel(channel);
      }
      AppBase.instance.sRoot.fadeInStmivacka(0xFFFFFF, 0, 1, 0.18, 0);
      GlideMax.delayedCall(0.2, AppBase.instance.nextScene, null, false);
    }

    // The third talk to the pool earns the achievement at the next stage entered, once.
    public function checkAchievements():void {
      if (saves.getData("ach", Level04State.ACHIEVEMENT) == 0 && saves.getData("ach", Level04State.TALKS_KEY) == 1) {
        saves.setData("ach", Level04State.ACHIEVEMENT, 1);
        saves.saveSlotAll();
        AppBase.instance.sRoot.pondwickMenu.displayZisk(Level04State.ACHIEVEMENT);
      }
    }

    public function setStopPlayingClue():void { AppBase.instance.sRoot.pondwickMenu.playingClue = false; }

    // --- the hint ------------------------------------------------------------------------------------

    // The hero acts out the stage's hint in the middle of the scene; a hint already running goes on.
    // Stages with several hints show them in turn.
    override public function displayClue():void {
      AppBase.instance.sRoot.pondwickMenu.playingClue = true;
      hero.resetQueue();
      var hints:Array = Level04Stages.HINTS[sceneState];
      if (hints == null) return;
      var counted:Boolean = hints[0] != null;
      var last:int = counted ? hints[2] - 1 : hints[1];
      var current:String = hero.pondwick_graphics.currentTimeLine;
      for (var variant:int = hints[1]; variant <= last; ++variant) {
        if (current == Level04Stages.HINT_PREFIX + variant) return;
      }
      hero.eyeCursorFollowAllow(false);
      hero.pondwick_graphics.fEnd = positionCharacter;
      hero.changeTimeline(Level04Stages.HINT_PREFIX + (counted ? this[hints[0]] : hints[1]), 0, false);
      hero.setPositionAndPlaying(HINT_PLACE.x, HINT_PLACE.y, 1, 0);
      hero.setScaleAndFacing(1, 1);
      hero.rotation = 0;
      if (counted) this[hints[0]] = this[hints[0]] + 1 == hints[2] ? hints[1] : this[hints[0]] + 1;
    }

    // --- frame logic ---------------------------------------------------------------------------------

    // Events belong to the frame the previous tick's step reached, so they are tested before the tick.
    override public function tick():void {
      super.tick();
      if (anim_spolu != null) {
        if (anim_spolu.masterFrame != 0) sceneEvents();
        anim_spolu.tick(true);
      }
      if (anim_pimbel != null) anim_pimbel.tick(true);
      if (anim_bazenak != null) anim_bazenak.tick(true);
      if (anim_cedule != null) anim_cedule.tick(true);
      if (hero != null) {
        var graphics:TreeAnim = hero.pondwick_graphics;
        if (graphics.masterFrame != 0) {
          var cue:Array = Level04FrameEvents.voiceAt(graphics.currentTimeLine, graphics.currentFrame);
          if (cue != null) sounds.playSoundOnce(cue[0], 2, 0, d + cue[1], cue[2], 0, 0, false);
        }
        hero.tickLongNames();
        hero.tickEyeCursor(false);
      }
    }

    private function sceneEvents():void {
      var frame:int = anim_spolu.currentFrame;
      var actions:Array = Level04FrameEvents.actionsAt(anim_spolu.currentTimeLine, frame);
      for each (var action:Array in actions) {
        switch (action[0]) {
          case "haptic":
            prepareHaptic(action[1]);
            break;
          case "quake":
            quake(action[1], action[2], 0, 0);
            break;
          case "fade":
            sounds.fadeTo(action[1], 0, isNaN(action[2]) ? podkladVolume : action[2], 0, 0);
            break;
          case "poolOut":
            anim_bazenak.remove(true);
            anim_spolu.gotoAndStop(frame, true);
            break;
          case "poolBack":
            anim_spolu.gotoAndStop(frame + 1, true);
            anim_bazenak.changeTimeline(action[1], 0, true, true);
            break;
          case "signDugOut":
            showStanding(anim_cedule, Level04Stages.STAGES[30][2]);
            break;
          case "endEarly":
            if (action[2].indexOf(sceneState) < 0) break;
            anim_spolu.remove(true);
            anim_bazenak.changeTimeline(action[1], 0, true, true);
            if (anim_spolu.fEnd != null) anim_spolu.fEnd();
            break;
        }
      }
    }

    public function toString():String { return "[LevelScene 04bazenak]"; }
  }
}

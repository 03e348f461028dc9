// Level 2: a walkway between two trees, the rival Grobbel guarding the fruit of the one he stands by.
// The intro ends in a loop until the right tree is tapped; the hero walks to it, the rival arrives and
// the hero crashes into the tree. From then on the hero walks by taps along the walkway (the walk-path
// solver over Level02Walkway's nodes); whenever he comes near, the rival takes the fruit and runs round
// the screen to the other tree, which counts as a theft (the hint sign falls after the third). Running
// off the walkway's far end brings the hero in at the other edge, behind the rival: with the rival away
// a tap on that tree plays the finale and moves on to the next level. The stage is one saved number,
// `sceneState`; the restore-only stages 60 and 70 finish with one touch anywhere.
package pondwick.levels {
  import com.glidekit.GlideMax;
  import lumio.geom.Point;

  import pondwick.core.AppBase;
  import pondwick.core.IdleQueues;
  import pondwick.core.LevelScene;
  import pondwick.core.MouseManager;
  import pondwick.core.PondwickCharacter;
  import pondwick.core.PondwickSaveData;
  import pondwick.core.SoundManager;
  import pondwick.graphics.TreeAnim;
  import pondwick.levels.assets.LevelAssets;
  import pondwick.pathfinding.Paths;
  import quenby.utils.Console;

  public class LevelScene02Pimbel extends LevelScene {
    // [name, type, x, y, width, height, cursor], in the order the hit test tries them; all start off.
    private static const HITBOXES:Array = [
      ["napoveda", "square", 940, 620, 150, 290, "kr"], ["move", "square", 960, 730, 1940, 340, "kn"],
      ["tresen1", "circle", 1460, 750, 200, 200, "kr"], ["tresen2", "circle", 440, 750, 200, 200, "kr"]];
    // The rival's post at each tree.
    public static const RIGHT_POST:int = 1325;
    public static const LEFT_POST:int = 595;
    private static const RIVAL_Y:int = 816;
    // Ticks until the hero's mood gets one step better.
    private static const TEMPER_TICKS:int = 250;
    // The rival's run-up sounds the level plays, "02rozbeh1" to "02rozbeh6", in turn.
    public static const ROZBEH_CYCLE:int = 6;

    public var sceneState:int = 0;
    public var stateNapovedaCedule:int = 0;
    public var pondwick_temper:String = "";
    public var pondwick_temper_counter:int = 0;
    public var podkladChange:int = 0;
    public var pondwick_move:int = 0;
    public var pondwick_krok_sound:int = 1;
    public var pimbel_pribehne_sound:int = 1;
    public var zarvani_sound:int = 1;
    public var jde_sound:int = 1;
    public var rozbeh_sound:int = 1;
    public var lastPondwickNode:int = 0;
    public var lastClickNode:int = 0;
    public var lastClickNodeChanged:Boolean = false;
    public var paths:Paths;
    public var tempPoint:Point;
    public var uvod_anim:TreeAnim;
    public var tresen_anim:TreeAnim;
    public var pimbel_anim:TreeAnim;
    public var clue_anim:TreeAnim;
    public var ceduleNapoveda:TreeAnim;

    public function LevelScene02Pimbel() {
      targetAssets = LevelAssets;
      super();
      tempPoint = new Point(0, 0);
      pondwick_temper_counter = 0;
      pondwick_temper = "";
      pondwick_move = 0;
      pondwick_krok_sound = 1;
      pimbel_pribehne_sound = int(Math.random() * 10 + 1);
      zarvani_sound = int(Math.random() * 10 + 1);
      jde_sound = int(Math.random() * 12 + 1);
      // Drawn inside the cycle the sound collection holds, so every run-up names a sound it has.
      rozbeh_sound = int(Math.random() * ROZBEH_CYCLE + 1);
    }

    private static function get saves():PondwickSaveData { return PondwickSaveData.instance; }
    private static function get sounds():SoundManager { return SoundManager.instance; }
    private static function get d():int { return SoundManager.d; }
    private static function get menu():Object { return AppBase.instance.sRoot.pondwickMenu; }
    private function get hero():PondwickCharacter { return pondwick_character; }

    // A sound's pan for an object at x: -1 at the screen's left edge, 1 at its right.
    private static function panAt(x:Number):Number { return x / 1920 * 2 - 1; }

    private static function play(name:String, channel:int, pan:Number, startTime:int = -1):void {
      sounds.playSoundOnce(name, channel, 0, startTime < 0 ? d : startTime, 1, pan, 0, false);
    }

    override public function begin():void {
      super.begin();
      pondwick_character = new PondwickCharacter();
      hero.setTargetAssets(targetAssets);
      hero.setScaleAndFacing(1, 1);
      hero.setPosition(546, 820);
      pimbel_anim = newTree();
      pimbel_anim.setScaleAndFacing(1, 1);
      pimbel_anim.setPositionAndPlaying(1011, 820, 0, 0);
      pimbel_anim.writeQueue = true;
      tresen_anim = newTree();
      tresen_anim.setPositionAndPlaying(1452, 805, 0, 0);
      uvod_anim = newTree();
      uvod_anim.setScaleAndFacing(1, 1);
      uvod_anim.setPositionAndPlaying(1011, 820, 0, 0);
      clue_anim = newTree();
      clue_anim.setScaleAndFacing(1, 1);
      clue_anim.setPositionAndPlaying(960, 540, 0, 0);
      ceduleNapoveda = newTree();
      ceduleNapoveda.setScaleAndFacing(1, 1);
      ceduleNapoveda.setPosition(960, 540);
      sceneLayer.addChild(LevelAssets.instance.pozadi_graphics);
      sceneLayer.addChild(ceduleNapoveda);
      sceneLayer.addChild(hero);
      for each (var tree:TreeAnim in [pimbel_anim, tresen_anim, uvod_anim, clue_anim]) sceneLayer.addChild(tree);
      addNodes();
      addHitboxes();
      saves.testInit();
      loadToState();
    }

    private function newTree():TreeAnim {
      var tree:TreeAnim = new TreeAnim();
      tree.setTargetAssets(targetAssets);
      return tree;
    }

    // Also lets go of the restored stages' touch hook, so a touch in the next scene cannot reach the
    // finale of this one.
    override public function end():void {
      Console.instance.write("LevelScene02Pimbel end", -1, -1);
      releaseFinaleTouch();
      removePondwickCharacter(pondwick_character);
      for each (var tree:TreeAnim in [uvod_anim, tresen_anim, pimbel_anim, clue_anim, ceduleNapoveda]) removeTreeAnim(tree);
      removeAllFromSceneLayer(true);
      super.end();
      if (LevelAssets.instance != null) LevelAssets.instance.end();
    }

    override protected function addHitboxes():void {
      super.addHitboxes();
      for each (var row:Array in HITBOXES) addHitbox(row[0], row[2], row[3], row[4], row[5], row[1], false, row[6]);
    }

    // Switches the named hitboxes on or off; the others stay as they are.
    private function switchBoxes(states:Object):void {
      for (var name:String in states) hitboxes[name].active = states[name];
    }

    // --- restore and the first stages ------------------------------------------------------------------

    override protected function loadToState():void {
      if (Number(saves.getData("lvl", "highest_unlocked")) < 2) saves.setData("lvl", "highest_unlocked", 2);
      saves.setData("lvl", "2c", 1);
      saves.setData("lvl", "at_level", 2);
      if (saves.getData("cur", "sceneState") == "nd") saves.setData("cur", "sceneState", 0);
      if (saves.getData("cur", "stateNapovedaCedule") == "nd") saves.setData("cur", "stateNapovedaCedule", 0);
      stateNapovedaCedule = int(saves.getData("cur", "stateNapovedaCedule"));
      // A stage the level does not know restores nothing: the scene stays as begin built it, taps off.
      var saved:* = saves.getData("cur", "sceneState");
      if (saved == 0) {
        fBeginPondwickPart0();
        return;
      }
      var restores:Array = [[10, fBeginPondwickPart10], [20, fTransitionPart20], [30, fTransitionPart30],
                            [40, fTransitionPart40], [50, fTransitionPart50], [60, fTransitionPart60],
                            [70, fTransitionPart70]];
      for each (var restore:Array in restores) {
        if (saved != restore[0]) continue;
        podkladChange = 1;
        loopPodklad2();
        if (restore[0] == 30 || restore[0] == 40 || restore[0] == 50) restore[1](true);
        else restore[1]();
        return;
      }
    }

    private function saveStage(stage:int):void {
      sceneState = stage;
      saves.setData("cur", "sceneState", stage);
      saves.saveSlotAll();
    }

    // The intro, taps off; the frame logic starts stage 10 at its frame 205.
    public function fBeginPondwickPart0():void {
      saveStage(0);
      setZakazCursor();
      uvod_anim.setScaleAndFacing(1, 1);
      uvod_anim.setPositionAndPlaying(1011, 820, 1, 0);
      uvod_anim.changeTimeline("s02uvod01", 0, false, true);
      clue_anim.setScaleAndFacing(1, 1);
      clue_anim.setPositionAndPlaying(960, 540, 0, 0);
      pimbel_anim.setScaleAndFacing(1, 1);
      pimbel_anim.setPositionAndPlaying(1011, 820, 0, 0);
      pimbel_anim.fEnd = null;
      pimbel_anim.remove(true);
      tresen_anim.setPositionAndPlaying(1452, 805, 0, 0);
      hero.setScaleAndFacing(1, 1);
      hero.setPosition(546, 820);
      GlideMax.delayedCall(10.5, loopPodklad2);
    }

    // The intro's loop with the right tree tappable.
    public function fBeginPondwickPart10():void {
      saveStage(10);
      uvod_anim.changeTimeline("s02uvod01", 206, false, true);
      uvod_anim.setPlaying(1, 1);
      addInteraction();
      hitboxes["tresen1"].active = true;
      podkladChange = 1;
      menu.isClue = true;
    }

    override protected function processHitboxClick():void {
      Console.instance.write("processHitboxClick:" + clickTarget + " sceneState:" + sceneState, -1, -1);
      super.processHitboxClick();
      if (clickTarget == "napoveda") displayClue();
      else if (clickTarget == "tresen1" && sceneState == 42) part42TouchHandler();
      else if (clickTarget == "tresen1" && sceneState == 10) part10TouchHandler();
      else if (clickTarget == "tresen2" && sceneState == 52) part52TouchHandler();
      else if (clickTarget == "move" && sceneState == 50) part50TouchHandler();
      else if (clickTarget == "move" && sceneState == 40) part40TouchHandler();
      clickTarget = "";
    }

    // Taps on (the base matches the cursor to what lies under the pointer), the hint button shown, the
    // hint sign tappable once it is down.
    override protected function addInteraction():void {
      super.addInteraction();
      menu.isClue = true;
      hitboxes["napoveda"].active = stateNapovedaCedule == 4;
    }

    override protected function removeInteraction(endLevel:Boolean = false):void {
      Console.instance.write("L2 removeInteraction", -1, -1);
      menu.isClue = false;
      menu.playingClue = false;
      super.removeInteraction(endLevel);
    }

    // --- the stages from the first walk on -----------------------------------------------------------

    // The walk to the right tree.
    public function fTransitionPart20():void {
      lastClickNode = 23;
      saveStage(20);
      pimbel_anim.remove(true);
      uvod_anim.fEnd = null;
      uvod_anim.remove(true);
      getNearestPondwickNode();
      hero.resetQueue();
      hero.addQueue(["setGoto2", "pondo_chuze01_usmev", 1150, 820, 60]);
      hero.runQueue();
      fTresenPosition40();
      menu.isClue = false;
    }

    // The rival arrives; the frame logic starts the crash at his frame 28.
    public function fTransitionPart21():void {
      sceneState = 21;
      pimbel_anim.changeTimeline("s02pim_prichod", 0, true, true);
      pimbel_anim.setPlaying(1, 0);
      pimbel_anim.fEnd = fPimbelPosition40;
      play("02tresen1", 2, 0);
    }

    // The hero crashes into the tree; getting up follows the crash.
    public function fTransitionPart22():void {
      sceneState = 22;
      hero.resetQueue();
      hero.pondwick_graphics.remove(true);
      uvod_anim.changeTimeline("s02tresen_naraz", 0, false, true);
      uvod_anim.setPositionAndPlaying(950, 819, 1, 0);
      uvod_anim.fEnd = fTransitionPart30;
      play("02tresen2", 2, 0);
    }

    // Getting up, which passes on to stage 40 at once; an idle hero in stage 40 ends his sequence here
    // again and repeats it.
    public function fTransitionPart30(doLoadToState:Boolean = false):void {
      if (sceneState != 40) {
        sceneState = 30;
        lastPondwickNode = 19;
      }
      saves.setData("cur", "sceneState", sceneState);
      saves.saveSlotAll();
      uvod_anim.fEnd = null;
      uvod_anim.remove(true);
      for each (var command:Array in [["play", "s02tresen_postavani", 150], ["play", "stoj", 72], ["function", soundJde, 0],
                                      ["play", "stoj_zamraceny", 96], ["function", fTransitionPart30, 0]]) {
        hero.addQueue(command);
      }
      hero.setPlaying(1, 0);
      hero.x = 950;
      hero.runQueue();
      podkladChange = 1;
      menu.isClue = true;
      if (sceneState == 30) fTransitionPart40(false);
    }

    public function fTransitionPart40(doLoadToState:Boolean = false):void {
      restAt(40, doLoadToState, 750, 1);
      fPimbelPosition40(RIGHT_POST);
      fTresenPosition40();
      switchBoxes({move: true, tresen1: true, tresen2: false});
      addInteraction();
    }

    public function fTransitionPart50(doLoadToState:Boolean = false):void {
      restAt(50, doLoadToState, 1050, -1);
      fPimbelPosition50(LEFT_POST);
      fTresenPosition50();
      switchBoxes({move: true, tresen1: false, tresen2: true});
      addInteraction();
    }

    // A resting stage saved with the thefts counted (the hint sign falling after the third); a restore
    // stands the hero at `heroX` facing `facing` with his idles.
    private function restAt(stage:int, doLoadToState:Boolean, heroX:int, facing:int):void {
      sceneState = stage;
      saves.setData("cur", "sceneState", stage);
      napovedaCheck();
      saves.setData("cur", "stateNapovedaCedule", stateNapovedaCedule);
      saves.saveSlotAll();
      if (doLoadToState) standHero(heroX, facing);
    }

    // The hero standing at x, facing that way, with his idle routine.
    private function standHero(heroX:int, facing:int):void {
      hero.x = heroX;
      hero.setFacing(facing);
      hero.resetQueue();
      hero.addQueue(["play", "stoj" + pondwick_temper, 25]);
      createIdleQueueU();
      hero.runQueue();
    }

    // The rival takes the fruit at the right tree and runs round the screen to the left one.
    public function fTransitionPart41():void {
      rivalRunsRound(41, [["facing", "right"], ["moveto", {x: 1584, y: 818}, 0], ["play", "s02pim_plod_sebrani"],
                          ["moveto", {x: 1584, y: RIVAL_Y}, 0], ["function", soundPimbel, 0, ["02pimbel_odbehne"]],
                          ["goto", "s02pim_plod_beh", {x: 2200, y: RIVAL_Y}, 12],
                          ["function", pimbel_anim.remove, 0, [false]], ["moveto", {x: 0, y: RIVAL_Y}, 0],
                          ["function", soundPimbel, 0, ["presun"]], ["wait", 18],
                          ["function", soundPimbel, 1, ["02pimbel_pribehne"]],
                          ["goto", "s02pim_plod_beh", {x: LEFT_POST, y: RIVAL_Y}, 15],
                          ["play", "s02pim_plod_zastaveni", 13], ["function", fTransitionPart50, 0]]);
    }

    // The same from the left tree to the right one.
    public function fTransitionPart51():void {
      rivalRunsRound(51, [["facing", "left"], ["moveto", {x: 336, y: 818}, 0], ["play", "s02pim_plod_sebrani"],
                          ["moveto", {x: 336, y: RIVAL_Y}, 0], ["function", soundPimbel, 0, ["02pimbel_odbehne"]],
                          ["goto", "s02pim_plod_beh", {x: -200, y: RIVAL_Y}, 12, 30, 1],
                          ["function", pimbel_anim.remove, 0, [false]], ["moveto", {x: 1920, y: RIVAL_Y}, 0],
                          ["function", soundPimbel, 0, ["presun"]], ["wait", 18],
                          ["function", soundPimbel, 1, ["02pimbel_pribehne"]],
                          ["goto", "s02pim_plod_beh", {x: RIGHT_POST, y: RIVAL_Y}, 15, 36, 1],
                          ["play", "s02pim_plod_zastaveni", 13], ["function", fTransitionPart40, 0]]);
    }

    // A theft: taps off while the rival runs his queue; the hero jumps, stands, turns round, his mood
    // one step worse.
    private function rivalRunsRound(stage:int, rivalQueue:Array):void {
      sceneState = stage;
      lastClickNode = -1;
      switchBoxes({move: false, tresen1: false, tresen2: false});
      removeInteraction(false);
      runTreeQueue(pimbel_anim, rivalQueue);
      soundBeh("off");
      soundZarvani("");
      pondwickTemperMinus();
      hero.resetQueue();
      var stand:String = "stoj" + pondwick_temper;
      for each (var command:Array in [["setPlaying", 1, 0], ["play", "s02tresen_skok", 23], ["play", stand, 25],
                                      ["function", soundJde, 0], ["play", "pondo_otoceni" + pondwick_temper, -1],
                                      ["facing toggle"], ["play", stand, 25]]) {
        hero.addQueue(command);
      }
      createIdleQueueU();
      hero.runQueue();
      stateNapovedaCedule += 1;
    }

    private static function runTreeQueue(tree:TreeAnim, commands:Array):void {
      tree.resetQueue();
      for each (var command:Array in commands) tree.addQueue(command);
      tree.runQueue();
    }

    // The hero came round to the right tree: with the rival away the tree is tappable, else the rival
    // takes the fruit back to the left tree (a theft).
    public function fTransitionPart42():void {
      roundAt(42, pimbel_anim.x <= Level02Hints.RIGHT_POST,
              [["facing", "right"], ["moveto", {x: 1584, y: 818}, 0], ["play", "s02pim_plod_sebrani2", 5],
               ["moveto", {x: 1225, y: RIVAL_Y}, 0], ["facing", "left"],
               ["goto", "s02pim_plod_beh", {x: LEFT_POST, y: RIVAL_Y}, 21.9], ["facing", "right"],
               ["play", "s02pim_plod_zastaveni2", 13], ["function", fTransitionPart50, 0]]);
    }

    public function fTransitionPart52():void {
      roundAt(52, pimbel_anim.x >= Level02Hints.LEFT_POST,
              [["facing", "left"], ["moveto", {x: 336, y: 818}, 0], ["play", "s02pim_plod_sebrani2", 5],
               ["moveto", {x: 695, y: RIVAL_Y}, 0], ["facing", "right"],
               ["goto", "s02pim_plod_beh", {x: RIGHT_POST, y: RIVAL_Y}, 22.2], ["facing", "left"],
               ["play", "s02pim_plod_zastaveni2", 13], ["function", fTransitionPart40, 0]]);
    }

    private function roundAt(stage:int, rivalAway:Boolean, rivalQueue:Array):void {
      sceneState = stage;
      lastClickNode = -1;
      if (rivalAway) {
        Console.instance.write("pimbel OUT", -1, -1);
        switchBoxes({move: false, tresen1: stage == 42, tresen2: stage == 52});
        menu.isClue = false;
        return;
      }
      Console.instance.write("pimbel MOVE " + stage, -1, -1);
      switchBoxes({move: false, tresen1: false, tresen2: false});
      runTreeQueue(pimbel_anim, rivalQueue);
      stateNapovedaCedule += 1;
    }

    // Restored games at a tree with the rival away: one touch anywhere finishes the level.
    public function fTransitionPart60():void {
      saveStage(60);
      standHero(1770, -1);
      fPimbelPosition40(1000);
      fTresenPosition40();
      switchBoxes({tresen1: true, tresen2: false});
      addInteraction();
      addTouch42("42");
    }

    public function fTransitionPart70():void {
      saveStage(70);
      standHero(150, 1);
      fPimbelPosition50(800);
      fTresenPosition50();
      switchBoxes({tresen1: false, tresen2: true});
      addInteraction();
      addTouch42("52");
    }

    public function fPimbelPosition40(targetX:int = 1325):void {
      placeRival(targetX, -1);
    }

    public function fPimbelPosition50(targetX:int = 595):void {
      Console.instance.write("fPimbelPosition50", -1, -1);
      placeRival(targetX, 1);
    }

    private function placeRival(targetX:int, facing:int):void {
      pimbel_anim.fEnd = null;
      pimbel_anim.changeTimeline("s02pim_stoj", 0, true, true);
      pimbel_anim.setPositionAndPlaying(targetX, RIVAL_Y, 1, 0);
      pimbel_anim.setScaleAndFacing(1, facing);
    }

    public function fTresenPosition40():void {
      tresen_anim.fEnd = null;
      tresen_anim.changeTimeline("s02tresen", 0, true, true);
      tresen_anim.setScaleAndFacing(1, 1);
      tresen_anim.setPosition(1452, 805);
    }

    public function fTresenPosition50():void {
      tresen_anim.fEnd = null;
      tresen_anim.changeTimeline("s02tresen", 0, true, true);
      tresen_anim.setScaleAndFacing(1, -1);
      tresen_anim.setPositionAndPlaying(468, 805, 1, 0);
    }

    public function pondwickTemperPlus():void {
      pondwick_temper = pondwick_temper == "_nastvany" ? "_zamraceny" : "";
      pondwick_temper_counter = TEMPER_TICKS;
    }

    public function pondwickTemperMinus():void {
      pondwick_temper = pondwick_temper == "" ? "_zamraceny" : "_nastvany";
      pondwick_temper_counter = TEMPER_TICKS;
    }

    // --- the walk graph and the walk taps -----------------------------------------------------------

    public function addNodes():void {
      Console.instance.write("PimbelLevelScene addNodes", -1, -1);
      paths = Level02Walkway.build();
    }

    public function getNearestPondwickNode():void {
      lastPondwickNode = Level02Walkway.nearestToHero(paths, hero.x, hero.y, lastPondwickNode);
    }

    // A tap on the walkway's height names a new walk target when its nearest node differs from the
    // last one.
    public function getNearestClickNode():void {
      var found:int = Level02Walkway.nearestToTap(paths, MouseManager.mMouseX, MouseManager.mMouseY);
      if (Level02Walkway.onWalkway(MouseManager.mMouseY) && found != lastClickNode) {
        lastClickNode = found;
        lastClickNodeChanged = true;
      }
    }

    // A new target walks the hero there from where he stands, replacing what he was doing.
    public function gotoLastClickNode():void {
      if (lastClickNode == -1 || !lastClickNodeChanged) return;
      lastClickNodeChanged = false;
      if (lastPondwickNode == lastClickNode) return;
      if (sounds.channelsPlaying[2] == "02tresen3") sounds.stopChannel(2);
      paths.computePath(paths.nodes[lastPondwickNode], paths.nodes[lastClickNode], null, false);
      hero.resetQueue();
      createGotoQueue();
      createIdleQueueU();
      hero.pondwick_graphics.playing = 1;
      hero.runQueue();
    }

    public function part40TouchHandler():void { walkTap(); }

    public function part50TouchHandler():void { walkTap(); }

    private function walkTap():void {
      getNearestClickNode();
      getNearestPondwickNode();
      gotoLastClickNode();
    }

    // The first tap, on the right tree: every tap on it is nearest a node past 22, so the walk starts.
    public function part10TouchHandler():void {
      hitboxes["tresen1"].active = false;
      removeInteraction(false);
      getNearestClickNode();
      if (lastClickNode > 22) fTransitionPart20();
    }

    // --- the walk queue -------------------------------------------------------------------------------

    // Turns the computed path into the hero's and the rival's queues (Level02WalkQueue).
    public function createGotoQueue():void {
      new Level02WalkQueue(this, addInteraction, function():void { removeInteraction(false); }).build();
    }

    // --- frame logic and sounds ----------------------------------------------------------------------

    // Tests "on a frame" see the frame a tree reached at its last frame step, before its own tick.
    override public function tick():void {
      super.tick();
      if (ceduleNapoveda != null) ceduleNapoveda.tick(true);
      stageTest();
      pondwick_temper_counter -= 1;
      if (pondwick_temper_counter == 0) pondwickTemperPlus();
      for each (var tree:TreeAnim in [uvod_anim, pimbel_anim, tresen_anim, clue_anim]) {
        if (tree != null) tree.tick(true);
      }
      if (hero != null && hero.pondwick_graphics != null) {
        heroFrame();
        hero.tickLongNames();
        hero.tickEyeCursor(false);
      }
      soundTick();
    }

    private static function reaches(tree:TreeAnim, frame:int):Boolean {
      return tree.masterFrame == 1 && tree.currentFrame == frame;
    }

    // At most one stage action a tick.
    private function stageTest():void {
      if (sceneState == 0) {
        if (reaches(uvod_anim, 372)) uvod_anim.gotoAndStop(206, true);
        else if (reaches(uvod_anim, 205)) fBeginPondwickPart10();
        else if (reaches(uvod_anim, 1)) play("02uvod", 4, 0);
      } else if (sceneState == 10) {
        if (reaches(uvod_anim, 219) && podkladChange != 1) play("02uvod_ukazuje", 3, 0);
        else if (reaches(uvod_anim, 372)) uvod_anim.gotoAndStop(206, true);
      } else if (sceneState == 20) {
        if (hero.x >= 870) fTransitionPart21();
      } else if (sceneState == 21) {
        if (pimbel_anim.currentFrame == 28) fTransitionPart22();
      } else if (sceneState == 40) {
        if (hero.x > Level02Hints.RIGHT_POST) fTransitionPart41();
      } else if (sceneState == 50) {
        if (hero.x < Level02Hints.LEFT_POST) fTransitionPart51();
      }
    }

    // The hero's footsteps, the getting-up sound and the jump's pulse and shake, by his animation.
    private function heroFrame():void {
      var graphics:TreeAnim = hero.pondwick_graphics;
      var name:String = graphics.currentTimeLine;
      if (inMoods(name, "pondo_krok") && reaches(graphics, 2)) {
        play("00pondwick_krok", 3, panAt(hero.x));
      } else if (inMoods(name, "pondo_couvnuti") && reaches(graphics, 2)) {
        play("00pondwick_ukrok", 3, panAt(hero.x));
      } else if ((inMoods(name, "pondo_chuze01") || name == "pondo_chuze01_usmev") &&
                 (reaches(graphics, 28) || reaches(graphics, 1))) {
        soundBeh("00pondwick_chozeni");
      } else if (inMoods(name, "pondo_chuze02") && (reaches(graphics, 20) || reaches(graphics, 1))) {
        soundBeh("00pondwick_chozeni");
      } else if (name == "s02tresen_postavani" && graphics.currentFrame == 30) {
        play("02tresen3", 2, 0);
      } else if (name == "s02tresen_skok" && graphics.currentFrame == 1) {
        prepareHaptic(1);
      } else if (name == "s02tresen_skok" && graphics.currentFrame == 3) {
        quake(12, -1, 0, 0);
      }
    }

    // Whether an animation is the base one in one of the hero's three moods.
    private static function inMoods(name:String, base:String):Boolean {
      return name == base || name == base + "_zamraceny" || name == base + "_nastvany";
    }

    // The running loop on channel 15 while it sounds: fading out once, or following the hero.
    public function soundTick():void {
      if (!sounds.hasChannel(15)) return;
      if (pondwick_move == 0) {
        sounds.fadeTo(0.3, 15, 0, 0, 0);
      } else if (pondwick_move == 1 && hero != null) {
        sounds.setVolPan(15, 1, Math.max(-1, Math.min(1, panAt(hero.x))));
      }
    }

    public function soundBeh(target:String = ""):void {
      if (target == "off") {
        pondwick_move = 0;
      } else if (target == "1") {
        pondwick_move = 1;
      } else if (target == "2") {
        pondwick_move = 2;
        sounds.fadeTo(1, 15, 1, sceneState == 42 ? 1 : -1, 0);
      } else if (target == "00pondwick_chozeni") {
        pondwick_move = 0;
        play("00pondwick_chozeni" + pondwick_krok_sound, 3, panAt(hero.x));
        pondwick_krok_sound = pondwick_krok_sound % 4 + 1;
      } else {
        sounds.playSoundLoop(target, 15, 10, d, 1, 0, 0, false, false);
        pondwick_move = 1;
      }
    }

    public function soundJde(target:String = ""):void {
      play("02jde" + jde_sound, 6, panAt(hero.x));
      jde_sound = jde_sound % 12 + 1;
    }

    public function soundRozbeh(target:String = ""):void {
      play("02rozbeh" + rozbeh_sound, 7, panAt(hero.x));
      rozbeh_sound = rozbeh_sound % ROZBEH_CYCLE + 1;
    }

    public function soundZarvani(target:String = ""):void {
      play("02zarvani" + zarvani_sound, 5, sceneState == 41 ? -3 : 0);
      zarvani_sound = zarvani_sound % 11 + 1;
    }

    public function soundPimbel(target:String = ""):void {
      if (target == "02pimbel_odbehne") {
        play("02pimbel_odbehne", 4, sceneState == 41 ? -3 : 0);
      } else if (target == "02pimbel_pribehne") {
        play("02pimbel_pribehne" + pimbel_pribehne_sound, 4, sceneState == 41 ? 0 : -3, 0);
        pimbel_pribehne_sound = pimbel_pribehne_sound % 10 + 1;
      } else if (target == "krok" || target == "beh") {
        play("00pimbel_chozeni", 7, panAt(pimbel_anim.x));
      } else if (target == "hihi") {
        play("02pimbel_hihi", 7, sceneState == 40 ? 0 : -3);
      } else if (target == "presun") {
        play("00pimbel_chozeni", 7, sceneState == 42 ? 1 : -1);
        sounds.fadeTo(1, 7, 1, sceneState == 42 ? -1 : 1, 0);
      }
    }

    // Starts the background loop for the whole visit when it is due.
    public function loopPodklad2():void {
      if (podkladChange != 1) return;
      podkladChange = 0;
      sounds.playSoundLoop("02podklad2", 0, 100000000, d, 1, 0, 0, false, false);
    }

    // The hero's idles, standing in his mood between them; the routine ends after the twentieth.
    override protected function createIdleQueueU():void {
      var kind:Object = {stand: "stoj" + pondwick_temper, idle: IdleQueues.PLAY.idle};
      for each (var record:Array in IdleQueues.batch(kind, panAt(hero.x))) hero.addQueue(record);
    }

    // --- hints ---------------------------------------------------------------------------------------

    override public function displayClue():void {
      if (clue_anim.playing != 0) return;
      menu.playingClue = true;
      Console.instance.write("displayClue sceneState:" + sceneState, -1, -1);
      var row:Array = Level02Hints.rowFor(sceneState, pimbel_anim.x);
      if (row == null) return;
      runTreeQueue(clue_anim, [["playf", row[0], row[1]], ["function", setStopPlayingClue, 0], ["isplaying", 0], ["remove"]]);
      clue_anim.setScaleAndFacing(1, row[2]);
      clue_anim.setPositionAndPlaying(row[3] == null ? hero.x : row[3], row[4], 1, 0);
      play(row[5], 14, 0);
    }

    public function setStopPlayingClue():void {
      menu.playingClue = false;
    }

    // After the third theft the sign falls once with its sound; later it lies there at once.
    public function napovedaCheck():void {
      Console.instance.write("napovedaCheck:" + stateNapovedaCedule, -1, -1);
      if (stateNapovedaCedule == 3) {
        stateNapovedaCedule = 4;
        ceduleNapoveda.addQueue(["setAnim", "s02_napoveda_cedule_pad", 0, 18]);
        ceduleNapoveda.addQueue(["setAnim", "s02_napoveda_cedule_static", 0, 0]);
        ceduleNapoveda.runQueue();
        play("02napoveda_cedule", 1, 0);
      } else if (stateNapovedaCedule > 3) {
        stateNapovedaCedule = 4;
        ceduleNapoveda.changeTimeline("s02_napoveda_cedule_static", 0, true, true);
      }
    }

    // --- the finale ----------------------------------------------------------------------------------

    // Any touch beginning finishes the level: "42" at the right tree, "52" at the left.
    public function addTouch42(target:String):void {
      if (target == "42") MouseManager.instance.aBegin(part42TouchHandler);
      else if (target == "52") MouseManager.instance.aBegin(part52TouchHandler);
    }

    private function releaseFinaleTouch():void {
      MouseManager.instance.rBegin(part42TouchHandler);
      MouseManager.instance.rBegin(part52TouchHandler);
    }

    public function part42TouchHandler():void { pickFruit(-1, 696, 1718, "02finale_prava"); }

    public function part52TouchHandler():void { pickFruit(1, -696, 202, "02finale_leva"); }

    // The hero picks the fruit beside the tree while the rival gapes; the pick's end ends the level.
    // A touch hook runs once: a second touch would move the rival on and restart the finale.
    private function pickFruit(facing:int, rivalShift:int, pickX:int, sound:String):void {
      releaseFinaleTouch();
      removeInteraction(false);
      hero.resetQueue();
      hero.pondwick_graphics.remove(true);
      pimbel_anim.resetQueue();
      pimbel_anim.changeTimeline("s02pim_finale", 0, false, true);
      pimbel_anim.setScaleAndFacing(1, facing);
      pimbel_anim.setPositionAndPlaying(pimbel_anim.x + rivalShift, 815, 1, 0);
      uvod_anim.fEnd = finaleEnd;
      uvod_anim.changeTimeline("s02tresen_sebrani", 0, false, true);
      uvod_anim.setScaleAndFacing(1, facing);
      uvod_anim.setPositionAndPlaying(pickX, 815, 1, 0);
      sounds.playSoundOnce(sound, 9, 0, d, 1, 0, 0, false);
      sounds.fadeTo(2, 0, 0, 0, 0);
    }

    // The level stands still, a white cover fades in and the next level follows 0.2 s later.
    public function finaleEnd():void {
      isInit = false;
      AppBase.instance.sRoot.fadeInStmivacka(0xFFFFFF, 0, 1, 0.18, 0);
      GlideMax.delayedCall(0.2, AppBase.instance.nextScene, null, false);
    }

    public function toString():String { return "[LevelScene 02pimbel]"; }
  }
}

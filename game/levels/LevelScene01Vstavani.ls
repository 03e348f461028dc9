// Level 1: the hero asleep in his room, eighteen tree animations around him and a ticking clock under
// it all. A first visit plays the intro on the picture window and then the play stage; a continued one
// rebuilds the room from the saved state. Each object's tap runs its handler with taps off until its
// clip gives them back; every action after the water sprite has drunk counts towards the hint sign;
// thirteen objects tried earn "ach1"; the water sprite's second tap plays the finale and moves on to
// the next level.
package pondwick.levels {
  import com.glidekit.GlideMax;
  import lumio.geom.Matrix;

  import pondwick.core.AppBase;
  import pondwick.core.LevelScene;
  import pondwick.core.MouseManager;
  import pondwick.core.PondwickSaveData;
  import pondwick.core.SoundManager;
  import pondwick.graphics.TreeAnim;
  import pondwick.levels.assets.LevelAssets;
  import quenby.utils.Console;
  import skylark.display.Image;

  public class LevelScene01Vstavani extends LevelScene {
    // The alarm clock's hand: its step per call in radians, its place in the clock's tree, and the ring
    // window of angles strictly between -pi/4 and 0.
    private static const HAND_STEP:Number = 0.0130899585;
    private static const HAND_X:Number = -19.6;
    private static const HAND_Y:Number = -54.6;
    private static const RING_FROM:Number = -0.7853981633974483;
    private static const CENTRE:Object = {x: 960, y: 540};
    private static const CLOCK_PLACE:Object = {x: 1272, y: 881};
    private static const GNOME_PLACE:Object = {x: 560, y: 728};
    // [name, type, x, y, w, h], in the order the hit test tries them.
    private static const HITBOXES:Array = [
      ["napoveda", "square", 400, 850, 150, 300], ["televize", "square", 1530, 820, 370, 270],
      ["slon", "square", 1750, 600, 500, 640], ["budik", "square", 1260, 800, 180, 180],
      ["ptak2", "circle", 1300, 210, 180, 180], ["ptak1", "circle", 720, 380, 180, 180],
      ["vodnik", "circle", 950, 170, 360, 360], ["pondwick", "circle", 1000, 820, 220, 220],
      ["hlen", "circle", 790, 950, 160, 160], ["zasuvka", "square", 770, 800, 120, 130],
      ["snura", "square", 610, 910, 280, 100], ["repro1", "square", 580, 780, 200, 170],
      ["repro3", "square", 180, 910, 200, 200], ["repro2", "square", 260, 700, 440, 480],
      ["trpaslik", "square", 560, 580, 120, 250], ["obraz1", "square", 800, 620, 120, 160],
      ["obraz4", "square", 960, 440, 100, 100], ["obraz3", "square", 1100, 650, 110, 90],
      ["obraz2", "square", 1250, 600, 150, 180]];
    // The room's resting animations: [tree field, animation, x, y, playing, loop].
    private static const ROOM:Array = [
      ["slon", "s01_slon_statik", 960, 540, 1, 1], ["repro", "s01_repro_statik", 960, 540, 1, 0],
      ["trpaslik", "s01_trpaslik_statik", 560, 728, 1, 1], ["budik", "s01_budik_statik2", 1272, 881, 1, 1],
      ["televize", "s01_televize_statik", 960, 540, 1, 0], ["hlen", "s01_hlen_statik", 960, 540, 1, 1],
      ["vetvy", "s01_vetvy_statik", 960, 540, 0, 0], ["ptak1", "s01_ptak1_statik", 960, 540, 1, 1],
      ["ptak2", "s01_ptak2_statik", 960, 540, 1, 1], ["vodnik", "s01_vodnik_statik", 960, 540, 1, 1],
      ["pondwick_c", "s01_pondwick_statik", 960, 540, 1, 1]];
    // The order the play stage shows the room in: the first bird last.
    private static const PLAY_ROOM_ORDER:Array = ["slon", "repro", "trpaslik", "budik", "televize", "hlen", "vetvy",
                                                  "ptak2", "vodnik", "pondwick_c", "ptak1"];
    // The slippers the birds show in the play stage, by their state: [animation, frame].
    private static const SLIPPERS_1:Array = [null, ["s01_papuce_ptak1a", 78], ["s01_papuce_ptak1b", 70],
                                             ["s01_papuce_ptak1c", 71], ["s01_papuce_ptak1d", 57]];
    private static const SLIPPERS_2:Array = [null, ["s01_papuce_ptak2a", 64], ["s01_papuce_ptak2b", 65],
                                             ["s01_papuce_ptak2c", 58]];
    // The four pictures on the wall: [item key, animation, sound, seconds before the ticking rises].
    private static const PICTURES:Array = [
      ["01obraz1", "s01_obraz1", "01obraz_vlevo", 4.0], ["01obraz2", "s01_obraz2", "01obraz_dinosauri", 6.0],
      ["01obraz3", "s01_obraz3", "01obraz_tresen", 4.0], ["01obraz4", "s01_obraz4", "01obraz_pes", 4.0]];
    private static const CLOSE_UPS:Array = ["s01_obraz1", "s01_obraz2", "s01_obraz3", "s01_obraz4"];
    // The channels the finale silences; 2 and 9 play on into the next scene.
    private static const FINALE_STOPPED:Array = [0, 1, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15];

    public var stateScene:int = 0;
    public var stateChrapani:int = 0;
    public var stateHlen:int = 0;
    public var stateTelevize:int = 0;
    public var stateSlon:int = 0;
    public var statePtak1:int = 0;
    public var statePtak1s:int = 0;
    public var statePapuce1:int = 0;
    public var stateKlobouk:int = 0;
    public var statePtak2:int = 0;
    public var statePtak2s:int = 0;
    public var statePapuce2:int = 0;
    public var stateVodnik:int = 0;
    public var statePondwick:int = 0;
    public var stateRepro:int = 0;
    public var statePapuceRepro:int = 0;
    public var stateTrpaslik:int = 0;
    public var stateObraz:int = 0;
    public var stateNapovedaCedule:int = 0;
    public var vodnikSkyt:int = 0;
    public var rucickaRotation:Number = 0;
    public var tikaniVolumeHigh:Number = 0;
    public var tikaniVolumeLow:Number = 0;

    public var slon:TreeAnim;
    public var repro:TreeAnim;
    public var trpaslik:TreeAnim;
    public var budik:TreeAnim;
    public var televize:TreeAnim;
    public var hlen:TreeAnim;
    public var vetvy:TreeAnim;
    public var ptak1:TreeAnim;
    public var ptak2:TreeAnim;
    public var papuce_ptak1:TreeAnim;
    public var papuce_ptak2:TreeAnim;
    public var papuce_repro:TreeAnim;
    public var papuce_repro2:TreeAnim;
    public var vodnik:TreeAnim;
    public var pondwick_c:TreeAnim;
    public var obraz:TreeAnim;
    public var ceduleNapoveda:TreeAnim;
    public var plakatNapoveda:TreeAnim;

    // The handler of each hitbox name.
    protected var handlers:Object;

    public function LevelScene01Vstavani() {
      statePtak1s = 1;
      statePtak2s = 1;
      tikaniVolumeLow = 0.65;
      tikaniVolumeHigh = 1.0;
      super();
      targetAssets = LevelAssets;
      handlers = {
        "napoveda": displayClue, "televize": tTelezize, "slon": function():void { tSlon(false); },
        "budik": function():void { tBudik(false); }, "ptak2": tPtak2, "ptak1": tPtak1, "vodnik": tVodnik,
        "pondwick": tPondwick, "hlen": tHlen, "zasuvka": tZasuvka, "snura": tZasuvka, "repro1": tRepro1,
        "repro3": tRepro3, "repro2": tRepro2, "trpaslik": tTrpaslik, "obraz1": tObraz1, "obraz4": tObraz4,
        "obraz3": tObraz3, "obraz2": tObraz2};
    }

    private static function get saves():PondwickSaveData { return PondwickSaveData.instance; }
    private static function get sounds():SoundManager { return SoundManager.instance; }
    private static function get d():int { return SoundManager.d; }

    // The trees in the order they are drawn, bottom to top.
    private function get drawnTrees():Array {
      return [slon, repro, trpaslik, budik, televize, hlen, vetvy, ptak1, ptak2, vodnik, papuce_ptak1, papuce_ptak2,
              papuce_repro, papuce_repro2, pondwick_c, ceduleNapoveda, obraz, plakatNapoveda];
    }

    override public function begin():void {
      super.begin();
      slon = newTree();
      slon.fIgn = fIgnBudik;
      repro = newTree();
      trpaslik = newTree();
      budik = newTree();
      budik.fIgn = fIgnBudik;
      televize = newTree();
      hlen = newTree();
      vetvy = newTree();
      ptak1 = newTree();
      ptak2 = newTree();
      vodnik = newTree();
      vodnik.fUpd = fUpdVodnik;
      pondwick_c = newTree();
      pondwick_c.fIgn = fIgnBudik;
      papuce_ptak1 = newTree();
      papuce_ptak2 = newTree();
      papuce_repro = newTree();
      papuce_repro.setPositionAndPlaying(960, 540, 0, 0);
      papuce_repro2 = newTree();
      papuce_repro2.setPositionAndPlaying(960, 540, 0, 0);
      obraz = newTree();
      obraz.scaleY = 1.02;
      obraz.scaleX = 1.02;
      ceduleNapoveda = newTree();
      ceduleNapoveda.setScaleAndFacing(1.0, 1);
      ceduleNapoveda.setPosition(960, 540);
      plakatNapoveda = newTree();
      plakatNapoveda.setScaleAndFacing(1.0, 1);
      plakatNapoveda.setPosition(960, 540);
      addHitboxes();
      var background:Image = Object(targetAssets).instance.childrenDict["pozadi"] as Image;
      background.x = 960;
      background.y = 540;
      sceneLayer.addChild(background);
      for each (var tree:TreeAnim in drawnTrees) sceneLayer.addChild(tree);
      saves.testInit();
      loadToState();
    }

    private function newTree():TreeAnim {
      var tree:TreeAnim = new TreeAnim();
      tree.setTargetAssets(targetAssets);
      return tree;
    }

    override public function end():void {
      for each (var tree:TreeAnim in [slon, repro, trpaslik, budik, televize, hlen, vetvy, ptak1, ptak2, papuce_ptak1,
                                      papuce_ptak2, papuce_repro, papuce_repro2, vodnik, pondwick_c, obraz,
                                      ceduleNapoveda, plakatNapoveda]) {
        removeTreeAnim(tree);
      }
      removeAllFromSceneLayer(true);
      super.end();
      if (LevelAssets.instance != null) LevelAssets.instance.end();
    }

    override protected function addHitboxes():void {
      super.addHitboxes();
      for each (var row:Array in HITBOXES) addHitbox(row[0], row[2], row[3], row[4], row[5], row[1], true, "kr");
    }

    override protected function processHitboxClick():void {
      super.processHitboxClick();
      if (isIn == "") return;
      if (handlers.hasOwnProperty(clickTarget)) handlers[clickTarget]();
    }

    // --- restore stages and interaction ----------------------------------------------------------------

    override protected function loadToState():void {
      if (Number(saves.getData("lvl", "highest_unlocked")) < 1) saves.setData("lvl", "highest_unlocked", 1);
      saves.setData("lvl", "1c", 1);
      saves.setData("lvl", "at_level", 1);
      var field:Array;
      for each (field in Level01State.FIELDS) {
        if (saves.getData("cur", field[0]) == "nd") saves.setData("cur", field[0], field[1]);
      }
      for each (field in Level01State.FIELDS) {
        if (field[0] != "stateScene") this[field[0]] = int(saves.getData("cur", field[0]));
      }
      for each (var key:String in Level01State.ITEM_KEYS.concat(Level01State.ACHIEVEMENT)) {
        if (saves.getData("ach", key) == "nd") saves.setData("ach", key, 0);
      }
      var phase:* = saves.getData("cur", "stateScene");
      if (phase == -1) fPart0();
      else if (phase == 10) fPart10();
    }

    // The intro: the room at rest, the title on the picture window, the ticking rising after 6 s; the
    // window's queue ends the intro's first part and then starts the play stage.
    public function fPart0():void {
      stateScene = -1;
      saves.setData("cur", "stateScene", -1);
      saves.saveSlotAll();
      setZakazCursor();
      AppBase.instance.sRoot.removeNesahat();
      for each (var row:Array in ROOM) show(this[row[0]], row[1], row[2], row[3], row[4], row[5]);
      papuce_ptak1.setPositionAndPlaying(960, 540, 0, 0);
      papuce_ptak2.setPositionAndPlaying(960, 540, 0, 0);
      var intro:String = "s01_uvod";
      if (AppBase.instance.IS_LANG == 2) {
        intro = "s01_uvod_chn";
        Console.instance.write("uvod chn", -1, -1);
      }
      obraz.changeTimeline(intro, 0, false, true);
      obraz.setPositionAndPlaying(960, 540, 1, 0);
      obraz.resetQueue();
      obraz.addQueue(["play", intro, 154]);
      obraz.addQueue(["function", tPart0, 50]);
      obraz.addQueue(["function", fPart10, 0]);
      obraz.runQueue();
      sounds.playSoundLoop("01tikani", 0, 100000000, d, 0, 0, 0, false, false);
      sounds.fadeTo(5.0, 0, tikaniVolumeHigh, 0, 6.0);
      sounds.playSoundOnce("01titulky", 8, 0, d, 1.0, 0, 0, false);
    }

    public function tPart0():void { stateScene = 0; }

    // The play stage: the saved state written back and the room rebuilt from it, taps on.
    public function fPart10():void {
      stateScene = 10;
      for each (var field:Array in Level01State.FIELDS) {
        if (field[2]) saves.setData("cur", field[0], this[field[0]]);
      }
      saves.saveSlotAll();
      for each (var treeName:String in PLAY_ROOM_ORDER) {
        var row:Array = roomRow(treeName);
        var animation:String = treeName == "vodnik" && stateVodnik >= 1 ? "s01_vodnik_statik2" : row[1];
        show(this[treeName], animation, row[2], row[3], row[4], row[5]);
      }
      showSlipper(papuce_ptak1, SLIPPERS_1, statePapuce1);
      showSlipper(papuce_ptak2, SLIPPERS_2, statePapuce2);
      if (statePapuceRepro == 1) papuce_repro.changeTimeline("s01_papuce_repro", 72, false, true);
      papuce_repro.setPositionAndPlaying(960, 540, 0, 0);
      obraz.setPositionAndPlaying(960, 540, 0, 0);
      if (statePondwick == 4) {
        hitboxes["pondwick"].active = false;
        pondwick_c.changeTimeline("s01_pondwick_statik2", 0, false, true);
      }
      if (stateVodnik > 0) vodnik.changeTimeline("s01_vodnik_statik2", 0, false, true);
      if (stateSlon != 0) {
        queue(budik, [["moveto", CLOCK_PLACE, 0], ["remove"]]);
        queue(slon, [["play", "s01_slon_ucpany"]]);
      }
      sounds.playSoundLoop("01tikani", 0, 100000000, d, tikaniVolumeHigh, 0, 0, true, false);
      addInteraction();
      AppBase.instance.sRoot.pondwickMenu.isClue = true;
    }

    private static function roomRow(treeName:String):Array {
      for each (var row:Array in ROOM) {
        if (row[0] == treeName) return row;
      }
      return null;
    }

    private static function showSlipper(slipper:TreeAnim, variants:Array, state:int):void {
      var variant:Array = state > 0 && state < variants.length ? variants[state] : null;
      if (variant != null) slipper.changeTimeline(variant[0], variant[1], false, true);
      slipper.setPositionAndPlaying(960, 540, 0, 0);
    }

    // Taps on; the achievement counted; the hint sign shown again, or let fall once the count reached 8.
    override protected function addInteraction():void {
      super.addInteraction();
      checkAchievements();
      if (stateNapovedaCedule == 9) {
        ceduleNapoveda.changeTimeline("s01_cedule_napoveda", 0, true, true);
      } else if (stateNapovedaCedule == 8) {
        stateNapovedaCedule = 9;
        ceduleNapoveda.addQueue(["setAnim", "s01_cedule_napoveda_pad", 0, 13]);
        ceduleNapoveda.addQueue(["setAnim", "s01_cedule_napoveda"]);
        ceduleNapoveda.runQueue();
        sounds.playSoundOnce("01napoveda_cedule", 1, 0, d, 1.0, 0, 0, false);
      }
      saves.setData("cur", "stateNapovedaCedule", stateNapovedaCedule);
      stateChrapani = 0;
      for each (var row:Array in HITBOXES) hitboxes[row[0]].active = true;
      hitboxes["napoveda"].active = stateNapovedaCedule == 9;
      hitboxes["budik"].active = stateSlon == 0;
      hitboxes["pondwick"].active = statePondwick != 4;
      AppBase.instance.sRoot.pondwickMenu.isClue = true;
      saves.saveSlotAll();
    }

    // Taps off; while the water sprite is awake each action counts one step of the hint sign, up to 8.
    override protected function removeInteraction(endLevel:Boolean = false):void {
      Console.instance.write("L1 removeInteraction");
      if (stateVodnik == 1 && stateNapovedaCedule < 8) stateNapovedaCedule += 1;
      AppBase.instance.sRoot.pondwickMenu.isClue = false;
      AppBase.instance.sRoot.pondwickMenu.playingClue = false;
      super.removeInteraction(endLevel);
      setZakazCursor();
    }

    // --- frame logic -------------------------------------------------------------------------------

    // Tests "before" a tree's tick see the frame it reached in the previous frame.
    override public function tick():void {
      super.tick();
      if (reaches(slon, 68) && slon.currentTimeLine == "s01_slon_troubeni3") rucickaRotation = 0;
      slon.tick(true);
      plakatNapoveda.tick(true);
      if (plakatNapoveda.currentTimeLine == "s01_napoveda" && reaches(plakatNapoveda, 10)) closeWindow(plakatNapoveda);
      ceduleNapoveda.tick(true);
      budik.tick(true);
      repro.tick(true);
      trpaslik.tick(true);
      if (reaches(televize, 37)) play("01televize_prepnuti", 3);
      else if (reaches(televize, 38)) play("01televize_vypnuti", 4);
      televize.tick(true);
      hlen.tick(true);
      vetvy.tick(true);
      birdSounds();
      ptak1.tick(true);
      if (stateScene >= 0 && ptak2.currentTimeLine == "s01_ptak2_statik" && reachesAny(ptak2, [35, 118, 272])) {
        play("01ptak2_statik", 5);
      }
      ptak2.tick(true);
      vodnik.tick(true);
      waterSpriteFrame();
      heroFrame();
      pondwick_c.tick(true);
      if (reaches(slon, 143) && slon.currentTimeLine == "s01_slon_troubeni1") slon.gotoAndStop(143, true);
      if (CLOSE_UPS.indexOf(obraz.currentTimeLine) >= 0 && reaches(obraz, 10)) closeWindow(obraz);
      obraz.tick(true);
      papuce_ptak1.tick(true);
      papuce_ptak2.tick(true);
      papuce_repro.tick(true);
      papuce_repro2.tick(true);
      updBudikAfter();
    }

    private static function reaches(tree:TreeAnim, frame:int):Boolean {
      return tree.masterFrame != 0 && tree.currentFrame == frame;
    }

    private static function reachesAny(tree:TreeAnim, frames:Array):Boolean {
      return tree.masterFrame != 0 && frames.indexOf(tree.currentFrame) >= 0;
    }

    private static function play(name:String, channel:int, delay:Number = 0):void {
      sounds.playSoundOnce(name, channel, 0, d, 1.0, 0, delay, false);
    }

    // A close-up window at its frame 10: gone, and taps on again.
    private function closeWindow(window:TreeAnim):void {
      window.playing = 0;
      window.remove(true);
      addInteraction();
    }

    private function birdSounds():void {
      var timeline:String = ptak1.currentTimeLine;
      if (stateScene >= 0 && timeline == "s01_ptak1_statik" && reachesAny(ptak1, [82, 244, 301])) {
        play("01ptak1_statik", 4);
      } else if (reaches(ptak1, 26) && (timeline == "s01_ptak1_klobouk_shozeni" || timeline == "s01_ptak1_klobouk_shozeni_voda")) {
        play("01klobouk_odleti", 4);
      }
    }

    // The water sprite's drink hands over to the first bird at its frame 82; otherwise it hiccups.
    private function waterSpriteFrame():void {
      if (reaches(ptak1, 83) && ptak1.currentTimeLine == "s01_ptak1_piti1") ptak1.gotoAndStop(83, true);
      if (vodnik.currentTimeLine == "s01_vodnik_piti1") {
        if (!reaches(vodnik, 82)) return;
        vodnik.changeTimeline("s01_vodnik_piti1", 83, true, true);
        queue(ptak1, [["play", "s01_ptak1_piti1", 19], ["wait", 106], ["play", "s01_ptak1_klobouk_shozeni"],
                      ["function", addInteraction, 0], ["play", "s01_ptak1_statik"]]);
      } else if (vodnikSkyt == 1) {
        var variant:String = String(1 + Math.round(Math.random()));
        if (reaches(vodnik, 49)) play("01vodnik_jednoskytnuti" + variant, 11);
        else if (reaches(vodnik, 175)) play("01vodnik_dveskytnuti" + variant, 11);
      }
    }

    private function heroFrame():void {
      if (pondwick_c.currentTimeLine == "s01_pondwick_vylezeni") {
        if (reaches(pondwick_c, 1)) play("01pondwick4", 6);
      } else if (pondwick_c.currentTimeLine == "s01_pondwick_statik") {
        if (reaches(pondwick_c, 24) && stateScene != -1) snore();
      }
    }

    private function snore():void {
      var chosen:Array = Level01Snores.choose(stateChrapani, Math.random(), progressOf);
      if (chosen != null) play(chosen[0], 7, chosen[1]);
    }

    // How far a tree is through its animation; NaN for one without frames.
    private function progressOf(treeName:String):Number {
      var tree:TreeAnim = this[treeName];
      return tree.totalFrames == 0 ? NaN : tree.currentFrame / tree.totalFrames;
    }

    // --- the alarm clock's hand ----------------------------------------------------------------------

    public function fIgnBudik(asname:String, tempMatrix:Matrix):void {
      if (asname == "br") placeHand();
    }

    public function fUpdVodnik():void {}

    // Turns the hand one step, unless the clock plays one of its own clips.
    private function placeHand():void {
      if (budik.currentTimeLine == "s01_budik_klip" || budik.currentTimeLine == "s01_budik_poskoceni") return;
      var hand:Image = budik.childrenDict["br"] as Image;
      if (hand == null) return;
      hand.rotation = rucickaRotation;
      hand.x = HAND_X;
      hand.y = HAND_Y;
      rucickaRotation = hand.rotation + HAND_STEP;
    }

    public function updBudikAfter():void {
      placeHand();
      if (budik.currentTimeLine == "s01_budik_statik2" && rucickaRotation > RING_FROM && rucickaRotation < 0) {
        rucickaRotation = 0;
        queue(budik, [["play", "s01_budik_poskoceni"], ["play", "s01_budik_statik2"]]);
        if (stateScene != -1) play("01budik12", 14);
      }
    }

    // --- handlers ----------------------------------------------------------------------------------

    // The queue `commands` replaces the tree's queue and starts.
    private static function queue(tree:TreeAnim, commands:Array):void {
      tree.resetQueue();
      for each (var command:Array in commands) tree.addQueue(command);
      tree.runQueue();
    }

    private static function show(tree:TreeAnim, name:String, x:Number, y:Number, playing:int, loop:int):void {
      tree.changeTimeline(name, 0, false, true);
      tree.setPositionAndPlaying(x, y, playing, loop);
    }

    private static function setItem(key:String):void { saves.setData("ach", key, 1); }

    private function save(field:String):void { saves.setData("cur", field, this[field]); }

    // The ticking down at once and back up `back` seconds later, each fade taking `seconds`.
    private function duckTicking(seconds:Number, back:Number):void {
      sounds.fadeTo(seconds, 0, tikaniVolumeLow, 0, 0);
      sounds.fadeTo(seconds, 0, tikaniVolumeHigh, 0, back);
    }

    // A hero resting in state 4 climbs out: after `wait` (none when negative), his climb of `frames`
    // (to its end when negative), then his rest.
    private function heroReturn(wait:int, frames:int, savesState:Boolean, activates:Boolean):void {
      if (statePondwick != 4) return;
      statePondwick = 0;
      if (savesState) save("statePondwick");
      if (activates) hitboxes["pondwick"].active = true;
      var commands:Array = [];
      if (wait >= 0) commands.push(["wait", wait]);
      commands.push(frames >= 0 ? ["play", "s01_pondwick_vylezeni", frames] : ["play", "s01_pondwick_vylezeni"]);
      commands.push(["play", "s01_pondwick_statik"]);
      queue(pondwick_c, commands);
    }

    public function tPondwick():void {
      removeInteraction(false);
      pondwick_c.resetQueue();
      var step:int = statePondwick + 1;
      // A saved state outside 0 to 3 has no reaction: taps come back at once.
      if (step < 1 || step > 4) {
        addInteraction();
        return;
      }
      statePondwick = step;
      if (step >= 3) hitboxes["pondwick"].active = false;
      pondwick_c.addQueue(["play", "s01_pondwick_klip" + step]);
      pondwick_c.addQueue(["function", addInteraction, 0]);
      pondwick_c.addQueue(["play", step == 4 ? "s01_pondwick_statik2" : "s01_pondwick_statik"]);
      play("01pondwick" + step, 6);
      pondwick_c.runQueue();
      save("statePondwick");
    }

    public function tHlen():void {
      removeInteraction(false);
      setItem("01hlen");
      stateChrapani = 2;
      queue(hlen, [["play", "s01_hlen_klip", 186], ["function", addInteraction, 0], ["play", "s01_hlen_statik"]]);
      duckTicking(1.0, 6.0);
      play("01hlen" + stateHlen, 2);
      stateHlen = stateHlen + 1 >= 4 ? 1 : stateHlen + 1;
      save("stateHlen");
      heroReturn(55, -1, true, true);
    }

    public function tTelezize():void {
      removeInteraction(false);
      setItem("01tv");
      stateChrapani = 3;
      televize.resetQueue();
      televize.setPlaying(1, 0);
      televize.addQueue(["setAnim", "s01_televize_klip" + stateTelevize, 0, -1]);
      televize.addQueue(["setAnim", "s01_televize_statik", 0, 1]);
      televize.addQueue(["function", addInteraction, 0]);
      televize.runQueue();
      play("01televize" + stateTelevize, 2);
      stateTelevize = stateTelevize + 1 >= 4 ? 1 : stateTelevize + 1;
      save("stateTelevize");
      heroReturn(-1, 17, true, false);
    }

    public function tObraz1():void { showPicture(PICTURES[0]); }
    public function tObraz2():void { showPicture(PICTURES[1]); }
    public function tObraz3():void { showPicture(PICTURES[2]); }
    public function tObraz4():void { showPicture(PICTURES[3]); }

    private function showPicture(picture:Array):void {
      removeInteraction(false);
      setItem(picture[0]);
      setNormalCursor();
      stateObraz = 1;
      obraz.playing = 1;
      queue(obraz, [["playf", picture[1], 7], ["isplaying", 0], ["function", obrazAddClose, 0]]);
      duckTicking(1.0, picture[3]);
      play(picture[2], 2);
    }

    public function obrazAddClose():void {
      setButtonCursor();
      MouseManager.instance.aEnd(obrazClickHandler);
    }

    public function napovedaAddClose():void {
      setButtonCursor();
      MouseManager.instance.aEnd(napovedaClickHandler);
    }

    public function obrazClickHandler():void {
      if (closesWindow()) resumeWindow(obraz, obrazClickHandler);
    }

    public function napovedaClickHandler():void {
      if (closesWindow()) resumeWindow(plakatNapoveda, napovedaClickHandler);
    }

    // A touch ending outside the top right corner (the menu's) while the game ticks closes a window.
    private static function closesWindow():Boolean {
      if (MouseManager.mMouseX > 1770 && MouseManager.mMouseY < 130) return false;
      return AppBase.instance.isTick;
    }

    private function resumeWindow(window:TreeAnim, handler:Function):void {
      setNormalCursor();
      MouseManager.instance.rEnd(handler);
      window.playing = 1;
      sounds.fadeTo(1.0, 0, tikaniVolumeHigh, 0, 0);
      sounds.fadeTo(1.0, 2, 0.0, 0, 0);
      sounds.playSoundOnce("01obraz_navrat", 3, 0, d, 1.0, 0, 0, false);
    }

    // The alarm clock rings its clip at the screen's centre and returns to its place.
    public function tBudik(budikDelayed:Boolean = false):void {
      removeInteraction(false);
      setItem("01budik");
      sounds.playSoundOnce("01budik", 2, 0, d + 200, 1.0, 0, 0, false);
      rucickaRotation = 0;
      queue(budik, [["moveto", CENTRE, 0], ["play", "s01_budik_klip"], ["moveto", CLOCK_PLACE, 0],
                    ["function", addInteraction, 0], ["play", "s01_budik_statik2"]]);
      heroReturn(33, 17, true, true);
    }

    // The elephant's blasts: the first sets the whole room going and takes the clock away, the second
    // blows again, the third brings the clock back.
    public function tSlon(budikDelayed:Boolean = false):void {
      removeInteraction(false);
      setItem("01slon");
      if (stateSlon == 2) {
        stateSlon = 0;
        slon.loop = 1;
        slon.playing = 1;
        queue(slon, [["play", "s01_slon_troubeni3", 91], ["function", tSlonTroubeni3, 0]]);
        sounds.playSoundOnce("01slon3", 2, 0, d, 1.0, 0, 0.65, false);
        duckTicking(1.0, 2.4);
      } else if (stateSlon == 1) {
        stateSlon = 2;
        slon.loop = 1;
        slon.playing = 1;
        queue(slon, [["play", "s01_slon_troubeni2", 74], ["function", addInteraction, 0], ["play", "s01_slon_ucpany"]]);
        sounds.playSoundOnce("01slon2", 2, 0, d, 1.0, 0, 0.65, false);
        duckTicking(1.0, 2.4);
      } else {
        stateSlon = 1;
        firstBlast();
        sounds.playSoundOnce("01slon1", 2, 0, d, 1.0, 0, 0.05, false);
        duckTicking(1.0, 7.0);
      }
      save("stateSlon");
    }

    private function firstBlast():void {
      queue(slon, [["play", "s01_slon_troubeni1", 196], ["function", addInteraction, 0], ["play", "s01_slon_ucpany"]]);
      queue(repro, [["play", "s01_repro_troubeni1"], ["play", "s01_repro_statik"]]);
      queue(trpaslik, [["moveto", CENTRE, 0], ["play", "s01_trpaslik_troubeni1"], ["moveto", GNOME_PLACE, 0],
                       ["play", "s01_trpaslik_statik"]]);
      queue(budik, [["moveto", CENTRE, 0], ["play", "s01_budik_troubeni1"], ["moveto", CLOCK_PLACE, 0], ["remove"]]);
      queue(televize, [["play", "s01_televize_troubeni1"], ["play", "s01_televize_statik"]]);
      queue(hlen, [["play", "s01_hlen_troubeni1"], ["play", "s01_hlen_statik"]]);
      queue(vetvy, [["play", "s01_vetvy_troubeni1"], ["play", "s01_vetvy_statik"]]);
      queue(ptak1, [["play", "s01_ptak1_troubeni1"], ["play", "s01_ptak1_statik"]]);
      queue(ptak2, [["play", "s01_ptak2_troubeni1"], ["play", "s01_ptak2_statik"]]);
      if (stateVodnik == 1) queue(vodnik, [["play", "s01_vodnik_troubeni2"], ["play", "s01_vodnik_statik2"]]);
      else queue(vodnik, [["play", "s01_vodnik_troubeni1"], ["play", "s01_vodnik_statik"]]);
      var hero:Array = [];
      if (statePondwick == 4) {
        statePondwick = 0;
        pondwick_c.loop = 0;
        hero.push(["play", "s01_pondwick_vylezeni", 18], ["wait", 8]);
      } else {
        hero.push(["wait", 26]);
      }
      hero.push(["play", "s01_pondwick_troubeni1"], ["isloop", 1], ["play", "s01_pondwick_statik"]);
      queue(pondwick_c, hero);
    }

    public function tSlonTroubeni3():void {
      addInteraction();
      hitboxes["budik"].active = true;
      slon.changeTimeline("s01_slon_statik", 0, false, true);
      budik.changeTimeline("s01_budik_statik2", 0, true, true);
      heroReturn(-1, 17, true, true);
    }

    // The birds: each tap shows the bird's next slipper, which stays on its last frame.
    public function tPtak1():void {
      removeInteraction(false);
      setItem("01ptak1");
      queue(ptak1, [["play", "s01_ptak1_papuce"], ["function", addInteraction, 0], ["play", "s01_ptak1_statik"]]);
      stateChrapani = 4;
      statePapuce1 = showNextSlipper(papuce_ptak1, statePapuce1, ["a", "b", "c", "d"], "s01_papuce_ptak1");
      play("01ptak_vlevo" + statePtak1s, 2);
      sounds.fadeTo(2.0, 0, tikaniVolumeLow, 0, 0);
      sounds.fadeTo(2.0, 0, tikaniVolumeHigh, 0, 6.0);
      statePtak1 = 2;
      statePtak1s = statePtak1s + 1 > 3 ? 1 : statePtak1s + 1;
      save("statePtak1");
      save("statePapuce1");
      heroReturn(33, 17, true, true);
    }

    public function tPtak2():void {
      removeInteraction(false);
      setItem("01ptak2");
      queue(ptak2, [["play", "s01_ptak2_papuce"], ["function", addInteraction, 0], ["play", "s01_ptak2_statik"]]);
      stateChrapani = 5;
      statePapuce2 = showNextSlipper(papuce_ptak2, statePapuce2, ["a", "b", "c"], "s01_papuce_ptak2");
      play("01ptak_vpravo" + statePtak2s, 2);
      sounds.fadeTo(2.0, 0, tikaniVolumeLow, 0, 0);
      sounds.fadeTo(2.0, 0, tikaniVolumeHigh, 0, 6.0);
      statePtak2 = 2;
      statePtak2s = statePtak2s + 1 >= 3 ? 1 : statePtak2s + 1;
      save("statePtak2");
      save("statePapuce2");
      heroReturn(33, 17, true, true);
    }

    // The slipper variant after `state` (the last one stays), played after a wait; the new state.
    private static function showNextSlipper(slipper:TreeAnim, state:int, variants:Array, prefix:String):int {
      slipper.resetQueue();
      slipper.loop = 0;
      var next:int = Math.max(1, Math.min(state + 1, variants.length));
      Console.instance.write("papuce " + variants[next - 1], -1, -1);
      slipper.addQueue(["wait", 55]);
      slipper.addQueue(["playf", prefix + variants[next - 1]]);
      slipper.runQueue();
      return next;
    }

    // The water sprite: its first tap makes it drink (the first bird follows, see the frame logic), its
    // second starts the finale.
    public function tVodnik():void {
      removeInteraction(false);
      setItem("01vodnik");
      vodnik.resetQueue();
      vodnikSkyt = 1;
      if (stateVodnik == 1) {
        tPtak1Finale(false);
        return;
      }
      if (stateVodnik == 0) {
        stateVodnik = 1;
        stateKlobouk = 2;
        save("stateKlobouk");
        vodnik.addQueue(["play", "s01_vodnik_piti1", 141]);
        vodnik.addQueue(["wait", 125]);
        vodnik.addQueue(["function", sounds.fadeTo, 0, [1, 0, tikaniVolumeHigh]]);
        vodnik.addQueue(["play", "s01_vodnik_statik2"]);
        sounds.fadeTo(1.0, 0, tikaniVolumeLow, 0, 2.0);
        sounds.playSoundOnce("01vodnik1", 2, 0, d, 1.0, 0, 0, false);
        vodnik.runQueue();
      }
      save("stateVodnik");
    }

    // --- the loudspeaker, the wall socket and the gnome --------------------------------------------

    // Music from the loudspeaker: the first piece of a cycle makes the room dance and drops a slipper
    // on the loudspeaker, the next four play the second dance.
    public function tZasuvka():void {
      removeInteraction(false);
      setItem("01zasuvka");
      sounds.fadeTo(1.0, 0, 0.0, 0, 0);
      stateChrapani = 1;
      var asleep:Boolean = stateVodnik == 1;
      if (stateRepro == 0) {
        stateRepro = 1;
        heroReturn(125, 17, false, true);
        queue(slon, stateSlon != 0 ? [["wait", 20], ["play", "s01_slon_tanec_ucpany"], ["play", "s01_slon_ucpany"]]
                                   : [["wait", 20], ["play", "s01_slon_tanec"], ["play", "s01_slon_statik"]]);
        queue(repro, [["play", "s01_repro_klip4"], ["function", reproEnd]]);
        trpaslik.resetQueue();
        trpaslik.loop = 1;
        for each (var command:Array in [["moveto", CENTRE, 0], ["play", "s01_trpaslik_tanec"], ["moveto", GNOME_PLACE, 0],
                                        ["setAnimf", "s01_trpaslik_statik", 0]]) {
          trpaslik.addQueue(command);
        }
        trpaslik.runQueue();
        queue(hlen, [["play", "s01_hlen_tanec"], ["play", "s01_hlen_statik"]]);
        queue(ptak1, [["wait", 2], ["play", "s01_ptak1_tanec"], ["play", "s01_ptak1_statik"]]);
        queue(ptak2, [["wait", 2], ["play", "s01_ptak2_tanec"], ["play", "s01_ptak2_statik"]]);
        queue(vodnik, [["wait", 10], ["play", asleep ? "s01_vodnik_tanec_klobouk" : "s01_vodnik_tanec"],
                       ["play", asleep ? "s01_vodnik_statik2" : "s01_vodnik_statik"]]);
        sounds.playSoundOnce("01repro_hudba" + stateRepro, 2, 0, d, 1.0, 0, 0.23, false);
        sounds.fadeTo(2.0, 8, 0.0, 0, 0.2);
        dropSlipper();
      } else if (stateRepro >= 1 && stateRepro <= 4) {
        heroReturn(125, 17, false, true);
        queue(repro, [["play", "s01_repro_klip5"], ["function", reproEnd]]);
        trpaslik.loop = 0;
        trpaslik.playing = 0;
        queue(slon, stateSlon != 0 ? [["wait", 10], ["play", "s01_slon_tanec2_ucpany"], ["play", "s01_slon_ucpany"]]
                                   : [["wait", 10], ["play", "s01_slon_tanec2"], ["play", "s01_slon_statik"]]);
        queue(hlen, [["play", "s01_hlen_tanec2"], ["play", "s01_hlen_statik"]]);
        queue(ptak1, [["wait", 9], ["play", "s01_ptak1_tanec2"], ["play", "s01_ptak1_statik"]]);
        queue(ptak2, [["wait", 9], ["play", "s01_ptak2_tanec2"], ["play", "s01_ptak2_statik"]]);
        queue(vodnik, [["play", asleep ? "s01_vodnik_tanec2_klobouk" : "s01_vodnik_tanec2"],
                       ["play", asleep ? "s01_vodnik_statik2" : "s01_vodnik_statik"]]);
        stateRepro += 1;
        sounds.playSoundOnce("01repro_hudba" + stateRepro, 2, 0, d, 1.0, 0, 0.23, false);
        if (stateRepro == 5) stateRepro = 0;
      }
      save("stateRepro");
    }

    // The first slipper stays on the loudspeaker; a later one plays its clip and clears itself.
    private function dropSlipper():void {
      if (statePapuceRepro != 0) {
        papuce_repro2.addQueue(["wait", 270]);
        papuce_repro2.addQueue(["setAnim", "s01_papuce_repro2", 0]);
        papuce_repro2.addQueue(["function", papuce_repro2.remove, 0]);
        papuce_repro2.runQueue();
      } else {
        statePapuceRepro = 1;
        papuce_repro.addQueue(["wait", 270]);
        papuce_repro.addQueue(["setAnim", "s01_papuce_repro", 0]);
        papuce_repro.runQueue();
      }
    }

    public function reproEnd():void {
      var firstDance:Boolean = repro.currentTimeLine == "s01_repro_klip4";
      repro.changeTimeline("s01_repro_statik", 0, true, true);
      addInteraction();
      if (!firstDance) {
        trpaslik.changeTimeline("s01_trpaslik_statik", 0, true, true);
        trpaslik.setPlaying(1, 0);
      }
      sounds.fadeTo(0.5, 8, 0.5, 0, 0);
      sounds.fadeTo(3.0, 0, tikaniVolumeHigh, 0, 0);
      stateChrapani = 0;
    }

    public function tRepro1():void {
      removeInteraction(false);
      setItem("01repro1");
      trpaslik.remove(true);
      trpaslik.playing = 0;
      queue(repro, [["play", "s01_repro_klip3"], ["function", tRepro3end, 0]]);
      play("01repro_vpravo_klik", 2);
    }

    public function tRepro2():void {
      removeInteraction(false);
      setItem("01repro2");
      queue(repro, [["play", "s01_repro_klip2"], ["function", addInteraction, 0], ["play", "s01_repro_statik"]]);
      play("01repro_uprostred_klik", 2);
    }

    public function tRepro3():void {
      removeInteraction(false);
      setItem("01repro3");
      queue(repro, [["play", "s01_repro_klip1"], ["function", addInteraction, 0], ["play", "s01_repro_statik"]]);
      play("01repro_vlevo_klik", 2);
    }

    public function tRepro3end():void {
      repro.changeTimeline("s01_repro_statik", 0, true, true);
      trpaslik.playing = 1;
      trpaslik.changeTimeline("s01_trpaslik_statik", 0, true, true);
      addInteraction();
    }

    // The gnome's four clips in turn.
    public function tTrpaslik():void {
      removeInteraction(false);
      setItem("01trpaslik");
      trpaslik.resetQueue();
      var clip:String = stateTrpaslik % 2 == 0 ? "s01_trpaslik_klik1" : "s01_trpaslik_klik3";
      play("01trpaslik" + (stateTrpaslik + 1), 2, stateTrpaslik % 2 == 0 ? 0 : 0.8);
      stateTrpaslik = stateTrpaslik >= 3 ? 0 : stateTrpaslik + 1;
      trpaslik.addQueue(["play", clip]);
      trpaslik.addQueue(["function", addInteraction, 0]);
      trpaslik.addQueue(["play", "s01_trpaslik_statik"]);
      trpaslik.runQueue();
      save("stateTrpaslik");
    }

    // --- the finale --------------------------------------------------------------------------------

    public function tPtak1Finale(skipToDancingPtak:Boolean = false):void {
      removeInteraction(false);
      Console.instance.write("tPtak1Finale:" + skipToDancingPtak, -1, -1);
      sounds.fadeTo(2.0, 0, 0.0, 0, 1.0);
      sounds.fadeTo(4.0, 8, 0.0, 0, 1.0);
      sounds.playSoundOnce("01vodnik2_1", 2, 0, d, 1.0, 0, 1.7, false);
      sounds.playSoundOnce("01vodnik2_3", 2, 0, d, 1.0, 0, 2.7, false);
      stateScene = -2;
      queue(ptak1, [["function", sounds.playSoundOnce, 0, ["01vodnik2_2", 9, 0, d, 1, 0, skipToDancingPtak ? 0 : 3]],
                    ["wait", 62], ["play", "s01_ptak1_piti3a", 14], ["function", sounds.fadeTo, 0, [2, 2, 0, 0, 3]],
                    ["function", sounds.playSoundOnce, 0, ["01finale", 9, 0, d, 1, 0, 0.25]],
                    ["play", "s01_ptak1_piti3", 322], ["function", tFinale, 0]]);
      vodnik.resetQueue();
      vodnik.loop = 0;
      for each (var command:Array in [["setAnim", "s01_vodnik_piti2", 0, 76], ["play", "s01_vodnik_piti3", 96], ["isloop", 1],
                                      ["play", "s01_vodnik_statik2", 532], ["isloop", 0], ["play", "s01_vodnik_utek"]]) {
        vodnik.addQueue(command);
      }
      vodnik.runQueue();
      leaveAfter(hlen, 0, [["wait", 399], ["wait", 54], ["play", "s01_hlen_utek"]]);
      leaveAfter(ptak2, 1, [["wait", 668], ["wait", 50], ["isloop", 0], ["play", "s01_ptak2_utek"]]);
      leaveAfter(slon, 0, [["wait", 669], ["wait", 53], ["play", stateSlon == 0 ? "s01_slon_utek" : "s01_slon_utek_ucpany"]]);
      if (statePondwick == 4) {
        statePondwick = 0;
        queue(pondwick_c, [["wait", 370], ["play", "s01_pondwick_vylezeni", 17], ["play", "s01_pondwick_statik", 540]]);
      }
    }

    private static function leaveAfter(tree:TreeAnim, loop:int, commands:Array):void {
      tree.resetQueue();
      tree.loop = loop;
      for each (var command:Array in commands) tree.addQueue(command);
      tree.runQueue();
    }

    public function tFinale():void {
      ptak1.remove(true);
      ptak1.playing = 0;
      ptak1.loop = 0;
      queue(pondwick_c, [["play", "s01_pondwick_probuzeni", 112], ["function", tFinale2, 658], ["function", finaleEnd, 0]]);
    }

    public function tFinale2():void {
      queue(ptak1, [["isplaying", 1], ["play", "s01_ptak1_plivnuti_utek"]]);
    }

    // The level stands still, the sounds that must not carry over stop, a white cover fades in and the
    // next level follows 0.2 s later.
    public function finaleEnd():void {
      isInit = false;
      for each (var channel:int in FINALE_STOPPED) sounds.stopChannel(channel);
      AppBase.instance.sRoot.fadeInStmivacka(0xFFFFFF, 0.0, 1.0, 0.18, 0.0);
      GlideMax.delayedCall(0.2, AppBase.instance.nextScene, null, false);
    }

    // --- hint and achievement ----------------------------------------------------------------------

    override public function displayClue():void {
      AppBase.instance.sRoot.pondwickMenu.playingClue = true;
      removeInteraction(false);
      setNormalCursor();
      plakatNapoveda.playing = 1;
      queue(plakatNapoveda, [["playf", "s01_napoveda", 7], ["isplaying", 0], ["function", napovedaAddClose, 0]]);
      duckTicking(1.0, 4.0);
      sounds.playSoundOnce("01obraz_pes", 2, 0, d, 1.0, 0, 0, false);
    }

    // More than twelve of the sixteen objects tried earn the level's achievement, once.
    public function checkAchievements():void {
      var tried:int = 0;
      for each (var key:String in Level01State.ITEM_KEYS) {
        if (saves.getData("ach", key) == 1) tried += 1;
      }
      Console.instance.write("checkAchievements itemsClicked:" + tried);
      if (tried > Level01State.ITEMS_BEFORE_ACHIEVEMENT && saves.getData("ach", Level01State.ACHIEVEMENT) == 0) {
        saves.setData("ach", Level01State.ACHIEVEMENT, 1);
        saves.saveSlotAll();
        AppBase.instance.sRoot.pondwickMenu.displayZisk(Level01State.ACHIEVEMENT);
      }
    }

    public function toString():String { return "[LevelScene 01vstavani]"; }
  }
}

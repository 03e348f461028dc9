// The two command queues, each verb table through its own owner: the tree-animation player's and the
// hero's. Every case queues its commands and a marker, runs the queue and ticks the game until the
// marker is called (or 80 ticks pass): the line gives the tick of the marker (0: in the starting
// call) and what the case looks at. The animations come from the collection "treetests" (a11r1: 11
// frames at rate 1, a11r0 at rate 0, a20r1, a20r0, a10r1, one: a single frame; nosuch is missing).
package {
  import lumio.display.Sprite;

  import pondwick.core.AppBase;
  import pondwick.core.DataSaverBin;
  import pondwick.core.ImageCollections;
  import pondwick.core.PondwickCharacter;
  import pondwick.core.SRoot;
  import pondwick.graphics.TreeAnim;
  import quenby.utils.Console;
  import skylark.display.Quad;

  public class treeanim_verbs extends Sprite {
    private var _root:SRoot;
    private var _tick:int = 0;
    private var _marked:int = -1;
    private var _images:Object = {"red": new Quad(4, 4, 0xff0000)};

    public function treeanim_verbs() {
      DataSaverBin.instance.init();
      Console.echo = true;
      _root = new SRoot();
      ImageCollections.instance.loadCollectionD("treetests");
      playerVerbs();
      heroVerbs();
    }

    private function mark():void { _marked = _tick; }

    private function newPlayer():TreeAnim {
      var player:TreeAnim = new TreeAnim();
      player.setTargetAssets(null, _images);
      return player;
    }

    // Runs the queue from a fresh tick count and ticks until the marker: `each` runs once per tick
    // after the owner's tick (for cases that interfere while the queue runs).
    private function run(owner:*, tickOwner:Function, each:Function = null):int {
      _tick = 0;
      _marked = -1;
      owner.runQueue();
      while (_marked < 0 && _tick < 80) {
        _tick += 1;
        _root.tick();
        tickOwner();
        if (each != null) each(_tick);
      }
      return _marked;
    }

    private function playerVerbs():void {
      trace("player verbs");
      var cases:Array = [
        ["play to the end, rate 1", [["play", "a11r1"]]],
        ["setAnim to the end, rate 1", [["setAnim", "a11r1"]]],
        ["play to the end, rate 0", [["play", "a11r0"]]],
        ["setAnim to the end, rate 0", [["setAnim", "a11r0"]]],
        ["play 4, rate 1", [["play", "a11r1", 4]]],
        ["play 4, rate 0", [["play", "a11r0", 4]]],
        ["setAnim 4, rate 0", [["setAnim", "a11r0", 0, 4]]],
        ["wait 4, rate 0", [["play", "a11r0", 0], ["wait", 4]]],
        ["wait 0", [["wait", 0]]],
        ["moveto 30 ticks", [["moveto", {"x": 7, "y": 8}, 30]]],
        ["function then wait 2", [["function", function ():void {}, 2]]],
        ["goto 4 frames", [["goto", "a10r1", {"x": 100, "y": 50}, 4]]],
        ["setGoto 0 frames", [["setGoto", "a10r1", 100, 50, 0]]],
        ["setAnim at 5, held", [["setAnim", "a11r1", 5, 0, true]]],
        ["gotoframe, isplaying, isloop", [["play", "a11r1", 0], ["gotoframe", 3], ["isplaying", 0], ["isloop", 0]]],
        ["facing left at scale 0.8", [["setScale", 0.8], ["facing", "left"]]],
        ["facing toggle at scale 0.8", [["setScale", 0.8], ["facing toggle"]]],
        ["setScaleAndFacing, setPositionAndPlaying", [["setScaleAndFacing", 2, -1], ["setPositionAndPlaying", 3, 4, 0, 1]]],
        ["unknown verb stops", [["hop"]]],
        ["playf restarts the current animation", [["play", "a11r1", 0], ["gotoframe", 5], ["playf", "a11r1", 0]]],
        ["setAnimf at 3 of the current animation", [["setAnim", "a11r1", 5, 0, true], ["setAnimf", "a11r1", 3, 0]]],
        ["fupd, functionS, setFacing, setPosition, setPlaying",
         [["play", "a11r1", 0], ["fupd", function ():void { trace("  fupd after frame update"); }], ["functionS", "nextFrame", 0],
          ["setFacing", -1], ["setPosition", 5, 6], ["setPlaying", 0]]],
        ["remove empties the queue", [["play", "a11r1", 0], ["remove"]]],
        ["play of a missing name", [["play", "nosuch"]]],
        ["play to the end of one frame", [["play", "one"]]],
        ["setAnim to the end of one frame", [["setAnim", "one"]]],
      ];
      for each (var entry:Array in cases) {
        var player:TreeAnim = newPlayer();
        player.resetQueue();
        for each (var command:Array in entry[1]) player.addQueue(command);
        player.addQueue(["function", mark, 0]);
        var at:int = run(player, player.tick);
        trace("  " + entry[0] + ": marker at " + at + ", " + describePlayer(player));
      }
      // The goto's path: a tenth of the way per tick, the end point exactly on the tenth.
      var walker:TreeAnim = newPlayer();
      var path:Array = [];
      walker.addQueue(["goto", "a10r1", {"x": 100, "y": 50}, 4]);
      walker.addQueue(["function", mark, 0]);
      run(walker, walker.tick, function (tick:int):void { path.push(walker.x); });
      trace("  goto path x:", path.join(" "));
      // A reset during a wait clears its timer: the old wait cannot start the new queue's next command
      // while the new one (a movement with an ease it lacks, which stops the queue) holds it.
      var reset:TreeAnim = newPlayer();
      reset.addQueue(["wait", 4]);
      reset.addQueue(["function", function ():void { trace("  the old queue's command ran"); }, 0]);
      var at:int = run(reset, reset.tick, function (tick:int):void {
        if (tick != 3) return;
        reset.resetQueue();
        reset.addQueue(["setGoto2", "a10r1", 10, 10, 4, 9]);
        reset.addQueue(["function", mark, 0]);
        reset.runQueue();
      });
      trace("  reset during a wait: marker at " + at + ", timer " + reset.timerQueue);
      // A missing name: one console line, an empty timeline, ticks that read nothing.
      var missing:TreeAnim = newPlayer();
      missing.changeTimeline("nosuch");
      for (var i:int = 0; i < 10; ++i) missing.tick();
      trace("  missing name after 10 ticks:", describePlayer(missing));
    }

    private static function describePlayer(player:TreeAnim):String {
      return "timeline " + player.currentTimeLine + " frame " + player.currentFrame + "/" + player.totalFrames + " playing " +
             player.playing + " loop " + player.loop + " x " + player.x + " y " + player.y + " scale " + player.scaleX + "," +
             player.scaleY + " parts " + player.partCount;
    }

    private function newHero():PondwickCharacter {
      var hero:PondwickCharacter = new PondwickCharacter();
      hero.setTargetAssets(null, _images);
      hero.mrkniAllow(false);
      return hero;
    }

    private function heroVerbs():void {
      trace("hero verbs");
      var cases:Array = [
        ["wait 4", [["wait", 4]]],
        ["wait 1", [["wait", 1]]],
        ["wait 0", [["wait", 0]]],
        ["play to the end, rate 1", [["play", "a20r1", -1]]],
        ["play to the end, rate 0", [["play", "a20r0", -1]]],
        ["setAnim to the end, rate 1", [["setAnim", "a20r1", 0]]],
        ["setAnim to the end, rate 0", [["setAnim", "a20r0", 0]]],
        ["setAnim at 5 for 10, held", [["setAnim", "a20r1", 5, 10, true]]],
        ["play 0 with its own placement", [["play", "a20r1", 0, {"x": 5, "y": 6, "scaleX": 2, "scaleY": 3}], ["wait", 1]]],
        ["play to the end of one frame", [["play", "one", -1]]],
        ["play of a missing name", [["play", "nosuch", -1]]],
        ["goto 0 frames", [["goto", "a20r1", {"x": 500, "y": 300}, 0]]],
        ["setGoto2 without a name, 0 frames", [["setGoto2", null, 500, 300, 0]]],
        ["moveto then 2", [["moveto", {"x": 9, "y": 8}, 2]]],
        ["function with arguments", [["function", function (a:int, b:int):void { trace("  called with", a, b); }, 0, [1, 2]]]],
        ["scale, facing, facing toggle", [["scale", 2, 3], ["facing", "left"], ["facing", "left"], ["facing toggle"]]],
        ["setScaleAndFacing, setPositionAndPlaying", [["setScaleAndFacing", 0.8, -1], ["setPositionAndPlaying", 3, 4, 0, 1]]],
        ["unknown verb stops", [["hop"]]],
        ["setAnim of a name and a frame that functions give", [["setAnim", function ():String { return "a20r1"; },
                                                                 function ():uint { return 7; }, 0]]],
      ];
      for each (var entry:Array in cases) {
        var hero:PondwickCharacter = newHero();
        hero.setPosition(100, 300);
        for each (var command:Array in entry[1]) hero.addQueue(command);
        hero.addQueue(["function", mark, 0]);
        var at:int = run(hero, hero.tickShortNames);
        trace("  " + entry[0] + ": marker at " + at + ", " + describeHero(hero));
      }
      // A stepped walk of 50 ticks, 8 units a tick, placed on the target once within 10 units.
      var walker:PondwickCharacter = newHero();
      walker.setPosition(100, 300);
      var path:Array = [];
      walker.addQueue(["goto", "a20r1", {"x": 500, "y": 300}, 20]);
      walker.addQueue(["function", mark, 0]);
      var at:int = run(walker, walker.tickShortNames, function (tick:int):void { if (tick >= 47) path.push(tick + ":" + walker.x); });
      trace("  goto 20 frames: marker at " + at + ", x by tick " + path.join(" "));
      // A function that resets the queue ends it; insQueue copies records without functions.
      var resetting:PondwickCharacter = newHero();
      resetting.addQueue(["function", function ():void { resetting.resetQueue(); }, 0]);
      resetting.addQueue(["function", mark, 0]);
      trace("  function that resets: marker at " + run(resetting, resetting.tickShortNames) + ", pending " + resetting.isPlayingQueue());
      var inserting:PondwickCharacter = newHero();
      var place:Array = ["setPosition", 1, 2];
      inserting.insQueue(place);
      place[1] = 50;
      inserting.addQueue(["function", mark, 0]);
      trace("  insQueue of setPosition: marker at " + run(inserting, inserting.tickShortNames) + ", " + describeHero(inserting));
      var calling:PondwickCharacter = newHero();
      var call:Array = ["function", function ():void { trace("  the inserted function record runs with delay", call[2]); }, 0];
      calling.insQueue(call);
      call[2] = 2;
      calling.addQueue(["function", mark, 0]);
      trace("  insQueue of function (the caller's own record): marker at " + run(calling, calling.tickShortNames));
    }

    private static function describeHero(hero:PondwickCharacter):String {
      var player:TreeAnim = hero.pondwick_graphics;
      return "timeline " + player.currentTimeLine + " frame " + player.currentFrame + " playing " + player.playing + " loop " + player.loop +
             " x " + hero.x + " y " + hero.y + " scale " + hero.scaleX + "," + hero.scaleY + " facing " + hero.facing + " timer " + hero.timerQueue;
    }
  }
}

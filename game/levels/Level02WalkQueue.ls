// Level 2's walk queue: a computed walk path (goal first, the hero's node last) turned into the hero's
// commands (a turn, a step, walk or run per node, a stop) and the rival's reactions to the walk (stepping
// after a hero who walks away from him, backing away from one who walks towards him, running back to his
// post when the walk ends near it); a target at the walkway's end away from the rival runs the hero off
// that edge and in at the other. The hero's queue is appended to, not started; the rival's is rebuilt
// and started.
package pondwick.levels {
  import pondwick.core.PondwickCharacter;
  import pondwick.core.SoundManager;
  import pondwick.graphics.TreeAnim;
  import quenby.utils.Console;

  public class Level02WalkQueue {
    private static const SHORT_WALK:int = 0;
    private static const TURNED_WALK:int = 1;
    private static const LONG_WALK:int = 2;
    private static const RIVAL_Y:int = 816;

    private var level:LevelScene02Pimbel;
    // The level's taps on and off, which only the level itself may switch.
    private var tapsOn:Function;
    private var tapsOff:Function;

    public function Level02WalkQueue(level:LevelScene02Pimbel, tapsOn:Function, tapsOff:Function) {
      this.level = level;
      this.tapsOn = tapsOn;
      this.tapsOff = tapsOff;
    }

    private function get hero():PondwickCharacter { return level.pondwick_character; }
    private function get rival():TreeAnim { return level.pimbel_anim; }

    // Queues the walk of the level's computed path from where the hero and the rival stand now.
    public function build():void {
      var points:Array = level.paths.pathPoints;
      var n:int = points.length;
      Console.instance.write("paths length:" + n, -1, -1);
      rival.resetQueue();
      var mood:String = level.pondwick_temper;
      var goalX:Number = points[0].x;
      var cx:Number = hero.x;
      var f:int = hero.facing;
      var atRight:Boolean = level.sceneState == 40;
      var walk:int = SHORT_WALK;
      var walkFacing:int = f == 1 ? 1 : -1;
      if (n > 5 && ((goalX < cx && f == 1) || (cx < goalX && f == -1))) {
        turnHero("otoceni 1");
        walk = TURNED_WALK;
      } else if (n > 5) {
        walk = LONG_WALK;
      } else if (atRight && cx < goalX && f == -1) {
        turnHero("otoceni 2");
        walkFacing = 1;
      } else if (level.sceneState == 50 && goalX < cx && f == 1) {
        turnHero("otoceni 2");
        walkFacing = -1;
      }
      points.pop();
      var m:int = points.length;
      var rivalX:Number = rival.x;
      if ((atRight && level.lastClickNode < 3) || (level.sceneState == 50 && level.lastClickNode > 35)) {
        runRound(atRight, cx, rivalX);
        return;
      }
      var nearRival:Boolean = (atRight && level.lastClickNode >= 25) || (level.sceneState == 50 && level.lastClickNode < 15);
      var distance:Number = Math.abs(cx - rivalX);
      for (var i:int = m - 1; i >= 0; --i) {
        var p:Object = points[i];
        var first:Boolean = i == m - 1;
        var v:int = first ? int(p.x - cx) : int(p.x - points[i + 1].x);
        if (first) {
          level.tempPoint.x = rivalX;
          level.tempPoint.y = rival.y;
        }
        var runs:Boolean = walk != SHORT_WALK && (nearRival || m >= 15);
        if (runs) {
          if (first) {
            hero.addQueue(["function", level.soundRozbeh, 0]);
            hero.addQueue(["function", level.soundBeh, 0, ["00pondwick_beh1"]]);
          }
          var run:String = nearRival && mood == "_nastvany" ? "pondo_beh_nastvany2" : "pondo_beh" + mood;
          hero.addQueue(["setPlaying", 1, 1]);
          hero.addQueue(["goto", run, p, Math.abs(v * 0.02)]);
        } else if (walk != SHORT_WALK && m >= 8) {
          if (first || i == int((m - 1) * 0.5)) hero.addQueue(["function", level.soundJde, 0]);
          hero.addQueue(["setPlaying", 1, 1]);
          hero.addQueue(["goto2", "pondo_chuze02" + mood, p, Math.abs(v * 0.05)]);
        } else if (walk != SHORT_WALK) {
          if (first) hero.addQueue(["function", level.soundJde, 0]);
          hero.addQueue(["setPlaying", 1, 1]);
          hero.addQueue(["goto2", "pondo_chuze01" + mood, p, Math.abs(v * 0.1)]);
        } else {
          var forward:Boolean = (v >= 1 && walkFacing == 1) || (v <= 0 && walkFacing == -1);
          hero.addQueue(["setPlaying", 1, 1]);
          hero.addQueue(["goto2", (forward ? "pondo_krok" : "pondo_couvnuti") + mood, p, Math.abs(v * 0.26)]);
        }
        if (!runs) followRetreat(atRight, distance, v, rivalX);
        backAway(atRight, distance, v, rivalX);
      }
      if (m > 4) {
        hero.addQueue(["function", level.soundBeh, 0, ["off"]]);
        hero.addQueue(["setPlaying", 1, 0]);
        hero.addQueue(["play", "pondo_zastaveni" + mood, -1]);
      }
      var post:int = atRight ? LevelScene02Pimbel.RIGHT_POST : LevelScene02Pimbel.LEFT_POST;
      var nearPost:Boolean = atRight ? rivalX - goalX < 150 && rivalX < LevelScene02Pimbel.RIGHT_POST : rivalX - goalX > -150 && rivalX > LevelScene02Pimbel.LEFT_POST;
      if (nearPost) {
        rival.resetQueue();
        for each (var command:Array in [["setFacing", atRight ? 1 : -1], ["function", level.soundPimbel, 0, ["beh"]],
                                        ["goto", "s02pim_beh", {x: post, y: RIVAL_Y}, Math.abs((post - rivalX) * 0.015)],
                                        ["setFacing", atRight ? -1 : 1], ["function", level.soundPimbel, 0, ["hihi"]],
                                        ["play", "s02pim_nazadni"]]) {
          rival.addQueue(command);
        }
      }
      rival.addQueue(["setFacing", atRight ? -1 : 1]);
      rival.addQueue(["play", "s02pim_stoj"]);
      rival.runQueue();
    }

    private function turnHero(line:String):void {
      Console.instance.write(line, -1, -1);
      hero.addQueue(["setPlaying", 1, 0]);
      hero.addQueue(["setAnim", "pondo_otoceni" + level.pondwick_temper, 0, 11]);
      hero.addQueue(["facing toggle"]);
    }

    // The rival steps after a hero walking away from him.
    private function followRetreat(atRight:Boolean, distance:Number, v:int, rivalX:Number):void {
      var retreats:Boolean = atRight ? v < 0 && rivalX > 925 : v >= 1 && rivalX < 995;
      if (distance <= 300 || distance >= 750 || !retreats) return;
      planRivalStep(50);
      rival.addQueue(["setFacing", atRight ? -1 : 1]);
      rival.addQueue(["play", "s02pim_stoj", 5]);
      queueRivalStep();
    }

    // The rival backs away from a hero walking towards him, never past his post.
    private function backAway(atRight:Boolean, distance:Number, v:int, rivalX:Number):void {
      var approaches:Boolean = atRight ? v >= 1 && rivalX < LevelScene02Pimbel.RIGHT_POST : v < 0 && rivalX > LevelScene02Pimbel.LEFT_POST;
      if (distance <= 0 || distance >= 750 || !approaches) return;
      planRivalStep(-50);
      if (atRight ? level.tempPoint.x > LevelScene02Pimbel.RIGHT_POST : level.tempPoint.x < LevelScene02Pimbel.LEFT_POST) return;
      rival.addQueue(["setFacing", atRight ? -1 : 1]);
      queueRivalStep();
    }

    // The rival's planned place moves `ahead` units the way he faces.
    private function planRivalStep(ahead:int):void {
      level.tempPoint.x += rival.scaleX * ahead;
      level.tempPoint.y = rival.y;
    }

    private function queueRivalStep():void {
      rival.addQueue(["function", level.soundPimbel, 0, ["krok"]]);
      rival.addQueue(["setGoto2", "s02pim_krok", level.tempPoint.x, level.tempPoint.y, 3, 0, 1]);
      rival.addQueue(["function", SoundManager.instance.fadeTo, 0, [0.3, 7, 0]]);
    }

    // The hero runs off the walkway's end away from the rival (the left end in stage 40) and in at the
    // other edge, to the far tree when the rival is away from it, else to the middle; taps stay off
    // until the stage that follows gives them back.
    private function runRound(atRight:Boolean, cx:Number, rivalX:Number):void {
      var exitNode:int = atRight ? 0 : Level02Walkway.NODE_COUNT - 1;
      var entryNode:int = Level02Walkway.NODE_COUNT - 1 - exitNode;
      var away:Boolean = atRight ? rivalX <= Level02Hints.RIGHT_POST : rivalX >= Level02Hints.LEFT_POST;
      var target:Object = level.paths.nodes[atRight ? (away ? 35 : 22) : (away ? 3 : 16)];
      // The run off the right end is timed to x 2000, short of its node.
      var runOff:int = atRight ? int(-100 - cx) : int(2000 - cx);
      var mood:String = level.pondwick_temper;
      tapsOff();
      var commands:Array = [
        ["facing", atRight ? "left" : "right"], ["function", level.soundBeh, 0, ["00pondwick_beh2"]], ["setPlaying", 1, 1],
        ["goto", "pondo_beh" + mood, level.paths.nodes[exitNode], Math.abs(runOff * 0.02)],
        ["function", atRight ? level.fTransitionPart42 : level.fTransitionPart52, 0], ["function", level.soundBeh, 25, ["2"]],
        ["moveto", level.paths.nodes[entryNode], 0], ["function", level.soundBeh, 0, ["1"]], ["setPlaying", 1, 1],
        ["goto", "pondo_beh" + mood, target, Math.abs((level.paths.nodes[entryNode].x - target.x) * 0.02)],
        ["function", level.soundBeh, 0, ["off"]], ["setPlaying", 1, 0], ["play", "pondo_zastaveni" + mood, -1]];
      if (away) commands.push(["function", tapsOn, 0]);
      for each (var command:Array in commands) hero.addQueue(command);
      rival.resetQueue();
      rival.addQueue(["play", "s02pim_stoj"]);
      rival.runQueue();
    }
  }
}

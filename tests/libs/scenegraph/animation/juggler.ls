// The juggler and its delayed calls: IDs, double adds, removal and adding from inside advanceTime,
// purge from a callback, delays and repeats over long steps, pooling of finished calls, and removal
// by callback, by ID and by tween target.
package {
  import lumio.display.Sprite;

  import skylark.animation.DelayedCall;
  import skylark.animation.IAnimatable;
  import skylark.animation.Juggler;
  import skylark.animation.Tween;
  import skylark.events.Event;

  import testsupport.attempt;

  public class juggler extends lumio.display.Sprite {
    private var lines:Array = [];

    public function juggler() {
      ids();
      changesDuringAdvance();
      delays();
      removals();
    }

    private function ids():void {
      var j:Juggler = new Juggler();
      var a:Probe = new Probe("a", lines);
      var first:uint = j.add(a);
      trace("add again", j.add(a), "null", j.add(null), "next id", j.add(new Probe("b", lines)) - first);
      trace("contains", j.contains(a), "remove", j.remove(a) == first, "remove again", j.remove(a),
            "contains", j.contains(a), "by unknown id", j.removeByID(123456));
      j.advanceTime(0.25);
      j.advanceTime(0.5);
      trace("elapsed", j.elapsedTime, "advanced", lines.join(" "));
      lines.length = 0;

      // A juggler inside another moves on the outer one's time.
      var inner:Juggler = new Juggler();
      var moved:Object = {x: 0};
      inner.tween(moved, 2, {x: 8});
      j.add(inner);
      j.advanceTime(0.5);
      trace("nested: inner elapsed", inner.elapsedTime, "x", moved.x);
      j.purge();
      lines.length = 0;
    }

    private function changesDuringAdvance():void {
      var j:Juggler = new Juggler();
      var a:Probe = new Probe("a", lines);
      var b:Probe = new Probe("b", lines);
      var c:Probe = new Probe("c", lines);
      var late:Probe = new Probe("late", lines);
      j.add(a);
      j.add(b);
      j.add(c);
      // a removes itself and c and adds a late one: b runs, c and late do not in this step.
      a.action = function():void { j.remove(a); j.remove(c); j.add(late); };
      j.advanceTime(1);
      trace("step 1", lines.join(" "));
      lines.length = 0;
      a.action = null;
      j.add(a);
      j.advanceTime(1);
      trace("step 2", lines.join(" "));
      lines.length = 0;
      // A purge from inside: nothing after b runs now, nothing at all next time.
      b.action = function():void { j.purge(); };
      j.advanceTime(1);
      trace("step 3", lines.join(" "));
      lines.length = 0;
      j.advanceTime(1);
      trace("after purge", lines.join(" "), "elapsed", j.elapsedTime);
    }

    private function delays():void {
      var j:PeekJuggler = new PeekJuggler();
      var count:int = 0;
      var f:Function = function(label:String):void { ++count; lines.push(label + "@" + j.elapsedTime); };

      // The shortest interval is 0.0001 s.
      j.delayCall(f, 0, "zero");
      j.advanceTime(0.00005);
      j.advanceTime(0.00005);
      trace("delay 0 in two halves of 0.0001 s", lines.join(" "));
      lines.length = 0;

      // Three repeats in one long step: the juggler lets go before the third call, which pools it.
      var repeated:Function = function():void { lines.push("r" + j.containsDelayedCalls(repeated)); };
      var id:uint = j.repeatCall(repeated, 1.0, 3);
      var pooled:DelayedCall = j.last() as DelayedCall;
      j.advanceTime(3.5);
      trace("repeatCall(1.0, 3) over 3.5 s", lines.join(" "), "by id", j.removeByID(id),
            "pooled empty", pooled.callback, pooled.arguments);
      trace("the pool hands it out again", j.repeatCall(f, 1, 2, "again") == id + 1, j.last() == pooled,
            "repeatCount", pooled.repeatCount, "arguments", pooled.arguments);
      j.purge();
      lines.length = 0;

      // Forever at 0.5 s, one step of 1.2 s.
      var forever:DelayedCall = new DelayedCall(function():void { lines.push("tick"); }, 0.5);
      forever.repeatCount = 0;
      j.add(forever);
      j.advanceTime(1.2);
      trace("forever 0.5 s over 1.2 s", lines.join(" "), "current", forever.currentTime.toFixed(10),
            "complete", forever.isComplete);
      j.remove(forever);
      lines.length = 0;

      // Many intervals in one step, without a frame per interval.
      count = 0;
      var many:DelayedCall = new DelayedCall(function():void { ++count; }, 0.0001);
      many.repeatCount = 0;
      j.add(many);
      j.advanceTime(100);
      trace("0.0001 s intervals over 100 s: at least", count >= 999990, "at most", count <= 1000000);
      j.remove(many);

      // complete() ends the interval at once; a once-only call then counts as complete.
      var once:DelayedCall = new DelayedCall(f, 2, ["once"]);
      j.add(once);
      once.complete();
      trace("complete()", lines.join(" "), "isComplete", once.isComplete, "in juggler", j.contains(once));
      lines.length = 0;

      // A tween made by the juggler goes back to the pool when it completes, emptied of its target
      // and callbacks, and comes out again for the next one.
      var node:Object = {x: 0};
      j.tween(node, 1, {x: 5, onComplete: f, onCompleteArgs: ["tween"]});
      var pooledTween:Tween = j.last() as Tween;
      j.advanceTime(1);
      trace("pooled tween:", lines.join(" "), "target", pooledTween.target, "onComplete", pooledTween.onComplete,
            "args", pooledTween.onCompleteArgs, "x", node.x);
      j.tween(node, 1, {x: 0});
      trace("reused", j.last() == pooledTween, "target", pooledTween.target == node);
      j.purge();
      lines.length = 0;

      attempt("delayCall(null)", function():* { return j.delayCall(null, 1); });
      attempt("repeatCall(null)", function():* { return j.repeatCall(null, 1); });
    }

    private function removals():void {
      var j:Juggler = new Juggler();
      var f:Function = function():void { lines.push("f"); };
      var g:Function = function():void { lines.push("g"); };
      j.delayCall(f, 1);
      j.delayCall(g, 1);
      var own:DelayedCall = new DelayedCall(f, 1);
      var ownID:uint = j.add(own);
      trace("contains f", j.containsDelayedCalls(f), "g", j.containsDelayedCalls(g), "null",
            j.containsDelayedCalls(null));
      j.removeDelayedCalls(f);
      trace("after removeDelayedCalls(f): f", j.containsDelayedCalls(f), "g", j.containsDelayedCalls(g),
            "own", j.contains(own));
      var again:uint = j.add(own);
      trace("added again with a new id", again > ownID);
      j.advanceTime(1);
      trace("ran", lines.join(" "));
      lines.length = 0;

      var target:Object = {x: 0, y: 0};
      var other:Object = {x: 0};
      j.tween(target, 1, {x: 10});
      j.tween(target, 1, {y: 10});
      j.tween(other, 1, {x: 10});
      trace("tweens of target", j.containsTweens(target), "of null", j.containsTweens(null));
      j.removeTweens(target);
      j.removeTweens(null);
      j.advanceTime(0.5);
      trace("after removeTweens(target): target", j.containsTweens(target), "other", j.containsTweens(other),
            "target.x", target.x, "other.x", other.x);

      // A chain runs under one ID: removing it by that ID after the first link stops the second.
      var node:Object = {x: 0};
      var first:Tween = new Tween(node, 1);
      first.animate("x", 10);
      var second:Tween = new Tween(node, 1);
      second.animate("x", 20);
      first.nextTween = second;
      var chainID:uint = j.add(first);
      j.advanceTime(1);
      trace("chain: first done", first.isComplete, "second in", j.contains(second), "x", node.x);
      j.advanceTime(0.5);
      trace("chain half-way into the second: x", node.x);
      trace("removeByID(chain)", j.removeByID(chainID) == chainID, "second in", j.contains(second));
      j.advanceTime(1);
      trace("x stays", node.x);
    }
  }
}

import skylark.animation.IAnimatable;
import skylark.animation.Juggler;

// A juggler whose slots the test may read.
class PeekJuggler extends Juggler {
  public function last():IAnimatable { return objects[objects.length - 1]; }
}

// Records each step it gets and runs an optional action first.
class Probe implements IAnimatable {
  public var action:Function;
  private var label:String;
  private var lines:Array;

  public function Probe(label:String, lines:Array) {
    this.label = label;
    this.lines = lines;
  }

  public function advanceTime(time:Number):void {
    if (action != null) action();
    lines.push(label + ":" + time);
  }
}

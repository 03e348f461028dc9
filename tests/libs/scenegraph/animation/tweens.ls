// Tweens: delays, repeats with pauses, reverse cycles, endless repeats over long steps, callbacks and
// the order of the leaving event, hints (colours, angles, unknown hints), round-to-int, the juggler's
// property objects, resets of finished tweens, and a display object moved, scaled and faded.
package {
  import lumio.display.Sprite;

  import skylark.animation.Juggler;
  import skylark.animation.Transitions;
  import skylark.animation.Tween;
  import skylark.display.Sprite;
  import skylark.events.Event;

  import testsupport.attempt;
  import testsupport.hex;

  public class tweens extends lumio.display.Sprite {
    private var lines:Array = [];

    public function tweens() {
      timing();
      cycles();
      hints();
      properties();
      displayObject();
    }

    private function timing():void {
      var o:Object = {x: 0};
      var t:Tween = new Tween(o, 0);
      t.animate("x", 4);
      t.advanceTime(0.00005);
      trace("time 0: total", t.totalTime, "after 0.00005 s", o.x, t.isComplete);
      t.advanceTime(0.00005);
      trace("after 0.0001 s", o.x, t.isComplete);

      o = {x: 0};
      t = new Tween(o, 1);
      t.animate("x", 10);
      t.onStart = function():void { lines.push("start"); };
      t.onUpdate = function():void { lines.push("update"); };
      t.delay = 0.5;
      trace("delay 0.5: current", t.currentTime);
      t.advanceTime(0.3);
      trace("after 0.3 s: x", o.x, "callbacks", lines.join(" "), "current", t.currentTime.toFixed(10));
      o.x = 2;
      t.advanceTime(0.3);
      trace("after 0.6 s: x", o.x.toFixed(10), "callbacks", lines.join(" "), "current", t.currentTime.toFixed(10));
      t.delay = 0.2;
      trace("delay 0.5 -> 0.2 moves current by 0.3:", t.currentTime.toFixed(10));
      t.advanceTime(0);
      trace("a step of 0 does nothing: callbacks", lines.length);
      lines.length = 0;
    }

    private function cycles():void {
      // Two cycles, the second backwards, with a pause of 0.5 s between them.
      var o:Object = {x: 0};
      var t:Tween = new Tween(o, 1);
      t.animate("x", 10);
      t.repeatCount = 2;
      t.reverse = true;
      t.repeatDelay = 0.5;
      t.onRepeat = function(label:String):void { lines.push(label); };
      t.onRepeatArgs = ["repeat"];
      t.onComplete = function(a:int, b:int):void { lines.push("complete " + (a + b)); };
      t.onCompleteArgs = [1, 2];
      t.addEventListener(Event.REMOVE_FROM_JUGGLER, function():void { lines.push("leaves"); });
      var xs:Array = [];
      for each (var step:Number in [0.5, 0.5, 0.25, 0.25, 0.5, 0.5, 0.5]) {
        t.advanceTime(step);
        xs.push(o.x);
      }
      trace("reverse, 2 cycles, pause 0.5: x", xs.join(" "), "|", lines.join(", "), "| complete", t.isComplete);
      lines.length = 0;

      // Forever: a step of three cycles repeats three times and never leaves.
      o = {x: 0};
      t = new Tween(o, 1);
      t.animate("x", 10);
      t.repeatCount = 0;
      t.onRepeat = function():void { lines.push("repeat"); };
      t.addEventListener(Event.REMOVE_FROM_JUGGLER, function():void { lines.push("leaves"); });
      t.advanceTime(3);
      t.advanceTime(0.25);
      trace("forever over 3 s:", lines.join(" "), "then 0.25 s later x", o.x, "complete", t.isComplete);
      lines.length = 0;

      // A step longer than what is left carries into the next cycle.
      o = {x: 0};
      t = new Tween(o, 1);
      t.animate("x", 10);
      t.repeatCount = 3;
      t.advanceTime(1.25);
      trace("repeat 3, step 1.25: x", o.x, "current", t.currentTime, "repeats left", t.repeatCount);

      // The leaving event goes out before onComplete; a completed tween ignores further steps.
      var j:Juggler = new Juggler();
      o = {x: 0};
      t = new Tween(o, 1);
      t.animate("x", 10);
      t.onComplete = function():void { lines.push("onComplete, in juggler " + j.contains(t)); };
      t.addEventListener(Event.REMOVE_FROM_JUGGLER, function():void { lines.push("event"); });
      j.add(t);
      j.advanceTime(2);
      o.x = 99;
      t.advanceTime(1);
      trace("finish:", lines.join(", "), "| x after another step", o.x);
      lines.length = 0;

      // A finished tween reset and added again starts afresh with nothing of before.
      t.reset(o, 2, Transitions.EASE_IN);
      trace("reset: complete", t.isComplete, "onComplete", t.onComplete, "next", t.nextTween, "current",
            t.currentTime, "transition", t.transition);
      t.animate("x", 0);
      trace("added again", j.add(t) > 0);
      j.advanceTime(1);
      trace("easeIn half-way from 99 to 0:", o.x);
    }

    private function hints():void {
      var o:Object = {color: 0xFF0000, fillColor: 0x00FF00, x: 0, angle: 10, turn: 3, up: 0, down: 0};
      var t:Tween = new Tween(o, 1);
      t.animate("color", 0x0000FF);
      t.animate("fillColor#deg", 0xFF0000);
      t.animate("angle#deg", 350);
      t.animate("turn#rad", -3);
      t.animate("x#foo", 8);
      t.advanceTime(0.5);
      trace("half-way: color", hex(o.color), "fillColor", hex(o.fillColor), "angle", o.angle, "turn",
            o.turn.toFixed(12), "x", o.x);
      trace("end values", t.getEndValue("angle"), t.getEndValue("x"));
      attempt("getEndValue(\"y\")", function():* { return t.getEndValue("y"); });

      t = new Tween(o, 1);
      t.roundToInt = true;
      t.animate("up", 5);
      t.animate("down", -5);
      t.advanceTime(0.5);
      trace("roundToInt at 2.5 and -2.5:", o.up, o.down);
    }

    private function properties():void {
      attempt("Transitions.getTransition(\"wobble\")", function():* { return Transitions.getTransition("wobble"); });
      attempt("new Transitions()", function():* { return new Transitions(); });
      attempt("transition = \"wobble\"", function():* { var t:Tween = new Tween({}, 1); t.transition = "wobble"; return t.transition; });
      attempt("new Tween({}, 1, 7)", function():* { return new Tween({}, 1, 7); });
      var custom:Tween = new Tween({}, 1, function(r:Number):Number { return r * r; });
      trace("function transition:", custom.transition, custom.transitionFunc(0.5));
      Transitions.register("half", function(r:Number):Number { return r / 2; });
      var o:Object = {x: 0};
      var registered:Tween = new Tween(o, 1, "half");
      registered.animate("x", 8);
      registered.advanceTime(1);
      trace("registered transition at the end:", o.x);

      var j:Juggler = new Juggler();
      var target:Object = {x: 0, y: 5};
      var id:uint = j.tween(target, 1, {x: 10, delay: 0.5, transition: Transitions.EASE_OUT, y: "text"});
      j.advanceTime(0.5);
      trace("juggler.tween after the delay: x", target.x, "y", target.y);
      j.advanceTime(0.5);
      trace("half-way with easeOut: x", target.x, "y", target.y);
      j.advanceTime(0.5);
      trace("done: x", target.x, "in juggler", j.removeByID(id));
      attempt("j.tween(target, 1, {z: 1})", function():* { return j.tween(target, 1, {z: 1}); });
      attempt("j.tween(null, 1, {})", function():* { return j.tween(null, 1, {}); });
      attempt("j.tween(target, 1, {transition: \"wobble\"})", function():* {
        return j.tween(target, 1, {transition: "wobble"});
      });
    }

    private function displayObject():void {
      var j:Juggler = new Juggler();
      var node:skylark.display.Sprite = new skylark.display.Sprite();
      var t:Tween = new Tween(node, 2);
      t.moveTo(100, -50);
      t.scaleTo(3);
      t.fadeTo(0);
      t.rotateTo(Math.PI);
      j.add(t);
      for (var frame:int = 0; frame < 3; ++frame) {
        j.advanceTime(0.5);
        trace("sprite after", j.elapsedTime, "s:", node.x, node.y, node.scaleX, node.scaleY, node.alpha,
              node.rotation.toFixed(12));
      }
    }
  }
}

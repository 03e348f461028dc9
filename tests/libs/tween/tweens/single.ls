// Single tweens as scripts meet them: a zero-duration tween renders at construction (not with
// "immediateRender" false) and, moved over by its timeline, completes forward and backward, keeps
// _tinyNum when landed on with events suppressed, and counts every render as its position when it
// sits at its timeline's end; "onUpdate" only when the time changes; from and fromTo; relative
// strings; getter and setter function members; lists of numbers as one target; "onStart" again after
// a return to 0; a null target refused before anything is placed; delayed calls and paused tweens on
// the root.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;

  import com.glidekit.GlideLite;
  import com.glidekit.core.Animation;
  import com.glidekit.core.SimpleTimeline;
  import com.glidekit.easing.Linear;

  import testsupport.attempt;
  import testsupport.show;

  public class single extends Sprite {
    private var lines:Array = [];
    private var pausedTarget:Object = {x: 0};

    private static function handDriven():SimpleTimeline {
      var tl:SimpleTimeline = new SimpleTimeline();
      Animation._rootTimeline._remove(tl, true);
      tl._timeline = null;
      tl.autoRemoveChildren = false;
      return tl;
    }

    private function note(text:String):Function {
      return function(...args):void { lines.push(args.length ? text + " " + args.join(",") : text); };
    }

    private function flush(label:String):void {
      trace(label, lines.length ? lines.join("; ") : "(no callback)");
      lines.length = 0;
    }

    public function single() {
      var o:Object = {x: 0};
      GlideLite.to(o, 0, {x: 7, onComplete: note("complete")});
      flush("zero duration renders at construction: x " + o.x);
      var kept:Object = {x: 0};
      GlideLite.to(kept, 0, {x: 7, immediateRender: false, onComplete: note("held-back tween complete")});
      flush("immediateRender false: x " + kept.x);

      var tl:SimpleTimeline = handDriven();
      var z:Object = {x: 0};
      var zero:GlideLite = new GlideLite(z, 0, {x: 5, immediateRender: false, onComplete: note("complete"),
                                               onReverseComplete: note("reverse complete")});
      tl.add(zero, 1);
      for each (var step:Array in [[0.5, false], [-0.5, false], [0, true], [0.3, false], [0.6, false]]) {
        zero.render(step[0], step[1]);
        flush("zero duration at " + step[0] + (step[1] ? " suppressed" : "") + ": x " + z.x + " rawPrevTime " +
              (zero._rawPrevTime == Animation._tinyNum ? "_tinyNum" : String(zero._rawPrevTime)));
      }
      var atEnd:GlideLite = new GlideLite({x: 0}, 0, {x: 5, immediateRender: false, onComplete: note("complete"),
                                                     onReverseComplete: note("reverse complete")});
      tl.add(atEnd, 0);
      atEnd.render(2);
      flush("at its timeline's end, rendered at 2 counts as 0: rawPrevTime " + atEnd._rawPrevTime);
      atEnd.render(-1);
      flush("then back before it");

      var u:Object = {x: 0};
      var updates:int = 0;
      var counted:GlideLite = new GlideLite(u, 2, {x: 2, ease: Linear.ease, onUpdate: function():void { updates++; },
                                                  onStart: note("start")});
      tl.add(counted, 0);
      for each (var t:Number in [1, 1, 0.00000005, 1.5, 2, 2.5]) {
        counted.render(t);
        flush("render " + t + ": x " + u.x + " updates " + updates + " time " + counted.time());
      }
      var zu:int = 0;
      GlideLite.to({x: 0}, 0, {x: 1, onUpdate: function():void { zu++; }});
      trace("a zero-duration tween's completing render updates:", zu);

      var f:Object = {x: 10};
      var fromTween:GlideLite = GlideLite.from(f, 1, {x: 50, ease: Linear.ease});
      trace("from writes the from-values at once: x", f.x);
      tl.add(fromTween, 0);
      fromTween.render(0.5);
      trace("from halfway", f.x);
      fromTween.render(1);
      trace("from at the end", f.x);
      var ft:Object = {x: 3};
      var both:GlideLite = GlideLite.fromTo(ft, 1, {x: 0}, {x: 100, ease: Linear.ease});
      trace("fromTo renders the from-values at once: x", ft.x);
      tl.add(both, 0);
      both.render(0.25);
      trace("fromTo at a quarter", ft.x);
      for each (var holdBack:Array in [[{x: 0, immediateRender: false}, {x: 100}], [{x: 0}, {x: 100, immediateRender: false}]]) {
        var later:Object = {x: 3};
        GlideLite.fromTo(later, 1, holdBack[0], holdBack[1]);
        trace("fromTo with immediateRender false in one map leaves x", later.x);
      }

      // End values against a member at 10: start and change of each.
      for each (var end:* in ["+=50", "-=50", "50", "abc", 50, "*=3"]) {
        var r:Object = {x: 10};
        var rt:GlideLite = new GlideLite(r, 1, {x: end, ease: Linear.ease});
        tl.add(rt, 0);
        rt.render(1);
        trace("end", show(end), "start", rt._firstPT.s, "change", rt._firstPT.c, "x at the end", r.x);
      }

      var box:Object = {value: 3};
      box.getValue = function():Number { lines.push("getValue()"); return box.value; };
      box.setValue = function(v:Number):void { lines.push("setValue(" + v + ")"); box.value = v; };
      var boxTween:GlideLite = new GlideLite(box, 1, {setValue: 5, ease: Linear.ease});
      tl.add(boxTween, 0);
      boxTween.render(0.5);
      boxTween.render(1);
      flush("setter with a getter twin:");
      var lone:Object = {value: 4};
      lone.setValue = function(...args):Number {
        lines.push("setValue(" + args.join(",") + ")");
        if (args.length) lone.value = args[0];
        return lone.value;
      };
      var loneTween:GlideLite = new GlideLite(lone, 1, {setValue: 8, ease: Linear.ease});
      tl.add(loneTween, 0);
      loneTween.render(0.5);
      flush("setter alone:");

      var numbers:Array = [1, 2, 3];
      var listTween:GlideLite = GlideLite.to(numbers, 1, {length: 3});
      var pair:Array = [{x: 0}, {x: 10}];
      var pairTween:GlideLite = new GlideLite(pair, 1, {x: 20, ease: Linear.ease});
      tl.add(pairTween, 0);
      pairTween.render(0.5);
      trace("numbers are one target:", listTween._targets, listTween.target == numbers, "objects are each a target:",
            pairTween._targets.length, pair[0].x, pair[1].x);

      var roots:int = rootChildren();
      attempt("null target", function():* { return new GlideLite(null, 2, {x: 1, data: "d"}); });
      attempt("null target through to", function():* { return GlideLite.to(null, 0, null); });
      trace("nothing was placed on the root:", rootChildren() == roots);

      GlideLite.delayedCall(0.1, note("delayed"), ["p", 1]);
      GlideLite.delayedCall(0.1, note("second delayed"));
      GlideLite.to(pausedTarget, 0, {x: 1, paused: true});
      GlideLite.to(pausedTarget, 0.1, {x: 2, paused: true, ease: Linear.ease});
      trace("a paused zero-duration tween still renders at construction: x", pausedTarget.x);
      Animation.ticker.addEventListener("tick", onTick);
    }

    private static function rootChildren():int {
      var count:int = 0;
      for (var child:Animation = Animation._rootTimeline._first; child != null; child = child._next) count++;
      return count;
    }

    private function onTick(event:Event):void {
      flush("frame " + Animation._rootFrame + " at " + Animation._rootTimeline._time.toFixed(3) + ", paused x " +
            pausedTarget.x + ":");
    }
  }
}

// Timelines driven by hand under a parent taken off the root: the position grammar, add of arrays
// with each align and a stagger, nested arrays, functions and values that cannot be added, labels,
// the constructors and the stagger group, pause points, completion (once, and not with a paused
// child), backwards play, children shifted from negative starts, duration as a time scale, clear,
// remove by label and by target, and getTweensOf through nested timelines.
package {
  import lumio.display.Sprite;

  import com.glidekit.GlideLite;
  import com.glidekit.GlideTimeline;
  import com.glidekit.core.Animation;
  import com.glidekit.core.SimpleTimeline;
  import com.glidekit.easing.Linear;

  public class positions extends Sprite {
    private var lines:Array = [];
    private var holder:SimpleTimeline;

    private function note(text:String):Function {
      return function(...args):void { lines.push(text); };
    }

    private function flush():String {
      var text:String = lines.length ? lines.join(", ") : "-";
      lines.length = 0;
      return text;
    }

    // A timeline under a parent that nothing renders: the test moves it.
    private function timeline(vars:Object = null):GlideTimeline {
      var tl:GlideTimeline = new GlideTimeline(vars);
      holder.add(tl, 0);
      return tl;
    }

    private static function tween(duration:Number = 1, delay:Number = 0, vars:Object = null):GlideLite {
      vars = vars || {x: 1};
      vars.delay = delay;
      vars.ease = Linear.ease;
      return new GlideLite({x: 0}, duration, vars);
    }

    private static function starts(list:Array):String {
      var shown:Array = [];
      for each (var animation:Animation in list) shown.push(animation._startTime);
      return shown.join(" ");
    }

    public function positions() {
      holder = new SimpleTimeline();
      Animation._rootTimeline._remove(holder, true);
      holder._timeline = null;
      holder.autoRemoveChildren = false;

      // Each position on a timeline whose one tween ends at 2 and whose label "intro" is at 3.
      for each (var position:* in [3, "+=1", "-=0.5", "2.5", null, "intro", "intro+=2", "intro-=1", "outro",
                                   "outro+=1", "x=1"]) {
        var tl:GlideTimeline = timeline();
        tl.add(tween(2), 0);
        tl.addLabel("intro", 3);
        var t:GlideLite = tween(1, 0.25);
        tl.add(t, position);
        trace("add at", position === null ? "null" : '"' + position + '"', "starts", t._startTime, "(delay 0.25)",
              "labels", "outro" in tl._labels ? "outro " + tl.getLabelTime("outro") : "-");
      }
      var empty:GlideTimeline = timeline();
      var first:GlideLite = tween(1, 0.5);
      empty.add(first);
      trace("add on an empty timeline starts at its delay:", first._startTime);
      empty.addLabel("a", "b");
      trace("addLabel at a name that is no label:", empty.getLabelTime("a"), "no label made:", empty.getLabelTime("b"));
      empty.seek("nowhere");
      trace("seek to a name that is no label goes to", empty.time());
      var again:GlideLite = tween(1);
      empty.add(again, 1);
      empty.add(again, "+=0");
      trace("a child added again does not count towards the end:", again._startTime);

      var seq:Array = [tween(), tween(), tween()];
      timeline().add(seq, 0, "sequence", 0.5);
      trace("sequence with stagger 0.5:", starts(seq));
      var aligned:Array = [tween(1, 0.3), tween(1, 0.6)];
      timeline().add(aligned, 1, "start");
      trace("start at 1 ignores delays:", starts(aligned));
      var normal:Array = [tween(1, 0.2), tween(1, 0.2)];
      timeline().add(normal, 0, "normal", 1);
      trace("normal with stagger 1:", starts(normal));
      var nested:GlideTimeline = timeline();
      var a:GlideLite = tween();
      var b:GlideLite = tween(2);
      var c:GlideLite = tween();
      nested.add([[a, b], c], 0, "sequence");
      var inner:GlideTimeline = a.timeline as GlideTimeline;
      trace("an inner array becomes a timeline:", inner != null && inner != nested && b.timeline == inner,
            "holding", inner.getChildren().length, "lasting", inner.duration(), "then c at", c._startTime);
      var calls:GlideTimeline = timeline();
      calls.add(tween(2), 0);
      calls.add(note("function called"), 1);
      calls.add(42);
      calls.add("mark", 1.5);
      calls.render(0.5);
      calls.render(1.2);
      trace("a function is a delayed call at its position:", flush(), "label", calls.getLabelTime("mark"));

      var built:GlideTimeline = timeline();
      var o:Object = {x: 0, y: 0};
      built.to(o, 1, {x: 10, ease: Linear.ease}).from(o, 1, {y: 5, ease: Linear.ease}, 0)
           .fromTo(o, 0, {x: 1}, {x: 2}).set(o, {y: 7}).call(note("call"), null, "+=0.5");
      trace("to/from/fromTo/set/call: duration", built.duration(), "children", built.getChildren().length);
      built.render(0.5);
      trace("  at 0.5 x", o.x, "y", o.y, flush());
      built.render(1.6);
      trace("  at 1.6 x", o.x, "y", o.y, flush());
      var staggered:GlideTimeline = timeline();
      var targets:Array = [{x: 0}, {x: 0}, {x: 0}];
      staggered.staggerTo(targets, 1, {x: 1}, 0.2, "+=0", note("all done"));
      var group:GlideTimeline = staggered._first as GlideTimeline;
      trace("staggerTo makes one group timeline:", group != null && group._next == null, "tweens at",
            starts(group.getChildren()));
      for each (var st:Number in [0.5, 1.4, 1.5]) staggered.render(st);
      trace("  onCompleteAll when the group completes:", flush());

      var pausing:GlideTimeline = timeline();
      var p:Object = {x: 0};
      pausing.to(p, 4, {x: 4, ease: Linear.ease});
      pausing.addPause(2, note("paused callback"));
      pausing.render(1);
      pausing.render(3);
      trace("addPause at 2: time", pausing.time(), "paused", pausing.paused(), "x", p.x, flush());
      pausing.resume();
      pausing.render(2.5);
      trace("  resumed: paused", pausing.paused(), "x", p.x, flush());
      pausing.gotoAndStop(3.5);
      trace("  gotoAndStop(3.5): x", p.x, "paused", pausing.paused());
      pausing.render(1);
      trace("  played back over the pause point it stops there again: time", pausing.time(), flush());

      var appending:GlideTimeline = timeline();
      var one:GlideLite = tween(1);
      var two:GlideLite = tween(1);
      var three:GlideLite = tween(1);
      var four:GlideLite = tween(1);
      appending.append(one).append(two, 0.5).append(three, "later");
      appending.appendMultiple([four], -1);
      trace("append at the end, plus an offset, at a new label, appendMultiple -1:", starts([one, two, three, four]),
            "label later", appending.getLabelTime("later"));
      var inserting:GlideTimeline = timeline();
      var five:GlideLite = tween(1);
      var six:GlideLite = tween(1);
      inserting.insertMultiple([five, six], 2, "sequence");
      inserting.insert(tween(1), "intro");
      trace("insertMultiple at 2 in sequence:", starts([five, six]), "insert at a new label makes it at the end:",
            inserting.getLabelTime("intro"));

      var done:GlideTimeline = timeline({onComplete: note("complete"), onReverseComplete: note("reverse complete")});
      var order:Array = [];
      var first2:GlideLite = tween(1, 0, {x: 1, onUpdate: function():void { order.push("a"); }});
      var second:GlideLite = tween(1, 0, {x: 1, onUpdate: function():void { order.push("b"); }});
      done.add(first2, 0);
      done.add(second, 1);
      for each (var dt:Number in [0.5, 2, 3]) done.render(dt);
      trace("completion once:", flush(), "order forwards", order.join(""));
      order.length = 0;
      done.render(0.5);
      trace("backwards from the end renders", order.join(""), flush());
      done.render(0);
      trace("back at 0:", flush());
      var held:GlideTimeline = timeline({onComplete: note("complete")});
      held.add(tween(1), 0);
      held.add(tween(1, 0, {x: 1, paused: true}), 0);
      held.render(2);
      trace("with a paused child no completion:", flush());

      var shifted:GlideTimeline = timeline();
      var late:GlideLite = tween(1);
      var early:GlideLite = tween(1);
      shifted.add(late, 0);
      var startBefore:Number = shifted._startTime;
      shifted.add(early, -1);
      trace("a negative start shifts every child: duration", shifted.duration(), "starts", late._startTime,
            early._startTime, "own start moved by", shifted._startTime - startBefore);
      var scaled:GlideTimeline = timeline();
      scaled.add(tween(5), 0);
      scaled.duration(10);
      trace("duration(10) of 5 seconds: timeScale", scaled.timeScale(), "child duration", scaled._first.duration(),
            "totalDuration(20):", scaled.totalDuration(20).timeScale());

      var cleared:GlideTimeline = timeline();
      var kept:GlideLite = tween(1);
      cleared.add(kept, 0);
      cleared.addLabel("l", 0.5);
      cleared.render(0.5);
      cleared.clear(false);
      trace("clear(false): time", cleared.time(), "child disabled", kept._gc, "label kept", cleared.getLabelTime("l"));
      cleared.clear();
      trace("clear(): label", cleared.getLabelTime("l"));
      var removing:GlideTimeline = timeline();
      var target:Sprite = new Sprite();
      var ofTarget:GlideLite = new GlideLite(target, 1, {x: 5});
      var other:GlideLite = tween(1);
      removing.add(ofTarget, 0);
      removing.add(other, 0);
      removing.addLabel("intro", 0.5);
      removing.remove("intro");
      removing.remove(target);
      trace("remove by label:", removing.getLabelTime("intro"), "remove by target: its tween", ofTarget._gc, "other",
            other._gc);

      var outer:GlideTimeline = timeline();
      var middle:GlideTimeline = new GlideTimeline();
      var shared:Object = {x: 0};
      var direct:GlideLite = new GlideLite(shared, 1, {x: 1});
      var deep:GlideLite = new GlideLite(shared, 1, {x: 2});
      outer.add(direct, 0);
      outer.add(middle, 1);
      middle.add(deep, 0);
      var found:Array = outer.getTweensOf(shared);
      trace("getTweensOf through nested timelines:", found.length, found.indexOf(deep) != -1, "direct only:",
            outer.getTweensOf(shared, false).length, "usesFrames", outer.usesFrames());
    }
  }
}

// Repeating tweens driven by hand on a timeline taken off the root: the cycle and the time inside it
// across repeat delays, with and without yoyo; endless repeats; the time accessors inside a cycle;
// updateTo mid-way, near the end and before the start; the events a tween dispatches, in order, to
// listeners added either way ("change" reaches a listener given in vars too, also after invalidate).
// Then one yoyo tween with repeat delays on the root, traced frame by frame on the virtual clock.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;

  import com.glidekit.GlideMax;
  import com.glidekit.core.Animation;
  import com.glidekit.core.SimpleTimeline;
  import com.glidekit.easing.Linear;
  import com.glidekit.events.TweenEvent;

  public class repeats extends Sprite {
    private var lines:Array = [];
    private var clocked:Object = {x: 0};
    private var clockedTween:GlideMax;

    private static function handDriven():SimpleTimeline {
      var tl:SimpleTimeline = new SimpleTimeline();
      Animation._rootTimeline._remove(tl, true);
      tl._timeline = null;
      tl.autoRemoveChildren = false;
      return tl;
    }

    private function note(text:String):Function {
      return function(...args):void { lines.push(text); };
    }

    private function heard(event:TweenEvent):void {
      lines.push("event " + event.type + (event is TweenEvent ? "" : " (not a TweenEvent)"));
    }

    private function flush():String {
      var text:String = lines.length ? lines.join(", ") : "-";
      lines.length = 0;
      return text;
    }

    private function cycles(yoyo:Boolean):void {
      var tl:SimpleTimeline = handDriven();
      var o:Object = {x: 0};
      var tween:GlideMax = new GlideMax(o, 1, {x: 100, ease: Linear.ease, repeat: 2, repeatDelay: 0.5, yoyo: yoyo,
                                               onRepeat: note("repeat"), onComplete: note("complete")});
      tl.add(tween, 0);
      trace(yoyo ? "yoyo" : "plain", "totalDuration", tween.totalDuration());
      for each (var t:Number in [1.2, 1.5, 1.6, 2.0, 2.7, 4, 5]) {
        tween.render(t);
        trace("  at", t, "cycle", tween._cycle, "time", tween.time().toFixed(3), "x", o.x.toFixed(1), flush());
      }
      tween.render(0.5);
      trace("  back to 0.5: cycle", tween._cycle, "time", tween.time(), flush());
    }

    public function repeats() {
      cycles(false);
      cycles(true);

      var tl:SimpleTimeline = handDriven();
      var once:Object = {x: 0};
      var back:GlideMax = new GlideMax(once, 1, {x: 10, repeat: 1, yoyo: true});
      tl.add(back, 0);
      back.render(9);
      trace("repeat 1 with yoyo ends at time", back.time(), "ratio", back.ratio, "x", once.x);

      var endless:GlideMax = new GlideMax({x: 0}, 2, {x: 1, repeat: -1});
      tl.add(endless, 0);
      trace("endless totalDuration", endless.totalDuration(), "after totalDuration(5):", endless.totalDuration(5) == endless,
            endless.duration(), endless.totalDuration());
      endless.render(1000001);
      trace("endless at 1000001: cycle", endless._cycle, "time", endless.time());
      var scaled:GlideMax = new GlideMax({x: 0}, 1, {x: 1, repeat: 2, repeatDelay: 0.5});
      tl.add(scaled, 0);
      scaled.totalDuration(7);
      trace("totalDuration(7) with repeat 2, delay 0.5: duration", scaled.duration(), "total", scaled.totalDuration());
      scaled.repeat(0);
      trace("repeat(0) recomputes the total:", scaled.totalDuration(), "repeatDelay", scaled.repeatDelay(),
            "yoyo", scaled.yoyo(), scaled.yoyo(true) == scaled, scaled.yoyo());

      var accessors:GlideMax = new GlideMax({x: 0}, 1, {x: 1, repeat: 3, repeatDelay: 1, yoyo: true});
      tl.add(accessors, 0);
      accessors.render(0.5);
      accessors.time(2);
      trace("time(2) in the first cycle of duration 1: totalTime", accessors.totalTime(), "time", accessors.time());
      accessors.render(2.5);
      accessors.progress(0.25);
      trace("progress(0.25) in odd cycle", accessors._cycle, ": totalTime", accessors.totalTime(), "time",
            accessors.time(), "progress", accessors.progress());
      accessors.time(0.2);
      trace("time(0.2) there: totalTime", accessors.totalTime().toFixed(3), "cycle", accessors._cycle);
      accessors.totalProgress(0.5);
      trace("totalProgress(0.5): totalTime", accessors.totalTime(), "totalProgress", accessors.totalProgress());

      var u:Object = {x: 0};
      var retarget:GlideMax = new GlideMax(u, 1, {x: 100, ease: Linear.ease});
      tl.add(retarget, 0);
      retarget.render(0.5);
      retarget.updateTo({x: 200});
      trace("updateTo({x: 200}) at half-way: x", u.x);
      for each (var step:Number in [0.75, 1]) {
        retarget.render(step);
        trace("  at", step, "x", u.x);
      }
      var late:Object = {x: 0};
      var nearEnd:GlideMax = new GlideMax(late, 1, {x: 100, ease: Linear.ease});
      tl.add(nearEnd, 0);
      nearEnd.render(0.999);
      late.x = 500;
      nearEnd.updateTo({x: 600});
      trace("updateTo near the end starts from the current value at the same time: x", late.x.toFixed(1),
            "time", nearEnd.time());
      nearEnd.render(1);
      trace("  at the end x", late.x);
      var early:Object = {x: 0};
      var notStarted:GlideMax = new GlideMax(early, 1, {x: 100, ease: Linear.ease});
      tl.add(notStarted, 1);
      notStarted.updateTo({x: 50, y: 3});
      trace("updateTo before the start only merges: x", early.x, "initted", notStarted._initted,
            "vars.x", notStarted.vars.x, "vars.y", notStarted.vars.y);

      var e:Object = {x: 0};
      var events:GlideMax = new GlideMax(e, 1, {x: 1, repeat: 1, onStart: note("onStart"), onRepeat: note("onRepeat"),
                                                onComplete: note("onComplete"), onReverseComplete: note("onReverseComplete"),
                                                onUpdateListener: heard, onStartListener: heard});
      tl.add(events, 0);
      events.addEventListener(TweenEvent.REPEAT, heard);
      events.addEventListener(TweenEvent.COMPLETE, heard);
      events.addEventListener(TweenEvent.REVERSE_COMPLETE, heard);
      for each (var at:Number in [0.5, 1.5, 2, 1.5, 0]) {
        events.render(at);
        trace("events at", at + ":", flush());
      }
      events.invalidate();
      events.render(0.5);
      trace("after invalidate the vars listener still hears change:", flush());
      events.removeEventListener(TweenEvent.UPDATE, heard);
      events.render(0.7);
      trace("after its removal:", flush());
      var quiet:GlideMax = new GlideMax({x: 0}, 1, {x: 1, onUpdateListener: 5});
      trace("a listener key that is no function makes no dispatcher:", quiet.hasEventListener(TweenEvent.UPDATE),
            quiet.willTrigger(TweenEvent.UPDATE), quiet.dispatchEvent(new TweenEvent(TweenEvent.UPDATE)));
      GlideMax.to({x: 0}, 0, {x: 1, immediateRender: true, onUpdateListener: heard, onCompleteListener: heard});
      trace("a zero-length tween dispatches at construction:", flush());
      var copy:TweenEvent = new TweenEvent(TweenEvent.REPEAT, true, false).clone() as TweenEvent;
      trace("clone", copy.type, copy.bubbles, copy.cancelable, "VERSION", TweenEvent.VERSION, "version", GlideMax.version);

      // 0.25 s cycles with 0.125 s between them: cycle 0 ends at 0.25, cycle 1 runs back from 0.375
      // to 0.625, cycle 2 forwards from 0.75 to the end at 1.
      clockedTween = GlideMax.to(clocked, 0.25, {x: 24, ease: Linear.ease, repeat: 2, repeatDelay: 0.125, yoyo: true,
                                                 onRepeat: note("repeat"), onComplete: note("complete")});
      Animation.ticker.addEventListener("tick", onTick);
    }

    private function onTick(event:Event):void {
      trace("frame", Animation._rootFrame, "at", Animation._rootTimeline._time.toFixed(3), "cycle", clockedTween._cycle,
            "time", clockedTween.time().toFixed(3), "x", clocked.x.toFixed(2), flush());
    }
  }
}

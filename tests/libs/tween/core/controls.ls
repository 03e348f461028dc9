// The playback controls on a timeline driven by hand (taken off the root, a parentless timeline as
// the roots are): seeking
// with totalTime and time (wrapping, clamping, the uncapped render before the start), the time-scale
// floor, explicit NaN as a value, reverse and restart, pause and resume under smooth child timing,
// children in start order on a sorting timeline, and eventCallback with "{self}".
package {
  import lumio.display.Sprite;

  import com.glidekit.GlideLite;
  import com.glidekit.core.Animation;
  import com.glidekit.core.SimpleTimeline;
  import com.glidekit.easing.Linear;

  import testsupport.show;

  public class controls extends Sprite {
    private static function handDriven():SimpleTimeline {
      var tl:SimpleTimeline = new SimpleTimeline();
      Animation._rootTimeline._remove(tl, true);
      tl._timeline = null;
      return tl;
    }

    public function controls() {
      var tl:SimpleTimeline = handDriven();
      var o:Object = {x: 0};
      var t:GlideLite = new GlideLite(o, 5, {x: 10, ease: Linear.ease,
                                              onReverseComplete: function():void { trace("  reverse complete"); }});
      tl.add(t, 0);
      tl.render(1);
      trace("at 1: time", t.time(), "x", o.x);
      t.totalTime(-1);
      trace("totalTime(-1) of 5 wraps: time", t.totalTime(), "x", o.x, "start", t.startTime());
      t.totalTime(9);
      trace("totalTime(9) clamps:", t.totalTime(), "x", o.x, "disabled", t._gc, "linked", t.timeline != null);
      t.time(9);
      trace("time(9) clamps:", t.time(), "revived", !t._gc, t.timeline == tl);
      t.totalTime(-1, false, true);
      trace("uncapped totalTime(-1): rendered before the start, x", o.x, "start", t.startTime(),
            "active", t._active);
      t.restart();
      trace("restart: time", t.time(), "start", t.startTime());
      tl.render(3);
      t.reverse(0);
      trace("reverse(0) seeks to the end first: time", t.time(), "x", o.x, "reversed", t.reversed());
      t.play();
      trace("play: reversed", t.reversed(), "paused", t.paused(), "time", t.time());

      var a:Animation = new Animation(5);
      tl.add(a, 0);
      trace("timeScale(0)", a.timeScale(0).timeScale(), "timeScale(NaN)", a.timeScale(NaN).timeScale());
      a.timeScale(1);
      trace("duration(NaN) writes:", a.duration(NaN) == a, "duration()", a.duration(), "no argument reads:",
            a.duration(5) == a, a.duration());
      trace("progress of a zero-duration animation", new Animation(0).progress());

      // Paused at the parent's raw time 2, unpaused at 5: the start moves 3 later.
      var c:GlideLite = new GlideLite({x: 0}, 4, {x: 1});
      tl.add(c, 1);
      tl.render(2);
      var before:Number = c.startTime();
      c.paused(true);
      trace("paused at", c._pauseTime);
      tl.render(5);
      c.paused(false);
      trace("resumed: start moved by", c.startTime() - before, "pause time", c._pauseTime, "time", c.time());
      c.pause(1);
      trace("pause(1): time", c.time(), "paused", c.paused(), "; resume(2):", c.resume(2).time(), c.paused());

      // A sorting timeline keeps start order, and insertion order among equal starts.
      var sorted:SimpleTimeline = handDriven();
      sorted._sortChildren = true;
      for each (var entry:Array in [["B", 1], ["A", 0], ["C", 1], ["D", 0.5]]) {
        sorted.add(new Animation(1, {data: entry[0]}), entry[1]);
      }
      var names:Array = [];
      for (var child:Animation = sorted._first; child != null; child = child._next) names.push(child.data);
      trace("sorted children", names.join(" "), "last", sorted._last.data);

      var e:Animation = new Animation(1);
      var f:Function = function():void {};
      var params:Array = ["{self}", 3];
      trace("eventCallback onUpdate sets the cache:", e.eventCallback("onUpdate", f) == e, e._onUpdate == f,
            "reads back", e.eventCallback("onUpdate") == f);
      e.eventCallback("onUpdate", null);
      trace("null removes it:", e.vars.hasOwnProperty("onUpdate"), e._onUpdate);
      trace("type complete changes nothing:", e.eventCallback("complete", f) == e, e.vars.complete,
            "null type:", e.eventCallback(null));
      e.eventCallback("onComplete", f, params);
      trace("{self} stands for the animation:", e.vars.onCompleteParams[0] == e, e.vars.onCompleteParams[1],
            "given list unchanged", show(params));
      var plain:Array = [1, 2];
      e.eventCallback("onStart", f, plain);
      trace("a list without {self} is kept:", e.vars.onStartParams == plain);
    }
  }
}

// The overwrite modes as two-tween scenes on a timeline driven by hand: tween A moves x and y from 0
// to 1 (or only x, or ends early, or starts late), tween B moves x from 0.5 with the mode under test;
// what A keeps after B is made and after B starts. Then the registry's queries: getTweensOf (shared
// tweens once, none, only active), killTweensOf with a vars map in second place, _kill with
// _tempKill and "all", killDelayedCallsTo; and the purge of disabled tweens on the 60th ticker frame.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;

  import com.glidekit.GlideLite;
  import com.glidekit.core.Animation;
  import com.glidekit.core.SimpleTimeline;

  import testsupport.show;

  public class overwrite extends Sprite {
    private var purged:Object = {x: 0};

    private static function handDriven():SimpleTimeline {
      var tl:SimpleTimeline = new SimpleTimeline();
      Animation._rootTimeline._remove(tl, true);
      tl._timeline = null;
      tl.autoRemoveChildren = false;
      return tl;
    }

    private static function state(tween:GlideLite):String {
      if (tween._gc) return "disabled";
      var names:Array = [];
      for (var name:String in tween._propLookup) names.push(name);
      return tween._initted ? "keeps " + (names.sort().join(",") || "nothing") : "alive";
    }

    // A at aStart for aDuration moving aVars, B at 0.5 for 1 moving x with `mode`.
    private static function scene(label:String, mode:*, aVars:Object, aStart:Number, aDuration:Number):void {
      var tl:SimpleTimeline = handDriven();
      var target:Object = {x: 0, y: 0};
      aVars.overwrite = "none";
      var a:GlideLite = new GlideLite(target, aDuration, aVars);
      tl.add(a, aStart);
      var b:GlideLite = new GlideLite(target, 1, {x: 20, overwrite: mode});
      tl.add(b, 0.5);
      var made:String = state(a);
      tl.render(0.25);
      tl.render(0.75);
      trace(label, "| after B is made: A", made, "| after B starts: A", state(a), "| B", state(b));
    }

    public function overwrite() {
      scene("none", "none", {x: 10, y: 10}, 0, 1);
      scene("false", false, {x: 10, y: 10}, 0, 1);
      scene("all", "all", {x: 10, y: 10}, 0, 1);
      scene("all, A later", "all", {x: 10, y: 10}, 5, 1);
      scene("true", true, {x: 10, y: 10}, 0, 1);
      scene("auto", "auto", {x: 10, y: 10}, 0, 1);
      scene("auto, A only x", "auto", {x: 10}, 0, 1);
      scene("auto, A ended", "auto", {x: 10, y: 10}, 0, 0.1);
      scene("auto by number", 2, {x: 10, y: 10}, 0, 1);
      scene("concurrent", "concurrent", {x: 10, y: 10}, 0, 1);
      scene("concurrent, A ended", "concurrent", {x: 10, y: 10}, 0, 0.1);
      scene("allOnStart", "allOnStart", {x: 10, y: 10}, 0, 1);
      scene("allOnStart, A later", "allOnStart", {x: 10, y: 10}, 5, 1);
      scene("unknown name", "sometimes", {x: 10, y: 10}, 0, 1);

      // "preexisting" disables the tweens registered before B, not those after.
      var tl:SimpleTimeline = handDriven();
      var target:Object = {x: 0, y: 0};
      var before:GlideLite = new GlideLite(target, 5, {y: 10, overwrite: "none"});
      var b:GlideLite = new GlideLite(target, 5, {x: 10, overwrite: "preexisting"});
      var after:GlideLite = new GlideLite(target, 5, {y: 5, overwrite: "none"});
      for each (var t:GlideLite in [before, b, after]) tl.add(t, 0);
      tl.render(1);
      trace("preexisting | before B:", state(before), "| after B:", state(after));

      // Two "auto" tweens of x with one start: the later one takes x when it starts, and the first
      // remembers it lost it.
      tl = handDriven();
      target = {x: 0};
      var first:GlideLite = new GlideLite(target, 1, {x: 10});
      var second:GlideLite = new GlideLite(target, 1, {x: 20});
      tl.add(first, 0);
      tl.add(second, 0);
      tl.render(0.5);
      trace("same start | first", state(first), "overwritten", show(first._overwrittenProps ? first._overwrittenProps.x : null),
            "| second", state(second), "x", target.x);

      var shared:Object = {x: 0};
      var other:Object = {x: 0};
      var both:GlideLite = GlideLite.to([shared, other], 5, {x: 1});
      var own:GlideLite = GlideLite.to(shared, 5, {x: 2, overwrite: "none"});
      var found:Array = GlideLite.getTweensOf([shared, other]);
      trace("getTweensOf a list sharing a tween:", found.length, found.indexOf(both) != -1, found.indexOf(own) != -1,
            "| of nothing tweened:", show(GlideLite.getTweensOf({})), "| only active now:",
            GlideLite.getTweensOf(shared, true).length);

      var map:Object = {x: 0, y: 0};
      var xy:GlideLite = GlideLite.to(map, 5, {x: 1, y: 1, immediateRender: true});
      GlideLite.killTweensOf(map, {x: true});
      trace("killTweensOf with a vars map: keeps", state(xy), "overwritten x", xy._overwrittenProps.x);
      xy._kill({y: true, _tempKill: true});
      trace("_kill with _tempKill:", state(xy), "overwritten y", show(xy._overwrittenProps.y));
      var whole:GlideLite = GlideLite.to({x: 0}, 5, {x: 1});
      whole._kill("all");
      trace("_kill(\"all\")", state(whole), "| of another target:", xy._kill(null, {}), state(xy));
      var call:Function = function():void { trace("never called"); };
      GlideLite.delayedCall(0.1, call);
      GlideLite.delayedCall(0.2, call);
      GlideLite.killDelayedCallsTo(call);
      trace("killDelayedCallsTo leaves", GlideLite.getTweensOf(call).length);

      GlideLite.to(purged, 0.3, {x: 1});
      Animation.ticker.addEventListener("tick", onTick);
    }

    private function onTick(event:Event):void {
      var frame:Number = Animation._rootFrame;
      var list:Array = GlideLite._tweenLookup[purged];
      var line:String = "frame " + frame + ": " + (list ? list.length + " in the list, disabled " + list[0]._gc
                                                        : "no entry");
      if (frame == 1 || frame == 7 || frame == 8 || frame >= 59) trace(line);
    }
  }
}

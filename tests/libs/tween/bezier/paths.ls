// Bezier paths driven by hand, one JSON line per case that check_bezier.py recomputes with numpy:
// through-curves with curviness 1 and 0, the basic form, soft, quadratic and cubic control points,
// a closed loop, arc-length timing and equal shares per segment, extrapolation by an overshooting
// ease, and the direction of travel in degrees, with a quarter turn added and in radians. Then
// rounding, x killed while y goes on, the initial rotation at the start, and the data refused with
// "invalid Bezier data" (too few points for the type, a last group one point short, an orientation
// entry whose property has no path).
package {
  import lumio.display.Sprite;

  import com.glidekit.GlideMax;
  import com.glidekit.core.Animation;
  import com.glidekit.core.SimpleTimeline;
  import com.glidekit.easing.Ease;
  import com.glidekit.easing.Linear;

  import testsupport.attempt;

  public class paths extends Sprite {
    private static const TIMES:Array = [0, 0.05, 0.2, 0.35, 0.5, 0.65, 0.8, 0.95, 1];
    private var holder:SimpleTimeline;

    private function tweenOf(target:Object, vars:Object):GlideMax {
      vars.ease = vars.ease || Linear.ease;
      var tween:GlideMax = new GlideMax(target, 1, vars);
      holder.add(tween, 0);
      return tween;
    }

    // The bezier vars are traced as given, before the plugin writes into them.
    private function path(name:String, start:Object, bezier:Object, overshoot:Boolean = false,
                          key:String = "bezier"):void {
      var given:String = JSON.stringify(bezier);
      var target:Object = {x: start.x, y: start.y, rotation: 0, angle: 0};
      var vars:Object = {};
      vars[key] = bezier;
      if (overshoot) vars.ease = new Ease(function(p:Number, ...rest):Number { return p * 1.4 - 0.2; });
      var tween:GlideMax = tweenOf(target, vars);
      var steps:Array = [];
      for each (var t:Number in TIMES) {
        tween.render(t);
        steps.push([tween.ratio, target.x, target.y, target.rotation, target.angle]);
      }
      trace(JSON.stringify({name: name, key: key, start: start, bezier: JSON.parse(given), steps: steps}));
    }

    public function paths() {
      holder = new SimpleTimeline();
      Animation._rootTimeline._remove(holder, true);
      holder._timeline = null;
      holder.autoRemoveChildren = false;
      var zigzag:Array = [{x: 100, y: 50}, {x: 200, y: -20}, {x: 260, y: 120}, {x: 400, y: 100}];
      path("through from the current position", {x: 0, y: 0}, {values: zigzag});
      path("through from the first point", {x: 100, y: 50}, {values: zigzag, curviness: 1});
      path("curviness 0", {x: 0, y: 0}, {values: zigzag, curviness: 0});
      path("curviness 2, y alone", {x: 0, y: 0}, {values: zigzag, curviness: 2, correlate: "y"});
      path("basic", {x: 0, y: 0}, {values: zigzag, type: "thruBasic"});
      path("relative entries", {x: 10, y: 10}, {values: [{x: "+=50", y: 20}, {x: "+=100", y: "-=30"}]});
      path("plain array, bezierThrough key", {x: 0, y: 0}, zigzag, false, "bezierThrough");
      path("soft", {x: 0, y: 0}, {type: "soft", values: zigzag});
      path("quadratic", {x: 0, y: 0}, {type: "quadratic", values: [{x: 0, y: 0}, {x: 50, y: 100}, {x: 100, y: 0},
                                                                   {x: 150, y: -100}, {x: 200, y: 0}]});
      path("cubic", {x: 0, y: 0}, {type: "cubic", values: [{x: 0, y: 0}, {x: 30, y: 90}, {x: 70, y: 90}, {x: 100, y: 0},
                                                           {x: 130, y: -90}, {x: 170, y: -90}, {x: 200, y: 0}]});
      path("closed loop", {x: 0, y: 0}, {values: [{x: 100, y: 0}, {x: 100, y: 100}, {x: 0, y: 100}, {x: 0.02, y: 0}]});
      path("closed loop from its first point", {x: 100, y: 0},
           {values: [{x: 100, y: 0}, {x: 100, y: 100}, {x: 0, y: 100}, {x: 0, y: 0}, {x: 100, y: 0.01}]});
      path("equal shares per segment", {x: 0, y: 0}, {values: zigzag, timeResolution: 0});
      path("fine length table", {x: 0, y: 0}, {values: zigzag, timeResolution: 20});
      path("overshooting ease", {x: 0, y: 0}, {values: zigzag}, true);
      path("overshooting ease, equal shares", {x: 0, y: 0}, {values: zigzag, timeResolution: 0}, true);
      path("autoRotate degrees", {x: 0, y: 0}, {values: zigzag, autoRotate: true});
      path("autoRotate plus 90", {x: 0, y: 0}, {values: zigzag, autoRotate: 90});
      path("autoRotate radians", {x: 0, y: 0}, {values: zigzag, autoRotate: [["x", "y", "angle", 0, true]]});

      var rounded:Object = {x: 0, y: 0};
      var roundTween:GlideMax = tweenOf(rounded, {bezier: {values: zigzag}, roundProps: ["x"]});
      roundTween.render(0.3);
      trace("roundProps x: x", rounded.x, "y whole:", rounded.y == Math.round(rounded.y));
      var moving:Object = {x: 0, y: 0};
      var both:GlideMax = tweenOf(moving, {bezier: {values: zigzag}});
      both.render(0.5);
      var xAtHalf:Number = moving.x;
      both.kill({x: true});
      both.render(1);
      trace("x killed at half-way stays", moving.x == xAtHalf, "while y goes on to", moving.y);
      var turning:Object = {x: 0, y: 0, rotation: 33};
      var turn:GlideMax = tweenOf(turning, {bezier: {values: zigzag, autoRotate: true}});
      turn.render(0.5);
      var midway:Number = turning.rotation;
      turn.render(0);
      trace("at the start the rotation read at init comes back:", turning.rotation, "(half-way it was turned:",
            midway != 33, ")");
      var oriented:Object = {x: 0, y: 0, rotation: 0};
      var killedTurn:GlideMax = tweenOf(oriented, {bezier: {values: zigzag}, orientToBezier: true});
      killedTurn.render(0.5);
      killedTurn.kill({y: true});
      killedTurn.render(0.7);
      trace("killing y drops the orientation that read it: x moves", oriented.x > 100);

      for each (var bad:Array in [["quadratic with 2 points", {type: "quadratic", values: [{x: 1}, {x: 2}]}],
                                  ["quadratic with 4 points", {type: "quadratic", values: [{x: 1}, {x: 2}, {x: 3}, {x: 4}]}],
                                  ["cubic with 5 points", {type: "cubic", values: [{x: 1}, {x: 2}, {x: 3}, {x: 4}, {x: 5}]}],
                                  ["soft with 1 point", {type: "soft", values: [{x: 1}]}],
                                  ["through with no points", {values: []}],
                                  ["through with its one point where it is", {values: [{x: 0}]}],
                                  ["orientation without a y path", {values: [{x: 5}, {x: 9}], autoRotate: true}]]) {
        var target:Object = {x: 0, y: 0, rotation: 0};
        var tween:GlideMax = tweenOf(target, {bezier: bad[1]});
        attempt(bad[0], function():* { tween.render(0.5); return target.x; });
      }
    }
  }
}

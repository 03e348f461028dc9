// The display and value plugins on a display object and plain values, on a timeline driven by hand:
// "autoAlpha" hides at 0 and shows above 0 (and leaves visible alone once another tween took it),
// "visible" switches at the end (at the start of a from-tween), "volume" on an object with its own
// volume tweens that member, "shortRotation" turns the short way (degrees and radians), "roundProps"
// rounds members and plugins it names, "endArray" tweens the elements that differ.
package {
  import lumio.display.Sprite;

  import com.glidekit.GlideLite;
  import com.glidekit.core.Animation;
  import com.glidekit.core.SimpleTimeline;
  import com.glidekit.easing.Linear;
  import com.glidekit.plugins.AutoAlphaPlugin;
  import com.glidekit.plugins.EndArrayPlugin;
  import com.glidekit.plugins.FrameLabelPlugin;
  import com.glidekit.plugins.FramePlugin;
  import com.glidekit.plugins.RoundPropsPlugin;
  import com.glidekit.plugins.ShortRotationPlugin;
  import com.glidekit.plugins.TweenPlugin;
  import com.glidekit.plugins.VisiblePlugin;
  import com.glidekit.plugins.VolumePlugin;

  import testsupport.show;

  public class values extends Sprite {
    private var tl:SimpleTimeline;

    private function run(target:Object, vars:Object, times:Array, shown:Function):void {
      vars.ease = Linear.ease;
      var tween:GlideLite = vars.runBackwards ? GlideLite.from(target, 1, vars) : new GlideLite(target, 1, vars);
      tl.add(tween, 0);
      var out:Array = [];
      for each (var t:Number in times) {
        tween.render(t);
        out.push(t + ": " + shown());
      }
      trace("  " + out.join(" | "));
    }

    public function values() {
      TweenPlugin.activate([AutoAlphaPlugin, EndArrayPlugin, FramePlugin, VisiblePlugin, VolumePlugin, FrameLabelPlugin,
                            RoundPropsPlugin, ShortRotationPlugin]);
      tl = new SimpleTimeline();
      Animation._rootTimeline._remove(tl, true);
      tl._timeline = null;
      tl.autoRemoveChildren = false;

      var box:Sprite = new Sprite();
      var shownBox:Function = function():String { return box.alpha.toFixed(2) + " " + box.visible; };
      trace("autoAlpha 0 hides at the end:");
      run(box, {autoAlpha: 0}, [0.5, 1], shownBox);
      trace("autoAlpha 1 shows above 0:");
      run(box, {autoAlpha: 1}, [0.25, 1], shownBox);
      trace("autoAlpha after another tween took visible:");
      var keep:GlideLite = new GlideLite(box, 1, {autoAlpha: 0, ease: Linear.ease});
      tl.add(keep, 0);
      keep.render(0.5);
      new GlideLite(box, 0, {visible: true});
      keep.render(1);
      trace("  alpha", box.alpha, "visible", box.visible);

      trace("visible false keeps showing until the end:");
      box.visible = true;
      run(box, {visible: false}, [0.5, 0.99, 1], function():String { return String(box.visible); });
      trace("visible false in a zero-duration tween: at once", (new GlideLite(box, 0, {visible: true}), box.visible),
            (new GlideLite(box, 0, {visible: false}), box.visible));
      trace("visible false in a from-tween: at its start, then the value found at init:");
      box.visible = true;
      run(box, {visible: false, runBackwards: true}, [0, 0.5, 1], function():String { return String(box.visible); });

      var level:Object = {volume: 1};
      trace("volume on an object with its own volume tweens it:");
      run(level, {volume: 0.5}, [0.5, 1], function():String { return String(level.volume); });

      var dial:Object = {shortRotation: 0};
      for each (var turn:Array in [[350, 10], [10, 350], [0, 180], [180, 0], [0, "+=90"], [0, "90"], [0, "-=450"]]) {
        var angles:Object = {r: turn[0]};
        var rt:GlideLite = new GlideLite(angles, 1, {shortRotation: {r: turn[1]}, ease: Linear.ease});
        tl.add(rt, 0);
        rt.render(0.5);
        var half:Number = angles.r;
        rt.render(1);
        trace("shortRotation", turn[0], "to", show(turn[1]), ": halfway", half, "end", angles.r);
      }
      var radians:Object = {r: 0};
      var rr:GlideLite = new GlideLite(radians, 1, {shortRotation: {r: Math.PI * 1.5, useRadians: true}, ease: Linear.ease});
      tl.add(rr, 0);
      rr.render(1);
      trace("shortRotation in radians 0 to 1.5π ends at", (radians.r / Math.PI).toFixed(6), "π; a number is declined:",
            (new GlideLite(dial, 0, {shortRotation: 45}), dial.shortRotation));

      var point:Object = {x: 0, y: 0};
      trace("roundProps x:");
      run(point, {x: 10, y: 10, roundProps: ["x"]}, [0.33, 0.66], function():String { return point.x + " " + point.y; });
      var needle:Object = {r: 0};
      trace("roundProps naming a plugin's key:");
      run(needle, {shortRotation: {r: 100}, roundProps: "shortRotation"}, [0.333], function():String { return String(needle.r); });

      var list:Array = [0, 5, null, 7];
      trace("endArray [0, 5, null, 7] to [10, 5, 20]:");
      run(list, {endArray: [10, 5, 20]}, [0.5, 1], function():String { return show(list); });
      var ints:Array = [0, 0];
      trace("endArray rounded:");
      run(ints, {endArray: [3, -3], roundProps: "endArray"}, [0.5], function():String { return show(ints); });
      var notArray:Object = {endArray: 0};
      trace("endArray on no array is a member:", (new GlideLite(notArray, 0, {endArray: 4}), notArray.endArray));
    }
  }
}

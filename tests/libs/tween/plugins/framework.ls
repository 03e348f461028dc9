// The plugin framework: activation (a class without API 2 registers nothing), _addTween's relative
// and absolute ends and the values it refuses, rounding half away from zero, setter functions called,
// the list sorted by priority at "_onInitAllProps", and the kill hook: a plugin's own key unlinks it,
// some of its names leave it running with the rest.
package {
  import lumio.display.Sprite;

  import com.glidekit.GlideLite;
  import com.glidekit.core.Animation;
  import com.glidekit.core.PropTween;
  import com.glidekit.core.SimpleTimeline;
  import com.glidekit.easing.Linear;
  import com.glidekit.plugins.AutoAlphaPlugin;
  import com.glidekit.plugins.RoundPropsPlugin;
  import com.glidekit.plugins.ShortRotationPlugin;
  import com.glidekit.plugins.TweenPlugin;

  import testsupport.show;

  public class framework extends Sprite {
    private static function handDriven():SimpleTimeline {
      var tl:SimpleTimeline = new SimpleTimeline();
      Animation._rootTimeline._remove(tl, true);
      tl._timeline = null;
      tl.autoRemoveChildren = false;
      return tl;
    }

    private static function listOf(first:PropTween):String {
      var names:Array = [];
      for (var pt:PropTween = first; pt != null; pt = pt._next) names.push(pt.n + "(" + pt.pr + ")");
      return names.join(" ");
    }

    public function framework() {
      trace("activate with a class that has no API 2:", TweenPlugin.activate([Sprite]), "registered",
            show(GlideLite._plugins.x));
      TweenPlugin.activate([AutoAlphaPlugin, RoundPropsPlugin, ShortRotationPlugin]);
      trace("activated:", GlideLite._plugins.autoAlpha == AutoAlphaPlugin, GlideLite._plugins.roundProps == RoundPropsPlugin,
            GlideLite._onPluginEvent == TweenPlugin._onTweenEvent);

      var plugin:TweenPlugin = new TweenPlugin("test");
      var target:Object = {x: 10};
      for each (var end:* in ["+=5", "-=5", "15", 15, 10, "+=0", null, "x=5", "abc"]) {
        var pt:PropTween = plugin._addTween(target, "x", 10, end);
        trace("start 10, end", show(end), "->", pt ? "change " + pt.c + " named " + pt.n : "nothing added");
      }

      var rounded:TweenPlugin = new TweenPlugin("round");
      var values:Object = {};
      var ends:Array = [2.5, -2.5, 0.49, -0.49, 0];
      for (var i:int = 0; i < ends.length; ++i) {
        values["v" + i] = 0;
        rounded._addTween(values, "v" + i, 0, ends[i], null, true);
      }
      rounded.setRatio(1);
      trace("rounded ends 2.5 -2.5 0.49 -0.49 0 (adds nothing):", values.v0, values.v1, values.v2, values.v3, values.v4);

      var calls:Array = [];
      var setter:Object = {set: function(v:Number):void { calls.push(v); }};
      var called:TweenPlugin = new TweenPlugin("called");
      called._addTween(setter, "set", 0, 4);
      called.setRatio(0.5);
      called.setRatio(1);
      trace("a function member is called:", show(calls), "still a function", setter.set is Function);

      // roundProps (-1) renders after everything else; equal priorities end reversed.
      var tl:SimpleTimeline = handDriven();
      var shape:Object = {rotation: 0, x: 0, y: 0, alpha: 1, visible: true};
      var sorted:GlideLite = new GlideLite(shape, 1, {roundProps: "x", x: 10.5, autoAlpha: 0,
                                                     shortRotation: {rotation: 90}, y: 3, ease: Linear.ease});
      tl.add(sorted, 0);
      sorted.render(0.5);
      var last:PropTween = sorted._firstPT;
      while (last._next != null) last = last._next;
      trace("after _onInitAllProps roundProps is last:", last.n, last.pr);
      // A list built by hand: equal priorities end in the reverse of their order.
      var bare:GlideLite = new GlideLite({}, 1, {});
      var list:PropTween = null;
      for each (var entry:Array in [["e", 0], ["d", -1], ["c", 0], ["b", 2], ["a", 0]]) {
        list = new PropTween({}, "p", 0, 1, entry[0], false, list, entry[1]);
      }
      bare._firstPT = list;
      trace("sorted by hand:", listOf(list), "->", TweenPlugin._onTweenEvent("_onInitAllProps", bare), listOf(bare._firstPT));

      var turning:Object = {rotation: 0, tilt: 0};
      var turn:GlideLite = new GlideLite(turning, 1, {shortRotation: {rotation: 90, tilt: 40}, ease: Linear.ease});
      tl.add(turn, 0);
      turn.render(0.5);
      var rotator:ShortRotationPlugin = turn._firstPT.t as ShortRotationPlugin;
      turn._kill({rotation: true});
      turn.render(1);
      trace("killing rotation keeps the plugin for tilt:", show(rotator._overwriteProps), "linked", turn._firstPT != null,
            "rotation", turning.rotation, "tilt", turning.tilt);
      var fade:Object = {alpha: 1, visible: true};
      var fading:GlideLite = new GlideLite(fade, 1, {autoAlpha: 0, ease: Linear.ease});
      tl.add(fading, 0);
      fading.render(0.5);
      var fader:TweenPlugin = fading._firstPT.t as TweenPlugin;
      fading._kill({autoAlpha: true});
      trace("killing its own key empties it:", show(fader._overwriteProps), "unlinked", fading._firstPT == null,
            "tween disabled", fading._gc);
    }
  }
}

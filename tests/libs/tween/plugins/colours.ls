// The colour plugins at fixed ratios, one JSON line per case (check_colours.py recomputes each with
// numpy from the case's start, vars and ratio): tint and removeTint of display objects, the
// colorTransform forms (channels, tint by amount, exposure, brightness) on a display object and on a
// colour transform itself, and hexColors per channel, truncated and overshooting. Then what the
// plugins leave alone: alpha, channels other code set between renders, properties already at their
// end colour, and a killed colour beside one that goes on.
package {
  import lumio.display.Shape;
  import lumio.display.Sprite;
  import lumio.geom.ColorTransform;

  import com.glidekit.GlideLite;
  import com.glidekit.GlideMax;
  import com.glidekit.core.Animation;
  import com.glidekit.core.SimpleTimeline;
  import com.glidekit.easing.Ease;
  import com.glidekit.easing.Linear;

  public class colours extends Sprite {
    private static const CHANNELS:Array = ["redMultiplier", "greenMultiplier", "blueMultiplier", "alphaMultiplier",
                                           "redOffset", "greenOffset", "blueOffset", "alphaOffset"];
    private var holder:SimpleTimeline;

    private static function channels(ct:ColorTransform):Array {
      var values:Array = [];
      for each (var name:String in CHANNELS) values.push(ct[name]);
      return values;
    }

    private function tweenOf(target:Object, vars:Object):GlideMax {
      vars.ease = vars.ease || Linear.ease;
      var tween:GlideMax = new GlideMax(target, 1, vars);
      holder.add(tween, 0);
      return tween;
    }

    // start: the colour transform the object has before the tween, as channel values.
    private function transformCase(plugin:String, value:*, start:Array, onTransform:Boolean):void {
      var initial:ColorTransform = new ColorTransform(start[0], start[1], start[2], start[3], start[4], start[5],
                                                      start[6], start[7]);
      var target:Object;
      var shape:Shape = null;
      if (onTransform) {
        target = initial;
      } else {
        shape = new Shape();
        shape.transform.colorTransform = initial;
        target = shape;
      }
      var vars:Object = {};
      vars[plugin] = value;
      var tween:GlideMax = tweenOf(target, vars);
      for each (var ratio:Number in [0.25, 0.5, 1]) {
        tween.render(ratio);
        var got:ColorTransform = onTransform ? initial : shape.transform.colorTransform;
        trace(JSON.stringify({plugin: plugin, value: value, start: start, ratio: ratio,
                              on: onTransform ? "colorTransform" : "display", got: channels(got)}));
      }
    }

    public function colours() {
      holder = new SimpleTimeline();
      Animation._rootTimeline._remove(holder, true);
      holder._timeline = null;
      holder.autoRemoveChildren = false;
      var plain:Array = [1, 1, 1, 1, 0, 0, 0, 0];
      var tinted:Array = [0.25, 0.5, 0.75, 0.5, 40, 80, 120, 10];
      transformCase("tint", 0xFF0000, plain, false);
      transformCase("tint", 0x3366CC, tinted, false);
      transformCase("tint", null, tinted, false);
      transformCase("removeTint", true, tinted, false);
      transformCase("colorTransform", {tint: 0x0000FF, tintAmount: 0.5}, plain, false);
      transformCase("colorTransform", {color: 0x804020, tintAmount: 0.25}, tinted, false);
      transformCase("colorTransform", {exposure: 2}, plain, false);
      transformCase("colorTransform", {exposure: 0.5}, tinted, false);
      transformCase("colorTransform", {brightness: 0.5}, plain, false);
      transformCase("colorTransform", {brightness: 1.5}, tinted, false);
      transformCase("colorTransform", {redOffset: 100}, tinted, false);
      transformCase("colorTransform", {redMultiplier: 2, blueOffset: -50, alphaMultiplier: 0.5}, plain, true);

      var swatch:Object = {fill: 0x000000, line: 0x123456, back: 0xFFFFFF};
      var colour:int = 0x00FF80;
      var setter:Object = {colour: function(...value):* {
        if (value.length == 0) return colour;
        colour = value[0];
      }};
      var hex:GlideMax = tweenOf(swatch, {hexColors: {fill: 0xFFFFFF, line: 0xFEDCBA, back: 0xFFFFFF}});
      var viaFunction:GlideMax = tweenOf(setter, {hexColors: {colour: 0xFF0000}});
      var overshoot:Object = {fill: 0x10F010};
      var back:GlideMax = tweenOf(overshoot, {hexColors: {fill: 0xF01010},
                                            ease: new Ease(function(p:Number, ...rest):Number { return 1.5 * p - 0.25; })});
      for each (var ratio:Number in [0, 0.5, 0.75, 0.9, 1]) {
        hex.render(ratio);
        viaFunction.render(ratio);
        back.render(ratio);
        trace(JSON.stringify({plugin: "hexColors", ratio: ratio,
                              cases: [[0x000000, 0xFFFFFF, swatch.fill], [0x123456, 0xFEDCBA, swatch.line],
                                      [0x00FF80, 0xFF0000, colour], [0x10F010, 0xF01010, overshoot.fill]],
                              eases: ["linear", "linear", "linear", "overshoot"]}));
      }
      trace("a colour already at its end is not taken:", hex.vars.hexColors.back == swatch.back,
            "overwrite names", hex._firstPT.t._overwriteProps.join(" "));

      var keep:Shape = new Shape();
      keep.transform.colorTransform = new ColorTransform(1, 1, 1, 0.5, 0, 0, 0, 0);
      var red:GlideMax = tweenOf(keep, {tint: 0xFF0000});
      red.render(0.5);
      var between:ColorTransform = keep.transform.colorTransform;
      between.alphaMultiplier = 0.25;
      keep.transform.colorTransform = between;
      red.render(1);
      trace("tint keeps alpha and what others set between renders: alpha", keep.transform.colorTransform.alphaMultiplier,
            "colour", keep.transform.colorTransform.color.toString(16));
      var two:Object = {a: 0, b: 0};
      var both:GlideMax = tweenOf(two, {hexColors: {a: 0xFF, b: 0xFF00}});
      both.render(0.5);
      both.kill({a: true});
      both.render(1);
      trace("killing one colour: a", two.a.toString(16), "b", two.b.toString(16));
      var notDisplay:Object = {tint: 0};
      tweenOf(notDisplay, {tint: 0xFF}).render(1);
      trace("tint on an object that is no display object tweens it as a member:", notDisplay.tint);
    }
  }
}

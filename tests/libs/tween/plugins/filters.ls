// The filter plugins driven by hand: where the tweened filter goes in the list (appended, at an
// index past the end, a second one with addFilter, the last of its class otherwise, found again when
// someone inserts another in front), properties set at once, colours channel by channel, removal at
// the completing render; and the colour matrix adjustments as JSON lines that check_colours.py
// recomputes with numpy (the matrix functions alone, and a tween's matrix half-way and at the end).
package {
  import lumio.display.Shape;
  import lumio.display.Sprite;
  import lumio.filters.BlurFilter;
  import lumio.filters.ColorMatrixFilter;
  import lumio.filters.DropShadowFilter;
  import lumio.filters.GlowFilter;

  import com.glidekit.GlideMax;
  import com.glidekit.core.Animation;
  import com.glidekit.core.SimpleTimeline;
  import com.glidekit.easing.Linear;
  import com.glidekit.plugins.ColorMatrixFilterPlugin;

  public class filters extends Sprite {
    private var holder:SimpleTimeline;

    private function tweenOf(target:Object, vars:Object):GlideMax {
      vars.ease = Linear.ease;
      var tween:GlideMax = new GlideMax(target, 1, vars);
      holder.add(tween, 0);
      return tween;
    }

    private static function list(target:Shape):String {
      var shown:Array = [];
      for each (var filter:Object in target.filters) {
        if (filter is BlurFilter) {
          shown.push("blur(" + filter.blurX + "," + filter.blurY + " q" + filter.quality + ")");
        } else if (filter is GlowFilter) {
          shown.push("glow(" + filter.color.toString(16) + " a" + filter.alpha + " b" + filter.blurX + " s" +
                     filter.strength + " q" + filter.quality + (filter.inner ? " inner" : "") + ")");
        } else if (filter is DropShadowFilter) {
          shown.push("shadow(d" + filter.distance + " " + filter.angle + "° " + filter.color.toString(16) +
                     (filter.hideObject ? " hidden" : "") + ")");
        } else {
          shown.push(String(filter));
        }
      }
      return shown.length ? shown.join(" ") : "none";
    }

    public function filters() {
      holder = new SimpleTimeline();
      Animation._rootTimeline._remove(holder, true);
      holder._timeline = null;
      holder.autoRemoveChildren = false;

      var plain:Shape = new Shape();
      var blur:GlideMax = tweenOf(plain, {blurFilter: {blurX: 10, blurY: 20}});
      blur.render(0.5);
      trace("blur on no filters, half-way:", list(plain));
      var indexed:Shape = new Shape();
      indexed.filters = [new GlowFilter()];
      tweenOf(indexed, {blurFilter: {blurX: 8, index: 3}}).render(1);
      trace("index 3 past one filter:", list(indexed));
      var glowing:Shape = new Shape();
      glowing.filters = [new GlowFilter(0x000000, 1, 4, 4, 2, 1), new BlurFilter(2, 2, 1)];
      var glow:GlideMax = tweenOf(glowing, {glowFilter: {color: 0xFF8000, blurX: 12, quality: 3, inner: true}});
      glow.render(0.5);
      trace("the last glow, colour per channel, quality and inner at once:", list(glowing));
      glowing.filters = [new GlowFilter(0x00FF00, 1, 1, 1, 1, 1)].concat(glowing.filters);
      glow.render(1);
      trace("after another glow was put in front:", list(glowing));
      tweenOf(glowing, {glowFilter: {blurX: 6, addFilter: true}}).render(1);
      trace("addFilter appends:", list(glowing));
      var shadowed:Shape = new Shape();
      var shadow:GlideMax = tweenOf(shadowed, {dropShadowFilter: {distance: 8, color: 0x336699, hideObject: true,
                                                                  remove: true}});
      shadow.render(0.5);
      trace("shadow half-way:", list(shadowed));
      shadow.render(1);
      trace("removed at the end:", list(shadowed));
      shadow.render(0.25);
      trace("back in when rendered again:", list(shadowed));
      var fromShadow:Shape = new Shape();
      GlideMax.from(fromShadow, 1, {dropShadowFilter: {distance: 5, remove: true}});
      trace("a from-tween's start values do not remove:", list(fromShadow));
      var killed:Shape = new Shape();
      var both:GlideMax = tweenOf(killed, {blurFilter: {blurX: 10}, glowFilter: {blurX: 10}});
      both.render(0.5);
      both.kill({blurFilter: true});
      both.render(1);
      trace("killing the blur key keeps the glow going:", list(killed));

      var m:Array = ColorMatrixFilterPlugin._idMatrix;
      var adjustments:Array = [
        ["brightness", 1.2, ColorMatrixFilterPlugin.setBrightness(m, 1.2)],
        ["brightness", 1.005, ColorMatrixFilterPlugin.setBrightness(m, 1.005)],
        ["contrast", 1, ColorMatrixFilterPlugin.setContrast(m, 1)],
        ["contrast", 0.5, ColorMatrixFilterPlugin.setContrast(m, 0.5)],
        ["hue", 0, ColorMatrixFilterPlugin.setHue(m, 0)],
        ["hue", 90, ColorMatrixFilterPlugin.setHue(m, 90)],
        ["saturation", 0, ColorMatrixFilterPlugin.setSaturation(m, 0)],
        ["saturation", 1, ColorMatrixFilterPlugin.setSaturation(m, 1)],
        ["threshold", 0.5, ColorMatrixFilterPlugin.setThreshold(m, 0.5)],
        ["colorize", 0xFF8040, ColorMatrixFilterPlugin.colorize(m, 0xFF8040, 0.5)],
        ["colorize0", 0xFF8040, ColorMatrixFilterPlugin.colorize(m, 0xFF8040, 0)],
        ["contrastThenHue", 45, ColorMatrixFilterPlugin.setHue(ColorMatrixFilterPlugin.setContrast(m, 0.3), 45)]
      ];
      for each (var row:Array in adjustments) {
        trace(JSON.stringify({plugin: "colorMatrix", adjust: row[0], amount: row[1], got: row[2]}));
      }
      trace("no number leaves the matrix itself:", ColorMatrixFilterPlugin.setHue(m, NaN) == m,
            ColorMatrixFilterPlugin.applyMatrix(null, m) == m);
      var graded:Shape = new Shape();
      var vars:Object = {brightness: 1.1, contrast: 1.2, hue: 30, saturation: 0.4};
      var matrixTween:GlideMax = tweenOf(graded, {colorMatrixFilter: vars});
      for each (var ratio:Number in [0.5, 1]) {
        matrixTween.render(ratio);
        trace(JSON.stringify({plugin: "colorMatrixTween", vars: vars, ratio: ratio,
                              got: ColorMatrixFilter(graded.filters[0]).matrix}));
      }
      var given:Shape = new Shape();
      var fixed:Array = [0.5, 0, 0, 0, 10, 0, 0.5, 0, 0, 10, 0, 0, 0.5, 0, 10, 0, 0, 0, 1, 0];
      tweenOf(given, {colorMatrixFilter: {matrix: fixed, hue: 90}}).render(1);
      trace("a given matrix ignores the adjustments:", ColorMatrixFilter(given.filters[0]).matrix.join(","));
      var relative:GlideMax = tweenOf(given, {colorMatrixFilter: {relative: true, brightness: 1.5}});
      relative.render(1);
      trace("relative adjusts the current matrix:", ColorMatrixFilter(given.filters[0]).matrix.join(","));
    }
  }
}

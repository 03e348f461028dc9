// "colorTransform": tweens a display object's colour transform (or a colour transform itself) to
// the channels the value names, to a "tint" (or "color") by "tintAmount", or to an "exposure" or a
// "brightness" (1 is neutral for both); channels the value does not name keep their current values.
package com.glidekit.plugins {
  import lumio.display.DisplayObject;
  import lumio.geom.ColorTransform;

  import com.glidekit.GlideLite;

  public class ColorTransformPlugin extends TintPlugin {
    public static const API:Number = 2;

    public function ColorTransformPlugin() {
      super("colorTransform");
    }

    override public function _onInitTween(target:Object, value:*, tween:GlideLite):Boolean {
      var start:ColorTransform;
      var end:ColorTransform = new ColorTransform();
      if (target is DisplayObject) {
        _transform = (target as DisplayObject).transform;
        start = _transform.colorTransform;
      } else if (target is ColorTransform) {
        start = target as ColorTransform;
      } else {
        return false;
      }
      var given:ColorTransform = value as ColorTransform;
      end.concat(given != null ? given : start);
      for (var key:String in value) {
        if (key == "tint" || key == "color") {
          if (value[key] != null) end.color = int(value[key]);
        } else if (key != "tintAmount" && key != "exposure" && key != "brightness") {
          end[key] = value[key];
        }
      }
      if (given == null) {
        if (value.tintAmount is Number) {
          var amount:Number = value.tintAmount;
          var ratio:Number = amount / (1 - (end.redMultiplier + end.greenMultiplier + end.blueMultiplier) / 3);
          end.redOffset *= ratio;
          end.greenOffset *= ratio;
          end.blueOffset *= ratio;
          end.redMultiplier = end.greenMultiplier = end.blueMultiplier = 1 - amount;
        } else if (value.exposure is Number) {
          end.redOffset = end.greenOffset = end.blueOffset = 255 * (value.exposure - 1);
          end.redMultiplier = end.greenMultiplier = end.blueMultiplier = 1;
        } else if (value.brightness is Number) {
          var brightness:Number = value.brightness;
          end.redOffset = end.greenOffset = end.blueOffset = Math.max(0, 255 * (brightness - 1));
          end.redMultiplier = end.greenMultiplier = end.blueMultiplier = 1 - Math.abs(brightness - 1);
        }
      }
      _init(start, end);
      return true;
    }
  }
}

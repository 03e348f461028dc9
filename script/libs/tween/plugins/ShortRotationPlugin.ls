// "shortRotation": turns each named rotation member the shorter way round to its end angle (degrees,
// or radians with "useRadians"). Numbers are end angles; strings are always relative.
package com.glidekit.plugins {
  import com.glidekit.GlideLite;

  public class ShortRotationPlugin extends TweenPlugin {
    public static const API:Number = 2;

    public function ShortRotationPlugin() {
      super("shortRotation");
      _overwriteProps.pop();
    }

    override public function _onInitTween(target:Object, value:*, tween:GlideLite):Boolean {
      if (value is Number) return false;
      var useRadians:Boolean = value.useRadians == true;
      for (var p:String in value) {
        if (p == "useRadians") continue;
        var start:Number = GlideLite.startValue(target, p);
        var end:* = value[p];
        _initRotation(target, p, start, end is Number ? Number(end) : start + Number(String(end).split("=").join("")),
                      useRadians);
      }
      return true;
    }

    // A difference of exactly half a turn goes the other way (+180 becomes -180 and back).
    public function _initRotation(target:Object, p:String, start:Number, end:Number, useRadians:Boolean = false):void {
      var cap:Number = useRadians ? Math.PI * 2 : 360;
      var dif:Number = (end - start) % cap;
      if (dif != dif % (cap / 2)) dif = dif < 0 ? dif + cap : dif - cap;
      _addTween(target, p, start, start + dif, p);
      _overwriteProps[_overwriteProps.length] = p;
    }
  }
}

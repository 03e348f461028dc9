// "dropShadowFilter": tweens a drop shadow filter of the target, its colour channel by channel.
package com.glidekit.plugins {
  import lumio.filters.DropShadowFilter;

  import com.glidekit.GlideLite;

  public class DropShadowFilterPlugin extends FilterPlugin {
    public static const API:Number = 2;
    public static const _propNames:Array = ["distance", "angle", "color", "alpha", "blurX", "blurY", "strength",
                                            "quality", "inner", "knockout", "hideObject"];

    public function DropShadowFilterPlugin() {
      super("dropShadowFilter");
    }

    override public function _onInitTween(target:Object, value:*, tween:GlideLite):Boolean {
      var shadow:DropShadowFilter = new DropShadowFilter(0, 45, 0x000000, 0, 0, 0, 1, valueOr(value, "quality", 2),
                                                         Boolean(value.inner), Boolean(value.knockout),
                                                         Boolean(value.hideObject));
      return _initFilter(target, value, tween, DropShadowFilter, shadow, _propNames);
    }
  }
}

// "glowFilter": tweens a glow filter of the target, its colour channel by channel.
package com.glidekit.plugins {
  import lumio.filters.GlowFilter;

  import com.glidekit.GlideLite;

  public class GlowFilterPlugin extends FilterPlugin {
    public static const API:Number = 2;
    public static const _propNames:Array = ["color", "alpha", "blurX", "blurY", "strength", "quality", "inner",
                                            "knockout"];

    public function GlowFilterPlugin() {
      super("glowFilter");
    }

    override public function _onInitTween(target:Object, value:*, tween:GlideLite):Boolean {
      var glow:GlowFilter = new GlowFilter(0xFFFFFF, 0, 0, 0, valueOr(value, "strength", 1), valueOr(value, "quality", 2),
                                           Boolean(value.inner), Boolean(value.knockout));
      return _initFilter(target, value, tween, GlowFilter, glow, _propNames);
    }
  }
}

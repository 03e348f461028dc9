// "bevelFilter": tweens a bevel filter of the target, its two colours channel by channel.
package com.glidekit.plugins {
  import lumio.filters.BevelFilter;

  import com.glidekit.GlideLite;

  public class BevelFilterPlugin extends FilterPlugin {
    public static const API:Number = 2;
    public static const _propNames:Array = ["distance", "angle", "highlightColor", "highlightAlpha", "shadowColor",
                                            "shadowAlpha", "blurX", "blurY", "strength", "quality"];

    public function BevelFilterPlugin() {
      super("bevelFilter");
    }

    override public function _onInitTween(target:Object, value:*, tween:GlideLite):Boolean {
      var bevel:BevelFilter = new BevelFilter(0, 0, 0xFFFFFF, 0.5, 0x000000, 0.5, 2, 2, 0, valueOr(value, "quality", 2),
                                              "inner", false);
      return _initFilter(target, value, tween, BevelFilter, bevel, _propNames);
    }
  }
}

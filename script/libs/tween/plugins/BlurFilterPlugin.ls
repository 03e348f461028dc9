// "blurFilter": tweens a blur filter of the target.
package com.glidekit.plugins {
  import lumio.filters.BlurFilter;

  import com.glidekit.GlideLite;

  public class BlurFilterPlugin extends FilterPlugin {
    public static const API:Number = 2;
    public static const _propNames:Array = ["blurX", "blurY", "quality"];

    public function BlurFilterPlugin() {
      super("blurFilter");
    }

    override public function _onInitTween(target:Object, value:*, tween:GlideLite):Boolean {
      return _initFilter(target, value, tween, BlurFilter, new BlurFilter(0, 0, valueOr(value, "quality", 2)),
                         _propNames);
    }
  }
}

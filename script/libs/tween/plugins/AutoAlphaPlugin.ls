// "autoAlpha": fades alpha and keeps visible true exactly while alpha is not 0, unless another tween
// took "visible".
package com.glidekit.plugins {
  import com.glidekit.GlideLite;

  public class AutoAlphaPlugin extends TweenPlugin {
    public static const API:Number = 2;

    protected var _ignoreVisible:Boolean;
    protected var _target:Object;

    public function AutoAlphaPlugin() {
      super("autoAlpha,alpha,visible");
    }

    override public function _onInitTween(target:Object, value:*, tween:GlideLite):Boolean {
      _target = target;
      _addTween(target, "alpha", target.alpha, value, "alpha");
      return true;
    }

    override public function _kill(lookup:Object):Boolean {
      _ignoreVisible = "visible" in lookup;
      return super._kill(lookup);
    }

    override public function setRatio(v:Number):void {
      super.setRatio(v);
      if (!_ignoreVisible) _target.visible = _target.alpha != 0;
    }
  }
}

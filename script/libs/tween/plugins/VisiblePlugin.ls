// "visible": the target keeps the visibility it had until the tween reaches its end (its start for a
// backwards tween), which shows the given value.
package com.glidekit.plugins {
  import com.glidekit.GlideLite;

  public class VisiblePlugin extends TweenPlugin {
    public static const API:Number = 2;

    protected var _target:Object;
    protected var _tween:GlideLite;
    protected var _visible:Boolean;
    protected var _initVal:Boolean;
    // The progress at which the end value shows: 1, or 0 in a backwards tween.
    protected var _progress:int;

    public function VisiblePlugin() {
      super("visible");
    }

    override public function _onInitTween(target:Object, value:*, tween:GlideLite):Boolean {
      _target = target;
      _tween = tween;
      _progress = tween.vars.runBackwards ? 0 : 1;
      _initVal = Boolean(target.visible);
      _visible = Boolean(value);
      return true;
    }

    override public function setRatio(v:Number):void {
      var atEnd:Boolean = v == 1 && (_tween._time / _tween._duration == _progress || _tween._duration == 0);
      _target.visible = atEnd ? _visible : _initVal;
    }
  }
}

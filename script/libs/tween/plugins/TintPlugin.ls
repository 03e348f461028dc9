// "tint": tweens a display object's colour transform towards a colour (null: back to no tint); alpha
// is never tinted. Every render reads the object's colour transform afresh, sets the tweened channels
// and assigns it back, so channels other code changes between renders survive.
package com.glidekit.plugins {
  import lumio.display.DisplayObject;
  import lumio.geom.ColorTransform;
  import lumio.geom.Transform;

  import com.glidekit.GlideLite;
  import com.glidekit.core.PropTween;

  public class TintPlugin extends TweenPlugin {
    public static const API:Number = 2;
    // The channels, in the order their tweens are set up from the last.
    public static const _props:Array = ["redMultiplier", "greenMultiplier", "blueMultiplier", "alphaMultiplier",
                                         "redOffset", "greenOffset", "blueOffset", "alphaOffset"];

    // The target display object's transform; null when the target is a colour transform itself.
    protected var _transform:Transform;

    public function TintPlugin(propName:String = "tint") {
      super("tint,colorTransform,removeTint");
      _propName = propName;
    }

    override public function _onInitTween(target:Object, value:*, tween:GlideLite):Boolean {
      var display:DisplayObject = target as DisplayObject;
      if (display == null) return false;
      var end:ColorTransform = new ColorTransform();
      if (value != null && tween.vars.removeTint != true) end.color = uint(value);
      _transform = display.transform;
      var start:ColorTransform = _transform.colorTransform;
      end.alphaMultiplier = start.alphaMultiplier;
      end.alphaOffset = start.alphaOffset;
      _init(start, end);
      return true;
    }

    // One tween, named "tint", per channel in which start and end differ.
    public function _init(start:ColorTransform, end:ColorTransform):void {
      for (var i:int = _props.length - 1; i > -1; --i) {
        var name:String = _props[i];
        if (start[name] != end[name]) _addTween(start, name, start[name], end[name], "tint");
      }
    }

    override public function setRatio(v:Number):void {
      if (_transform == null) {
        super.setRatio(v);
        return;
      }
      var ct:ColorTransform = _transform.colorTransform;
      for (var pt:PropTween = _firstPT; pt != null; pt = pt._next) ct[pt.p] = pt.c * v + pt.s;
      _transform.colorTransform = ct;
    }
  }
}

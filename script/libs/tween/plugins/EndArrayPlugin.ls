// "endArray": tweens the numeric elements of the target array, in place, to those of the end array.
// Elements equal to their end, null ones and those past the end array's length are left alone.
package com.glidekit.plugins {
  import com.glidekit.GlideLite;

  public class EndArrayPlugin extends TweenPlugin {
    public static const API:Number = 2;

    protected var _info:Array = [];
    protected var _a:Array;
    protected var _round:Boolean;

    public function EndArrayPlugin() {
      super("endArray");
    }

    override public function _onInitTween(target:Object, value:*, tween:GlideLite):Boolean {
      if (!(target is Array) || !(value is Array)) return false;
      _init(target as Array, value as Array);
      return true;
    }

    public function _init(start:Array, end:Array):void {
      _a = start;
      for (var i:int = end.length - 1; i > -1; --i) {
        if (start[i] != end[i] && start[i] != null) {
          _info[_info.length] = new ArrayTweenInfo(i, Number(start[i]), Number(end[i]) - Number(start[i]));
        }
      }
    }

    override public function _roundProps(lookup:Object, value:Boolean = true):void {
      if ("endArray" in lookup) _round = value;
    }

    override public function setRatio(v:Number):void {
      for (var i:int = _info.length - 1; i > -1; --i) {
        var info:ArrayTweenInfo = _info[i];
        var value:Number = info.c * v + info.s;
        _a[info.i] = _round ? roundHalfAway(value) : value;
      }
    }
  }
}

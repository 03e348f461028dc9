// An ease maps a tween's linear progress p (0 to 1) to the ratio that mixes start and end values:
// a power ease (a type, out, in or in-out, and a power, linear to quintic) or a custom function
// called as a unit tween (p, 0, 1, 1, extra parameters...). Tweens copy the type and power and
// evaluate power eases inline; every other ease is called through getRatio.
package com.glidekit.easing {
  public class Ease {
    // Time, start, change and duration of a unit tween, shared by eases without extra parameters.
    public static var _baseParams:Array = [0, 0, 1, 1];

    // 1 out, 2 in, 3 in-out; 0 for custom functions and subclasses.
    public var _type:int;
    // 0 linear, 1 quadratic, 2 cubic, 3 quartic, 4 quintic.
    public var _power:int;
    // The values at 0 and 1 are computed instead of taken as 0 and 1.
    public var _calcEnd:Boolean;
    public var _func:Function;
    public var _params:Array;
    // Parameters of subclasses (elastic: amplitude, period, phase shift).
    public var _p1:Number = NaN;
    public var _p2:Number = NaN;
    public var _p3:Number = NaN;

    public function Ease(func:Function = null, extraParams:Array = null, type:Number = 0, power:Number = 0) {
      _func = func;
      _params = extraParams != null ? _baseParams.concat(extraParams) : _baseParams;
      _type = int(type);
      _power = int(power);
    }

    public function getRatio(p:Number):Number {
      if (_func != null) {
        _params[0] = p;
        return Number(_func.apply(null, _params));
      }
      var r:Number = _type == 1 ? 1 - p : _type == 2 ? p : p < 0.5 ? p * 2 : (1 - p) * 2;
      if (_power == 1) {
        r *= r;
      } else if (_power == 2) {
        r *= r * r;
      } else if (_power == 3) {
        r *= r * r * r;
      } else if (_power == 4) {
        r *= r * r * r * r;
      }
      return _type == 1 ? 1 - r : _type == 2 ? r : p < 0.5 ? r / 2 : 1 - r / 2;
    }
  }
}

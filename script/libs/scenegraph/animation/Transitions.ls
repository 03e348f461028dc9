// The registry of named easing functions: each takes the time ratio in [0, 1] and gives the eased
// value. The seventeen built-in names are registered at the first lookup or registration.
package skylark.animation {
  import lumio.utils.Dictionary;

  import skylark.errors.AbstractClassError;

  public class Transitions {
    public static const LINEAR:String = "linear";
    public static const EASE_IN:String = "easeIn";
    public static const EASE_OUT:String = "easeOut";
    public static const EASE_IN_OUT:String = "easeInOut";
    public static const EASE_OUT_IN:String = "easeOutIn";
    public static const EASE_IN_BACK:String = "easeInBack";
    public static const EASE_OUT_BACK:String = "easeOutBack";
    public static const EASE_IN_OUT_BACK:String = "easeInOutBack";
    public static const EASE_OUT_IN_BACK:String = "easeOutInBack";
    public static const EASE_IN_ELASTIC:String = "easeInElastic";
    public static const EASE_OUT_ELASTIC:String = "easeOutElastic";
    public static const EASE_IN_OUT_ELASTIC:String = "easeInOutElastic";
    public static const EASE_OUT_IN_ELASTIC:String = "easeOutInElastic";
    public static const EASE_IN_BOUNCE:String = "easeInBounce";
    public static const EASE_OUT_BOUNCE:String = "easeOutBounce";
    public static const EASE_IN_OUT_BOUNCE:String = "easeInOutBounce";
    public static const EASE_OUT_IN_BOUNCE:String = "easeOutInBounce";

    // Overshoot of the back eases, and s + 1.
    private static const BACK:Number = 1.70158;
    private static const BACK_PLUS_ONE:Number = 2.70158;
    // Period of the elastic eases and the shift of a quarter period.
    private static const ELASTIC_PERIOD:Number = 0.3;
    private static const ELASTIC_SHIFT:Number = 0.075;

    private static var sTransitions:Dictionary;

    public function Transitions() {
      throw new AbstractClassError();
    }

    // Null for a name never registered.
    public static function getTransition(name:String):Function {
      if (sTransitions == null) registerDefaults();
      return sTransitions[name] as Function;
    }

    public static function register(name:String, func:Function):void {
      if (sTransitions == null) registerDefaults();
      sTransitions[name] = func;
    }

    private static function registerDefaults():void {
      sTransitions = new Dictionary();
      register(LINEAR, linear);
      register(EASE_IN, easeIn);
      register(EASE_OUT, easeOut);
      register(EASE_IN_OUT, easeInOut);
      register(EASE_OUT_IN, easeOutIn);
      register(EASE_IN_BACK, easeInBack);
      register(EASE_OUT_BACK, easeOutBack);
      register(EASE_IN_OUT_BACK, easeInOutBack);
      register(EASE_OUT_IN_BACK, easeOutInBack);
      register(EASE_IN_ELASTIC, easeInElastic);
      register(EASE_OUT_ELASTIC, easeOutElastic);
      register(EASE_IN_OUT_ELASTIC, easeInOutElastic);
      register(EASE_OUT_IN_ELASTIC, easeOutInElastic);
      register(EASE_IN_BOUNCE, easeInBounce);
      register(EASE_OUT_BOUNCE, easeOutBounce);
      register(EASE_IN_OUT_BOUNCE, easeInOutBounce);
      register(EASE_OUT_IN_BOUNCE, easeOutInBounce);
    }

    protected static function linear(ratio:Number):Number {
      return ratio;
    }

    protected static function easeIn(ratio:Number):Number {
      return ratio * ratio * ratio;
    }

    protected static function easeOut(ratio:Number):Number {
      var invRatio:Number = ratio - 1.0;
      return invRatio * invRatio * invRatio + 1;
    }

    protected static function easeInOut(ratio:Number):Number {
      return easeCombined(easeIn, easeOut, ratio);
    }

    protected static function easeOutIn(ratio:Number):Number {
      return easeCombined(easeOut, easeIn, ratio);
    }

    protected static function easeInBack(ratio:Number):Number {
      return Math.pow(ratio, 2) * (BACK_PLUS_ONE * ratio - BACK);
    }

    protected static function easeOutBack(ratio:Number):Number {
      var invRatio:Number = ratio - 1.0;
      return Math.pow(invRatio, 2) * (BACK_PLUS_ONE * invRatio + BACK) + 1.0;
    }

    protected static function easeInOutBack(ratio:Number):Number {
      return easeCombined(easeInBack, easeOutBack, ratio);
    }

    protected static function easeOutInBack(ratio:Number):Number {
      return easeCombined(easeOutBack, easeInBack, ratio);
    }

    protected static function easeInElastic(ratio:Number):Number {
      if (ratio == 0 || ratio == 1) return ratio;
      var invRatio:Number = ratio - 1.0;
      return -1.0 * Math.pow(2.0, 10.0 * invRatio) *
             Math.sin((invRatio - ELASTIC_SHIFT) * (2.0 * Math.PI) / ELASTIC_PERIOD);
    }

    protected static function easeOutElastic(ratio:Number):Number {
      if (ratio == 0 || ratio == 1) return ratio;
      return Math.pow(2.0, -10.0 * ratio) * Math.sin((ratio - ELASTIC_SHIFT) * (2.0 * Math.PI) / ELASTIC_PERIOD) + 1;
    }

    protected static function easeInOutElastic(ratio:Number):Number {
      return easeCombined(easeInElastic, easeOutElastic, ratio);
    }

    protected static function easeOutInElastic(ratio:Number):Number {
      return easeCombined(easeOutElastic, easeInElastic, ratio);
    }

    protected static function easeInBounce(ratio:Number):Number {
      return 1.0 - easeOutBounce(1.0 - ratio);
    }

    // Four parabolic arcs; the breakpoints and offsets are 1, 2, 2.5, 1.5, 2.25 and 2.625 over 2.75.
    protected static function easeOutBounce(ratio:Number):Number {
      var s:Number = 7.5625;
      if (ratio < 0.36363636363636365) return s * Math.pow(ratio, 2);
      if (ratio < 0.7272727272727273) return s * Math.pow(ratio - 0.5454545454545454, 2) + 0.75;
      if (ratio < 0.9090909090909091) return s * Math.pow(ratio - 0.8181818181818182, 2) + 0.9375;
      return s * Math.pow(ratio - 0.9545454545454546, 2) + 0.984375;
    }

    protected static function easeInOutBounce(ratio:Number):Number {
      return easeCombined(easeInBounce, easeOutBounce, ratio);
    }

    protected static function easeOutInBounce(ratio:Number):Number {
      return easeCombined(easeOutBounce, easeInBounce, ratio);
    }

    // The first half eases with startFunc, the second with endFunc, each squeezed into half the
    // time and half the range.
    protected static function easeCombined(startFunc:Function, endFunc:Function, ratio:Number):Number {
      if (ratio < 0.5) return 0.5 * startFunc(ratio * 2.0);
      return 0.5 * endFunc((ratio - 0.5) * 2.0) + 0.5;
    }
  }
}

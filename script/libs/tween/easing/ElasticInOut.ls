// An elastic ease in and out: swings about the start in the first half and about 1 in the second. A
// period of 0 or NaN means 0.45, though the argument's default is 0.3.
package com.glidekit.easing {
  public class ElasticInOut extends ElasticEase {
    public static const _2PI:Number = ElasticEase.TWO_PI;
    public static var ease:ElasticInOut = new ElasticInOut();

    public function ElasticInOut(amplitude:Number = 1, period:Number = 0.3) {
      super(amplitude, period, 0.45);
    }

    override public function getRatio(p:Number):Number {
      var q:Number = p * 2 - 1;
      if (p * 2 < 1) return -0.5 * wave(q, 10);
      return wave(q, -10) * 0.5 + 1;
    }

    public function config(amplitude:Number = 1, period:Number = 0.3):ElasticInOut {
      return new ElasticInOut(amplitude, period);
    }
  }
}

// An elastic ease out: the value overshoots 1 and swings about it with shrinking amplitude.
package com.glidekit.easing {
  public class ElasticOut extends ElasticEase {
    public static const _2PI:Number = ElasticEase.TWO_PI;
    public static var ease:ElasticOut = new ElasticOut();

    public function ElasticOut(amplitude:Number = 1, period:Number = 0.3) {
      super(amplitude, period, 0.3);
    }

    override public function getRatio(p:Number):Number {
      return wave(p, -10) + 1;
    }

    public function config(amplitude:Number = 1, period:Number = 0.3):ElasticOut {
      return new ElasticOut(amplitude, period);
    }
  }
}

// An elastic ease in: the value swings about the start with growing amplitude before it snaps to 1.
package com.glidekit.easing {
  public class ElasticIn extends ElasticEase {
    public static const _2PI:Number = ElasticEase.TWO_PI;
    public static var ease:ElasticIn = new ElasticIn();

    public function ElasticIn(amplitude:Number = 1, period:Number = 0.3) {
      super(amplitude, period, 0.3);
    }

    override public function getRatio(p:Number):Number {
      return -wave(p - 1, 10);
    }

    public function config(amplitude:Number = 1, period:Number = 0.3):ElasticIn {
      return new ElasticIn(amplitude, period);
    }
  }
}

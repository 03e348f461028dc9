// What the elastic eases share: amplitude (_p1, 1 when 0 or NaN), period (_p2, the class's default
// when 0 or NaN) and the phase shift (_p3) that makes the wave pass its start, and the damped wave
// amplitude × 2^(10q) × sin((q − shift) × 2π ÷ period) they are built from.
package com.glidekit.easing {
  internal class ElasticEase extends Ease {
    internal static const TWO_PI:Number = 6.283185307179586;

    public function ElasticEase(amplitude:Number, period:Number, defaultPeriod:Number) {
      super();
      _p1 = amplitude || 1;
      _p2 = period || defaultPeriod;
      _p3 = _p2 / TWO_PI * (Math.asin(1 / _p1) || 0);
    }

    protected function wave(q:Number, growth:Number):Number {
      return _p1 * Math.pow(2, growth * q) * Math.sin((q - _p3) * TWO_PI / _p2);
    }
  }
}

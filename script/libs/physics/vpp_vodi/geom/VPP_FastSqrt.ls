// The fast reciprocal square root of the physics engine: the bits of the 32-bit float nearest to
// `a`, read as a signed integer i, give the estimate with bits 0x5F3759DF - (i >> 1); one Newton
// step in double precision refines it. The bits are worked out by arithmetic on exact powers of two
// (what storing the float and reading the word back would give, without a round trip through
// memory), never through the domain memory that the program owns.
package vpp_vodi.geom {
  public class VPP_FastSqrt {
    // 2^k at index k - LEAST_POWER, for k from -149 (the least float) to 128, each exact.
    private static const LEAST_POWER:int = -149;
    private static const POWERS:Vector.<Number> = powersOfTwo();

    // Below the least normal float the bits count steps of 2^-149; from this magnitude on, the
    // nearest float is infinite (ties go to the even neighbour, and the largest float is odd).
    private static const LEAST_NORMAL:Number = 1.1754943508222875e-38;
    private static const OVERFLOW:Number = 3.4028235677973366e38;
    private static const INFINITE_BITS:int = 0x7F800000;

    public function VPP_FastSqrt() {}

    private static function powersOfTwo():Vector.<Number> {
      var powers:Vector.<Number> = new Vector.<Number>();
      var p:Number = 1;
      for (var k:int = 0; k < -LEAST_POWER; k++) p *= 0.5;
      for (k = LEAST_POWER; k <= 128; k++) {
        powers.push(p);
        p *= 2;
      }
      return powers;
    }

    // x >= 0 to the nearest integer, ties to the even one.
    private static function roundEven(x:Number):Number {
      var f:Number = Math.floor(x);
      var rest:Number = x - f;
      if (rest > 0.5 || (rest == 0.5 && f % 2 == 1)) f += 1;
      return f;
    }

    // The bits of the float nearest to a, as a signed integer (NaN gives the quiet NaN's).
    public static function floatBits(a:Number):int {
      if (a != a) return 0x7FC00000;
      var negative:Boolean = a < 0 || (a == 0 && 1 / a < 0);
      var m:Number = negative ? -a : a;
      var bits:int;
      if (m >= OVERFLOW) {
        bits = INFINITE_BITS;
      } else if (m < LEAST_NORMAL) {
        // m * 2^149, scaled in two exact steps since the table ends at 2^128.
        bits = int(roundEven(m * POWERS[128 - LEAST_POWER] * POWERS[21 - LEAST_POWER]));
      } else {
        // The exponent e with 2^e <= m < 2^(e + 1), then the 23 bits of the mantissa rounded; a
        // mantissa rounded up to 2 carries into the exponent, as the integer sum does.
        var e:int = int(Math.floor(Math.log(m) * Math.LOG2E));
        if (e > 127) e = 127;
        if (e < -126) e = -126;
        while (m < POWERS[e - LEAST_POWER]) e--;
        while (e < 127 && m >= POWERS[e + 1 - LEAST_POWER]) e++;
        var mantissa:Number = roundEven((m * POWERS[-e - LEAST_POWER] - 1) * 8388608);
        bits = int((e + 127) * 8388608 + mantissa);
      }
      return negative ? bits | 0x80000000 : bits;
    }

    // The float whose bits are i.
    public static function fromFloatBits(i:int):Number {
      var magnitude:int = i & 0x7FFFFFFF;
      var exponent:int = magnitude >> 23;
      var mantissa:int = magnitude & 0x7FFFFF;
      var v:Number;
      if (exponent == 255) {
        v = mantissa == 0 ? Number.POSITIVE_INFINITY : Number.NaN;
      } else if (exponent == 0) {
        v = mantissa * POWERS[0];
      } else {
        v = (8388608 + mantissa) * POWERS[exponent - 150 - LEAST_POWER];
      }
      return i < 0 ? -v : v;
    }

    public static function fastInvSqrt(a:Number):Number {
      var i:int = floatBits(a);
      var y:Number = fromFloatBits(0x5F3759DF - (i >> 1));
      return y * (y * (a * -0.5 * y) + 1.5);
    }

    // Within about 0.18 per cent of the square root; 0 for 0.
    public static function fastSqrt(a:Number):Number {
      return a == 0 ? 0 : 1 / fastInvSqrt(a);
    }
  }
}

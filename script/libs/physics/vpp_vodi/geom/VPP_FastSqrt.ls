// The fast reciprocal square root of the physics engine: the bits of the 32-bit float nearest to
// `a`, read as a signed integer i, give the estimate with bits 0x5F3759DF - (i >> 1); one Newton
// step in double precision refines it.
//
// Both reinterpretations are worked out with exact arithmetic, for every value: a normal float's
// bits from `a` scaled by powers of two to m in [1, 2) times 2^e, m's 24 leading bits rounded to
// nearest (ties to even, as the conversion to float rounds); a subnormal float's (and zero's) from
// `a` times 2^149 rounded the same way; infinity's and NaN's as they are; a negative value's with the
// sign bit over its magnitude's. The estimate is rebuilt from its sign, exponent and fraction fields.
// The method calls nothing, so it runs without a frame of its own.
package vpp_vodi.geom {
  public class VPP_FastSqrt {
    public function VPP_FastSqrt() {}

    public static function fastInvSqrt(a:Number):Number {
      // The magnitude and the sign bit (-0 included; NaN taken as positive, its estimate unused).
      var m:Number = a;
      var sign:int = 0;
      if (!(m >= 1.1754943508222875e-38) && (m < 0 || 1 / m < 0)) {
        m = -m;
        sign = -2147483648;
      }
      // The bits are base + the rounded significand, scaled: a significand rounding up to 2^24 carries
      // into the exponent field by itself.
      var scaled:Number;
      var base:int;
      if (m >= 1.1754943508222875e-38 && m < 3.402823669209385e+38) {
        // m = m' * 2^e with m' in [1, 2): each step halves the exponent's remaining reach, the long
        // steps behind one test, as squared lengths near 1 need only the short ones.
        var e:int = 0;
        if (m >= 2) {
          if (m >= 16) {
            if (m >= 1.8446744073709552e+19) { m *= 5.421010862427522e-20; e += 64; }
            if (m >= 4294967296) { m *= 2.3283064365386963e-10; e += 32; }
            if (m >= 65536) { m *= 1.52587890625e-05; e += 16; }
            if (m >= 256) { m *= 0.00390625; e += 8; }
            if (m >= 16) { m *= 0.0625; e += 4; }
          }
          if (m >= 4) { m *= 0.25; e += 2; }
          if (m >= 2) { m *= 0.5; e += 1; }
        } else if (m < 1) {
          if (m < 0.125) {
            if (m < 1.0842021724855044e-19) { m *= 1.8446744073709552e+19; e -= 64; }
            if (m < 4.656612873077393e-10) { m *= 4294967296; e -= 32; }
            if (m < 3.0517578125e-05) { m *= 65536; e -= 16; }
            if (m < 0.0078125) { m *= 256; e -= 8; }
            if (m < 0.125) { m *= 16; e -= 4; }
          }
          if (m < 0.5) { m *= 4; e -= 2; }
          if (m < 1) { m *= 2; e -= 1; }
        }
        // The 24-bit significand lies in [2^23, 2^24), so its integer part is its truncation; the
        // exponent field is e + 127, the significand's leading bit taken off.
        scaled = m * 8388608;
        base = (e + 126) * 8388608 + sign;
      } else if (m < 1.1754943508222875e-38) {
        // Zero and the subnormal floats: the fraction field is m / 2^-149, below 2^23, exact.
        scaled = m * 7.1362384635298e+44;
        base = sign;
      } else {
        // Past the largest float (rounding to infinity) and infinity: exponent field all ones,
        // fraction 0; NaN: the quiet NaN's fraction 2^22.
        scaled = m == m ? 8388608 : 12582912;
        base = 2130706432 + sign;
      }
      // Adding 1.5 * 2^52 and taking it away again rounds the scaled value (below 2^24) to a whole
      // number, ties to even, as the sum's last place is 1 and the double arithmetic rounds so.
      var significand:int = int((scaled + 6755399441055744) - 6755399441055744);
      var i:int = base + significand;
      var j:int = 0x5F3759DF - (i >> 1);
      // The estimate: (1 + fraction / 2^23) * 2^(exponent - 127), the power built from its binary
      // digits, the long steps again behind one test. A non-negative a's estimate is always a normal
      // positive float; a negative one's may be negative, subnormal, infinite or NaN.
      var y:Number;
      var k:int;
      if (j >= 8388608 && j < 2139095040) {
        y = (8388608 + (j & 0x7FFFFF)) * 1.1920928955078125e-07;
        k = (j >> 23) - 127;
      } else {
        var field:int = j & 0x7FFFFFFF;
        var unit:Number = j < 0 ? -1 : 1;
        k = 0;
        if (field < 8388608) {
          y = unit * field * 1.401298464324817e-45;
        } else if (field >= 2139095040) {
          y = field == 2139095040 ? unit * Infinity : NaN;
        } else {
          y = unit * (8388608 + (field & 0x7FFFFF)) * 1.1920928955078125e-07;
          k = (field >> 23) - 127;
        }
      }
      if (k < 0) {
        if (k <= -8) {
          if (k <= -64) { y *= 5.421010862427522e-20; k += 64; }
          if (k <= -32) { y *= 2.3283064365386963e-10; k += 32; }
          if (k <= -16) { y *= 1.52587890625e-05; k += 16; }
          if (k <= -8) { y *= 0.00390625; k += 8; }
        }
        if (k <= -4) { y *= 0.0625; k += 4; }
        if (k <= -2) { y *= 0.25; k += 2; }
        if (k <= -1) y *= 0.5;
      } else if (k > 0) {
        if (k >= 8) {
          if (k >= 64) { y *= 1.8446744073709552e+19; k -= 64; }
          if (k >= 32) { y *= 4294967296; k -= 32; }
          if (k >= 16) { y *= 65536; k -= 16; }
          if (k >= 8) { y *= 256; k -= 8; }
        }
        if (k >= 4) { y *= 16; k -= 4; }
        if (k >= 2) { y *= 4; k -= 2; }
        if (k >= 1) y *= 2;
      }
      return y * (y * (a * -0.5 * y) + 1.5);
    }

    // Within about 0.18 per cent of the square root; 0 for 0.
    public static function fastSqrt(a:Number):Number {
      return a == 0 ? 0 : 1 / fastInvSqrt(a);
    }
  }
}

// The fast reciprocal square root of the physics engine: the bits of the 32-bit float nearest to
// `a`, read as a signed integer i, give the estimate with bits 0x5F3759DF - (i >> 1); one Newton
// step in double precision refines it.
//
// For a in [2^-125, 2^127), where the nearest float is normal and the estimate's bits make a normal
// float too, the bits are computed with exact arithmetic: a scaled by powers of two to m in [1, 2)
// times 2^e, m's 24 leading bits rounded to nearest (ties to even, as the conversion to float
// rounds), and the estimate rebuilt from its exponent and fraction fields. Every other value (zero,
// negative, tiny, huge, infinite or NaN) is reinterpreted through a scratch of the library's own,
// never through the domain memory that the program owns. Both give the same bits.
package vpp_vodi.geom {
  import lumio.utils.ByteArray;

  public class VPP_FastSqrt {
    private static const scratch:ByteArray = new ByteArray();

    public function VPP_FastSqrt() {}

    public static function fastInvSqrt(a:Number):Number {
      if (!(a >= 2.350988701644575e-38 && a < 1.7014118346046923e+38)) return scratchInvSqrt(a);
      // a = m * 2^e with m in [1, 2): each step halves the exponent's remaining reach, the long steps
      // behind one test, as squared lengths near 1 need only the short ones.
      var m:Number = a;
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
      // The float's 24-bit significand, rounded; a carry to 2^24 moves to the next exponent. The
      // scaled value lies in [2^23, 2^24), so its integer part is its truncation.
      var scaled:Number = m * 8388608;
      var significand:int = int(scaled);
      var rest:Number = scaled - significand;
      if (rest > 0.5 || (rest == 0.5 && (significand & 1) == 1)) significand += 1;
      if (significand == 16777216) {
        significand = 8388608;
        e += 1;
      }
      var i:int = (e + 127) * 8388608 + (significand - 8388608);
      var j:int = 0x5F3759DF - (i >> 1);
      // The estimate: (1 + fraction / 2^23) * 2^(exponent - 127), the power built from its binary
      // digits, the long steps again behind one test.
      var y:Number = (8388608 + (j & 0x7FFFFF)) * 1.1920928955078125e-07;
      var k:int = (j >> 23) - 127;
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

    // The float goes into the scratch's first word and the estimate's bits into its second, so that
    // each word is read back from where the last read left the position.
    private static function scratchInvSqrt(a:Number):Number {
      var bits:ByteArray = scratch;
      bits.position = 0;
      bits.writeFloat(a);
      bits.position = 0;
      var i:int = bits.readInt();
      bits.writeInt(0x5F3759DF - (i >> 1));
      bits.position = 4;
      var y:Number = bits.readFloat();
      return y * (y * (a * -0.5 * y) + 1.5);
    }

    // Within about 0.18 per cent of the square root; 0 for 0.
    public static function fastSqrt(a:Number):Number {
      return a == 0 ? 0 : 1 / fastInvSqrt(a);
    }
  }
}

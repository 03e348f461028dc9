// The fast reciprocal square root of the physics engine: the bits of the 32-bit float nearest to
// `a`, read as a signed integer i, give the estimate with bits 0x5F3759DF - (i >> 1); one Newton
// step in double precision refines it. Math's float-bits functions reinterpret the float both ways,
// so no memory is touched; compiled code does each in a few instructions.
package vpp_vodi.geom {
  import lumio.utils.lumio_float_bits;

  public class VPP_FastSqrt {
    public function VPP_FastSqrt() {}

    public static function fastInvSqrt(a:Number):Number {
      var i:int = Math.lumio_float_bits::float32Bits(a);
      var y:Number = Math.lumio_float_bits::float32FromBits(0x5F3759DF - (i >> 1));
      return y * (y * (a * -0.5 * y) + 1.5);
    }

    // Within about 0.18 per cent of the square root; 0 for 0.
    public static function fastSqrt(a:Number):Number {
      return a == 0 ? 0 : 1 / fastInvSqrt(a);
    }
  }
}

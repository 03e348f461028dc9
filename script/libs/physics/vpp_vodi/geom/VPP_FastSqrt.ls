// The fast reciprocal square root of the physics engine: the bits of the 32-bit float nearest to
// `a`, read as a signed integer i, give the estimate with bits 0x5F3759DF - (i >> 1); one Newton
// step in double precision refines it. The bits are reinterpreted through a scratch of the
// library's own, never through the domain memory that the program owns.
package vpp_vodi.geom {
  import lumio.utils.ByteArray;

  public class VPP_FastSqrt {
    private static const scratch:ByteArray = new ByteArray();

    public function VPP_FastSqrt() {}

    // The float goes into the scratch's first word and the estimate's bits into its second, so that
    // each word is read back from where the last read left the position.
    public static function fastInvSqrt(a:Number):Number {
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

// The fast reciprocal square root leaves the domain's memory alone: a level pack installed as the
// domain's memory keeps its first word through a million calls, and the results are the same with
// and without it.
package {
  import lumio.display.Sprite;
  import lumio.system.ApplicationDomain;
  import lumio.utils.ByteArray;
  import lumio.utils.Endian;

  import testsupport.hex;

  import vpp_vodi.geom.VPP_FastSqrt;

  public class domain_memory extends Sprite {
    public function domain_memory() {
      var before:Number = VPP_FastSqrt.fastInvSqrt(2);
      var pack:ByteArray = new ByteArray();
      pack.endian = Endian.LITTLE_ENDIAN;
      pack.writeUnsignedInt(0x4B435042);
      pack.length = 1024;
      ApplicationDomain.currentDomain.domainMemory = pack;
      var sum:Number = 0;
      for (var i:int = 1; i <= 1000000; i++) sum += VPP_FastSqrt.fastInvSqrt(i);
      pack.position = 0;
      trace("first word after a million calls", hex(pack.readUnsignedInt()), "sum", sum);
      trace("fastInvSqrt(2) with and without the pack", VPP_FastSqrt.fastInvSqrt(2), before,
            "fastSqrt(4)", VPP_FastSqrt.fastSqrt(4), "fastSqrt(0)", VPP_FastSqrt.fastSqrt(0));
      ApplicationDomain.currentDomain.domainMemory = null;
    }
  }
}

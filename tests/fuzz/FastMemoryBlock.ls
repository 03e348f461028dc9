// Fast memory's built-in block, filled for each input by the fuzz entries whose game readers walk a
// collection there: a word at a time from the array (a byte at a time through the array's index, the
// copy had been most of an input's time).
package fuzzentry {
  import lumio.utils.ByteArray;
  import lumio.utils.Endian;

  import vex2.intrinsics.memory.*;

  public class FastMemoryBlock {
    // The block's size without a player: the application domain's built-in fast memory.
    public static const BYTES:int = 1024;

    // Copies the first BYTES bytes of bytes (at least that long) into the block; the array's position
    // and byte order are kept.
    public static function fill(bytes:ByteArray):void {
      var position:uint = bytes.position;
      var endian:String = bytes.endian;
      bytes.endian = Endian.LITTLE_ENDIAN;
      bytes.position = 0;
      for (var at:int = 0; at < BYTES; at += 4) si32(bytes.readInt(), at);
      bytes.position = position;
      bytes.endian = endian;
    }
  }
}

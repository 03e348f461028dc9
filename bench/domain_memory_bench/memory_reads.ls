// The domain memory benchmark's readers, compiled ahead of time: sums of every u8, u16 and s32 of the
// domain memory through the fast memory loads, and of every int a ByteArray reads.
package {
  import lumio.utils.ByteArray;
  import lumio.utils.Endian;
  import vex2.intrinsics.memory.*;

  // A little-endian array of size zero bytes, for the benchmark to fill and install.
  public function newMemory(size:int):ByteArray {
    var bytes:ByteArray = new ByteArray();
    bytes.endian = Endian.LITTLE_ENDIAN;
    bytes.length = size;
    return bytes;
  }

  public function sumU8(size:int):int {
    var sum:int = 0;
    for (var at:int = 0; at < size; at++) sum += li8(at);
    return sum;
  }

  public function sumU16(size:int):int {
    var sum:int = 0;
    for (var at:int = 0; at < size; at += 2) sum += li16(at);
    return sum;
  }

  public function sumS32(size:int):int {
    var sum:int = 0;
    for (var at:int = 0; at < size; at += 4) sum += li32(at);
    return sum;
  }

  public function sumReadInt(bytes:ByteArray):int {
    var sum:int = 0;
    bytes.position = 0;
    var count:int = bytes.length >> 2;
    for (var i:int = 0; i < count; i++) sum += bytes.readInt();
    return sum;
  }
}

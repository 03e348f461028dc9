// Counted loops over the domain memory, which compiled code runs without a bounds test per access
// while the loop's whole range lies inside the memory: sums and stores read and write what a
// ByteArray does, an index that leaves the memory mid-loop, a limit past the end (a word straddling
// the end included), an access after the counter's step, a negative start, negative strides, and
// memories resized or swapped by a call inside the loop. A range error leaves every access before
// the failing one done and none after it.
package {
  import lumio.display.MovieClip;
  import lumio.system.ApplicationDomain;
  import lumio.utils.ByteArray;
  import lumio.utils.Endian;
  import vex2.intrinsics.memory.*;

  public class memory_loops extends MovieClip {
    private var bytes:ByteArray;
    private var other:ByteArray;

    public function memory_loops() {
      bytes = patterned(4096, 7);
      other = patterned(2048, 3);
      ApplicationDomain.currentDomain.domainMemory = bytes;
      sums();
      stores();
      leavingTheRange();
      changedInside();
      ApplicationDomain.currentDomain.domainMemory = null;
    }

    private static function patterned(length:int, seed:int):ByteArray {
      var made:ByteArray = new ByteArray();
      made.endian = Endian.LITTLE_ENDIAN;
      for (var i:int = 0; i < length; i++) made.writeByte(i * seed + (i >> 5));
      return made;
    }

    private function sums():void {
      var n:int = bytes.length;
      var u8:int = 0;
      var u16:int = 0;
      var s32:int = 0;
      var f64:Number = 0;
      var at:int;
      for (at = 0; at < n; at++) u8 += li8(at);
      for (at = 1; at < n - 1; at += 2) u16 += li16(at);
      for (at = 0; at < n; at += 4) s32 += li32(at);
      for (at = 8; at < n; at += 8) f64 += lf64(at);
      var readU8:int = 0;
      var readS32:int = 0;
      bytes.position = 0;
      while (bytes.bytesAvailable > 0) readU8 += bytes.readUnsignedByte();
      bytes.position = 0;
      while (bytes.bytesAvailable > 0) readS32 += bytes.readInt();
      var readF64:Number = 0;
      bytes.position = 8;
      while (bytes.bytesAvailable > 0) readF64 += bytes.readDouble();
      trace("sums", u8, u8 == readU8, s32 == readS32, u16, String(f64) == String(readF64));
    }

    private function stores():void {
      var n:int = bytes.length;
      var at:int;
      for (at = 0; at < n; at += 4) si32(at * 3, at);
      var same:Boolean = true;
      bytes.position = 0;
      for (at = 0; at < n; at += 4) same = same && bytes.readInt() == at * 3;
      for (at = 0; at < 100; at++) si8(li8(at) + 1, at);
      trace("stores seen by the array", same, bytes[0], bytes[4], bytes[99], bytes[100]);
      bytes.position = 0;
      for (at = 0; at < n; at++) bytes.writeByte(at * 7 + (at >> 5));
    }

    // Loops that add one to each byte or word they reach, outside any try so that their registers
    // stay ints.
    private function bump8(from:int, limit:int):void {
      for (var at:int = from; at < limit; at++) si8(li8(at) + 1, at);
    }

    private function bump32(from:int, limit:int):void {
      for (var at:int = from; at < limit; at += 4) si32(li32(at) + 1, at);
    }

    // The access after the step reaches one word further than the counter at the back edge.
    private function bump32AfterStep(from:int, limit:int):void {
      var at:int = from;
      while (at < limit) {
        at += 4;
        si32(li32(at) + 1, at);
      }
    }

    private function bump8Down(from:int, limit:int):void {
      for (var at:int = from; at > limit; at -= 2) si8(li8(at) + 1, at);
    }

    // One loop over a fresh copy of the pattern of the given length: its error, and the first, the
    // last and the number of bytes it changed.
    private function bumped(label:String, loop:Function, from:int, limit:int, length:int):void {
      bytes.length = length;
      bytes.position = 0;
      for (var i:int = 0; i < length; i++) bytes.writeByte(i * 7 + (i >> 5));
      var before:ByteArray = new ByteArray();
      before.writeBytes(bytes);
      try {
        loop(from, limit);
        trace(label, "no error");
      } catch (error:RangeError) {
        trace(label, error.errorID);
      }
      var first:int = -1;
      var last:int = -1;
      var count:int = 0;
      for (i = 0; i < length; i++) {
        if (bytes[i] == before[i]) continue;
        if (first < 0) first = i;
        last = i;
        count++;
      }
      trace(label, "changed", first, last, count);
    }

    private function leavingTheRange():void {
      bumped("whole memory", bump8, 0, 4096, 4096);
      bumped("mid-loop", bump8, 4000, 5000, 4096);
      bumped("limit past the end", bump32, 0, 1 << 20, 4096);
      // 4098 bytes: the word at 4096 straddles the end, though 4096 is below the limit.
      bumped("straddling word", bump32, 0, 4097, 4098);
      bumped("after the step to 4092", bump32AfterStep, -4, 4092, 4096);
      bumped("after the step to 4093", bump32AfterStep, -4, 4093, 4096);
      bumped("negative start", bump8, -1, 10, 4096);
      bumped("negative stride", bump8Down, 4095, -1, 4096);
      bumped("negative stride past the start", bump8Down, 4095, -10, 4096);
    }

    private function shrinkAt(at:int, when:int):int {
      if (at == when) bytes.length = 1024;
      return 0;
    }

    private function swapAt(at:int, when:int):int {
      if (at == when) ApplicationDomain.currentDomain.domainMemory = other;
      return 0;
    }

    private function changedInside():void {
      var sum:int = 0;
      var at:int = 0;
      try {
        for (at = 0; at < 4096; at++) sum += li8(at) + shrinkAt(at, 2000);
        trace("shrunk inside: no error");
      } catch (error:RangeError) {
        trace("shrunk inside", error.errorID, at, sum);
      }
      bytes.length = 4096;
      sum = 0;
      for (at = 0; at < 2048; at++) sum += swapAt(at, 1000) + li8(at);
      var expected:int = 0;
      for (var i:int = 0; i < 2048; i++) expected += i < 1000 ? bytes[i] : other[i];
      trace("swapped inside", sum, sum == expected);
      ApplicationDomain.currentDomain.domainMemory = bytes;
    }
  }
}

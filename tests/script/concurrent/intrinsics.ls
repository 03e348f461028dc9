// casi32 and mfence on the global memory of the calling code (the 1024-byte default memory here).
import vex2.intrinsics.memory.casi32;
import vex2.intrinsics.memory.mfence;

function attempt(address:int, expected:int, replacement:int):void {
  try {
    trace(address, casi32(address, expected, replacement));
  } catch (e:RangeError) {
    trace(address, "RangeError", e.errorID, e.message);
  }
}

// The answer is the word before the attempt: the expected value when the swap took place.
attempt(0, 0, 5);
attempt(0, 0, 7);
attempt(0, 5, -1);
attempt(0, -1, -1);
attempt(4, 0, 9);
// The last aligned word works; misaligned, past the end or negative addresses are refused.
attempt(1020, 0, 3);
attempt(1020, 3, 0);
attempt(2, 0, 1);
attempt(1021, 0, 1);
attempt(1024, 0, 1);
attempt(-4, 0, 1);
mfence();
trace("fenced");

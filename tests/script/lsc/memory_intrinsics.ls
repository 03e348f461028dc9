// The domain-memory intrinsics compile to single instructions over the global memory of the calling
// code (the 1024-byte default memory here): loads, stores, sign extensions and the range errors.
import vex2.intrinsics.memory.*;

function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:RangeError) {
    trace(label, "RangeError", e.errorID, e.message);
  }
}

// Stores write little-endian bytes: the low 8, 16 or 32 bits of the integer value.
si32(0x11223344, 0);
trace("bytes of si32", li8(0), li8(1), li8(2), li8(3), li16(0) == 0x3344, li16(2) == 0x1122, li32(0) == 0x11223344);
si8(0x1FF, 4);
si16(-2, 5);
trace("si8 si16 low bits", li8(4), li16(5), li8(5), li8(6));
// Loads: li8 and li16 zero-extend, li32 is signed.
si32(-1, 8);
trace("zero and sign extension", li8(8), li16(8), li32(8));
// Unaligned access is allowed.
si32(0x01020304, 13);
trace("unaligned", li32(13) == 0x01020304, li8(13), li8(16));
// Floats: sf32 rounds to single precision, sf64 keeps the double.
sf32(0.1, 24);
sf64(0.1, 32);
trace("floats", lf32(24) == 0.1, Math.abs(lf32(24) - 0.1) < 1e-8, lf64(32) == 0.1, lf64(32));
sf64(-Infinity, 40);
sf32(NaN, 48);
trace("special floats", lf64(40), isNaN(lf32(48)), li8(47));
// Values are converted like int and Number arguments.
si8("65", 56);
sf64("2.5", 64);
trace("converted values", li8(56), lf64(64));

// Sign extensions of the low 1, 8 and 16 bits.
trace("sxi1", sxi1(0), sxi1(1), sxi1(2), sxi1(3));
trace("sxi8", sxi8(0x7F), sxi8(0x80), sxi8(0xFF), sxi8(0x1234));
trace("sxi16", sxi16(0x7FFF), sxi16(0x8000), sxi16(0xFFFF), sxi16(0x12345678), sxi16(-1));

// The last bytes of the memory can be reached; one byte beyond is a range error.
attempt("li8 last", function():* { return li8(1023); });
attempt("li32 last word", function():* { return li32(1020); });
attempt("li8 past end", function():* { return li8(1024); });
attempt("li16 across end", function():* { return li16(1023); });
attempt("lf64 across end", function():* { return lf64(1017); });
attempt("si32 across end", function():* { si32(1, 1021); return "stored"; });
attempt("negative address", function():* { return li8(-1); });
attempt("sf64 at last double", function():* { sf64(1.5, 1016); return lf64(1016); });

// ByteArray compression: argument errors, damaged input and the arrays it leaves behind.
import lumio.utils.ByteArray;
import lumio.errors.EOFError;
import lumio.errors.IOError;
import lumio.errors.MemoryError;

function errorText(e:Error):String {
  var kind:String = e is EOFError ? "EOFError" : e is IOError ? "IOError" : e is MemoryError ? "MemoryError" :
      e is RangeError ? "RangeError" : e is TypeError ? "TypeError" : e is ArgumentError ? "ArgumentError" :
      e is ReferenceError ? "ReferenceError" : "Error";
  return kind + " " + e.message;
}

function hex(bytes:ByteArray, count:int = 100):String {
  var digits:String = "0123456789abcdef";
  var text:String = "";
  for (var i:int = 0; i < bytes.length && i < count; i++) {
    var b:int = bytes[i];
    text += (i > 0 ? " " : "") + digits.charAt(b >> 4) + digits.charAt(b & 15);
  }
  return text;
}

function attempt(label:String, f:Function):void {
  try {
    f();
    trace(label + ": ok");
  } catch (e:Error) {
    trace(label + ": " + errorText(e));
  }
}

function text(content:String):ByteArray {
  var bytes:ByteArray = new ByteArray();
  bytes.writeUTFBytes(content);
  return bytes;
}

// The zlib header of level 9; deflate data has none.
var z:ByteArray = text("abcabcabcabc");
z.compress();
trace(hex(z, 2), z.position == z.length);
var d:ByteArray = text("abcabcabcabc");
d.deflate();
var deflated:String = hex(d);
attempt("uncompress deflate data as zlib", function():void { d.uncompress(); });
trace(hex(d) == deflated, d.position == d.length);
d.inflate();
trace(d.toString(), d.position);

// Names.
attempt("compress gzip", function():void { text("x").compress("gzip"); });
attempt("uncompress gzip", function():void { text("x").uncompress("gzip"); });
attempt("compress null", function():void { text("x").compress(null); });
attempt("uncompress null", function():void { text("x").uncompress(null); });

// Empty arrays stay empty.
var empty:ByteArray = new ByteArray();
empty.position = 3;
empty.compress();
empty.compress("lzma");
trace(empty.length, empty.position);

// Damaged zlib data: the array keeps its bytes and position.
var damaged:ByteArray = text("hello hello hello hello");
damaged.compress();
damaged.length = damaged.length - 3;
var before:String = hex(damaged);
damaged.position = 2;
attempt("truncated zlib", function():void { damaged.uncompress(); });
trace(hex(damaged) == before, damaged.position);
damaged[damaged.length - 1] = 0;
damaged[5] = 255;
attempt("corrupt zlib", function():void { damaged.uncompress(); });

// LZMA: a 100-byte input gives the header 5d 00 00 10 00, the length 64 00 00 00 and four zeros.
var hundred:ByteArray = new ByteArray();
for (var i:int = 0; i < 100; i++) hundred.writeByte(i % 7);
hundred.compress("lzma");
trace(hex(hundred, 13));
hundred.uncompress("lzma");
trace(hundred.length, hundred.position, hundred[99]);
// Shorter than the header: nothing happens.
var twelve:ByteArray = new ByteArray();
for (i = 0; i < 12; i++) twelve.writeByte(i);
twelve.uncompress("lzma");
trace(twelve.length, twelve.position);
// A length of 4 GiB or more.
var huge:ByteArray = new ByteArray();
for (i = 0; i < 20; i++) huge.writeByte(0);
huge[0] = 0x5d;
huge[3] = 0x10;
huge[9] = 1;
attempt("lzma length high half", function():void { huge.uncompress("lzma"); });
trace(huge.length);
// An announced length the data does not reach, and one far beyond what the data could hold.
var short:ByteArray = text("some text to squeeze, some text to squeeze");
short.compress("lzma");
short[5] = 200;
attempt("lzma shorter than announced", function():void { short.uncompress("lzma"); });
trace(short[5]);
short[5] = 0;
short[7] = 0x7f;
attempt("lzma announcing 2 GiB", function():void { short.uncompress("lzma"); });

// ByteArray accessors, argument checks, text, bulk copies, element access, atomics and the class
// default encoding.
import lumio.utils.ByteArray;
import lumio.errors.EOFError;
import lumio.errors.IOError;
import lumio.errors.MemoryError;
import lumio.utils.CompressionAlgorithm;
import lumio.net.ObjectEncoding;

function errorText(e:Error):String {
  var kind:String = e is EOFError ? "EOFError" : e is IOError ? "IOError" : e is MemoryError ? "MemoryError" :
      e is RangeError ? "RangeError" : e is TypeError ? "TypeError" : e is ArgumentError ? "ArgumentError" :
      e is ReferenceError ? "ReferenceError" : "Error";
  return kind + " " + e.message;
}

function hex(bytes:ByteArray):String {
  var digits:String = "0123456789abcdef";
  var text:String = "";
  for (var i:int = 0; i < bytes.length; i++) {
    var b:int = bytes[i];
    text += (i > 0 ? " " : "") + digits.charAt(b >> 4) + digits.charAt(b & 15);
  }
  return text;
}

function bytesOf(values:Array):ByteArray {
  var bytes:ByteArray = new ByteArray();
  for each (var v:int in values) bytes.writeByte(v);
  bytes.position = 0;
  return bytes;
}

function attempt(label:String, f:Function):void {
  try {
    f();
    trace(label + ": ok");
  } catch (e:Error) {
    trace(label + ": " + errorText(e));
  }
}

// endian and objectEncoding.
var b:ByteArray = new ByteArray();
trace(b.endian, b.objectEncoding, ByteArray.defaultObjectEncoding);
attempt("endian null", function():void { b.endian = null; });
attempt("endian BIGENDIAN", function():void { b.endian = "BIGENDIAN"; });
b.endian = "littleEndian";
trace(b.endian);
attempt("objectEncoding 1", function():void { b.objectEncoding = 1; });
b.objectEncoding = 0;
trace(b.objectEncoding);
ByteArray.defaultObjectEncoding = 1;
trace(new ByteArray().objectEncoding);
ByteArray.defaultObjectEncoding = ObjectEncoding.DEFAULT;
trace(new ByteArray().objectEncoding, ObjectEncoding.AMF0, ObjectEncoding.AMF3, ObjectEncoding.DEFAULT);
trace(CompressionAlgorithm.ZLIB, CompressionAlgorithm.DEFLATE, CompressionAlgorithm.LZMA, new CompressionAlgorithm() != null);
attempt("new ObjectEncoding", function():void { new ObjectEncoding(); });
attempt("objectEncoding 0 write", function():void { var a:ByteArray = new ByteArray(); a.objectEncoding = 0; a.writeObject(1); });

// UTF strings.
var u:ByteArray = new ByteArray();
u.writeUTF("h\u00e9llo");
trace(hex(u));
u.position = 0;
trace(u.readUTF(), u.position);
u = bytesOf([0x41, 0x42, 0x00, 0x43, 0x44]);
trace(u.readUTFBytes(5), u.position);
u = bytesOf([0xef, 0xbb, 0xbf, 0x41, 0x00, 0x42]);
trace(u.readUTFBytes(6), u.position);
u = bytesOf([0xef, 0xbb, 0xbf]);
trace("[" + u.readUTFBytes(3) + "]", u.position);
u = bytesOf([0xef, 0xbb]);
trace(u.readUTFBytes(2).length, u.position);
attempt("readUTFBytes past the end", function():void { bytesOf([1, 2]).readUTFBytes(3); });
attempt("readUTF past the end", function():void { bytesOf([0, 5, 65]).readUTF(); });
attempt("writeUTF null", function():void { new ByteArray().writeUTF(null); });
attempt("writeUTFBytes null", function():void { new ByteArray().writeUTFBytes(null); });
var long:String = "";
for (var i:int = 0; i < 17; i++) long += long.length == 0 ? "a" : long;
trace(long.length);
var w:ByteArray = new ByteArray();
attempt("writeUTF 65536", function():void { w.writeUTF(long); });
trace(w.length);
w.writeUTF(long.substr(1));
trace(w.length);
var euros:String = "";
for (i = 0; i < 30000; i++) euros += "\u20ac";
attempt("writeUTF 90000 bytes", function():void { w.writeUTF(euros); });
trace(w.length);

// Multi-byte text.
var m:ByteArray = new ByteArray();
m.writeMultiByte("h\u00e9", "iso-8859-1");
m.writeMultiByte("h\u00e9", "utf-8");
trace(hex(m));
m.position = 0;
trace(m.readMultiByte(2, "iso-8859-1"), m.readMultiByte(3, "utf-8"));
attempt("writeMultiByte null", function():void { m.writeMultiByte(null, null); });
attempt("writeMultiByte null charSet", function():void { m.writeMultiByte("x", null); });
attempt("readMultiByte null charSet", function():void { m.readMultiByte(1, null); });

// toString.
trace(bytesOf([0xfe, 0xff, 0x00, 0x41, 0x00, 0x42]).toString());
trace(bytesOf([0xff, 0xfe, 0x41, 0x00]).toString());
trace("[" + new ByteArray().toString() + "]");
trace(bytesOf([0xef, 0xbb, 0xbf, 0x68, 0x69]).toString(), bytesOf([0x68, 0x69, 0x00, 0x6a]).toString());
trace(JSON.stringify(bytesOf([1])), (bytesOf([1]) as Object).toJSON("k"));
var names:Array = [];
for (var n:String in ByteArray.prototype) names.push(n);
trace("prototype names: " + names.length);

// readBytes and writeBytes.
var target:ByteArray = new ByteArray();
var five:ByteArray = bytesOf([1, 2, 3, 4, 5]);
five.readBytes(target, 10);
trace(target.length, hex(target), five.position);
attempt("readBytes null", function():void { five.readBytes(null); });
five.position = 3;
attempt("readBytes too many", function():void { five.readBytes(target, 0, 5); });
var copy:ByteArray = new ByteArray();
copy.writeBytes(bytesOf([1, 2, 3, 4, 5]), 1, 3);
trace(hex(copy));
copy.writeBytes(bytesOf([6, 7]));
trace(hex(copy));
attempt("writeBytes offset 10", function():void { copy.writeBytes(bytesOf([1, 2, 3, 4, 5]), 10); });
attempt("writeBytes too long", function():void { copy.writeBytes(bytesOf([1, 2, 3, 4, 5]), 2, 4); });
attempt("writeBytes null", function():void { copy.writeBytes(null); });
copy.position = 0;
copy.writeBytes(copy, 2, 3);
trace(hex(copy));

// Elements.
var el:ByteArray = new ByteArray();
trace(el[0], 0 in el);
el[5] = 300;
trace(el.length, el[5], el[0], 5 in el, 6 in el, el["5"]);
el[1] = -1;
trace(el[1]);

// clear.
el.position = 4;
el.clear();
trace(el.length, el.position);

// Atomics.
var at:ByteArray = new ByteArray();
at.writeInt(0);
at.writeInt(0);
attempt("cas at 2", function():void { at.atomicCompareAndSwapIntAt(2, 0, 1); });
attempt("cas at 8", function():void { at.atomicCompareAndSwapIntAt(8, 0, 1); });
trace(at.atomicCompareAndSwapIntAt(4, 0, 7), at.atomicCompareAndSwapIntAt(4, 0, 9), at.atomicCompareAndSwapIntAt(4, 7, 9));
trace(hex(at));
trace(at.atomicCompareAndSwapLength(3, 100), at.length, at.atomicCompareAndSwapLength(8, 2), at.length);

// shareable stays on once set.
var sh:ByteArray = new ByteArray();
trace(sh.shareable);
sh.shareable = true;
sh.shareable = false;
trace(sh.shareable);

// ByteArray typed reads and writes in both byte orders, position/length/bytesAvailable, and the
// end-of-file errors.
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

function hex(bytes:ByteArray):String {
  var digits:String = "0123456789abcdef";
  var text:String = "";
  for (var i:int = 0; i < bytes.length; i++) {
    var b:int = bytes[i];
    text += (i > 0 ? " " : "") + digits.charAt(b >> 4) + digits.charAt(b & 15);
  }
  return text;
}

function describeError(e:Error):String {
  return errorText(e);
}

for each (var order:String in ["bigEndian", "littleEndian"]) {
  var b:ByteArray = new ByteArray();
  b.endian = order;
  trace(order + ": endian " + b.endian);
  b.writeBoolean(true);
  b.writeBoolean(false);
  b.writeByte(-2);
  b.writeByte(0x1ff);
  b.writeShort(0x12345);
  b.writeShort(-2);
  b.writeInt(0x01020304);
  b.writeInt(-5);
  b.writeUnsignedInt(0xfffffffe);
  b.writeFloat(1.5);
  b.writeFloat(0.1);
  b.writeDouble(-2.25);
  b.writeDouble(1 / 3);
  trace(hex(b));
  trace("length " + b.length + " position " + b.position + " available " + b.bytesAvailable);
  b.position = 0;
  trace(b.readBoolean(), b.readBoolean(), b.readByte(), b.readByte());
  trace(b.readShort(), b.readShort());
  trace(b.readInt(), b.readInt(), b.readUnsignedInt());
  trace(b.readFloat(), b.readFloat(), b.readDouble(), b.readDouble() == 1 / 3);
  b.position = 2;
  trace(b.readUnsignedByte(), b.readUnsignedByte(), b.readUnsignedShort(), b.readUnsignedShort());
  b.position = 12;
  trace(b.readUnsignedInt());
  trace("available " + b.bytesAvailable);
}

// Sign extension and the unsigned forms of the same bytes.
var s:ByteArray = new ByteArray();
s.writeByte(0xff);
s.writeByte(0x80);
s.writeShort(0x8000);
s.writeInt(0x80000000);
s.position = 0;
trace(s.readByte(), s.readByte(), s.readShort(), s.readInt());
s.position = 0;
trace(s.readUnsignedByte(), s.readUnsignedByte(), s.readUnsignedShort(), s.readUnsignedInt());

// A read past the end raises EOFError 2030 and leaves the position where it was.
var e:ByteArray = new ByteArray();
e.writeByte(1);
e.writeByte(2);
e.writeByte(3);
e.position = 0;
var readers:Array = [
  function():* { return e.readInt(); },
  function():* { return e.readUnsignedInt(); },
  function():* { return e.readFloat(); },
  function():* { return e.readDouble(); },
];
for each (var reader:Function in readers) {
  try {
    reader();
    trace("no error");
  } catch (err:EOFError) {
    trace(describeError(err) + " position " + e.position);
  }
}
e.position = 3;
try {
  e.readByte();
} catch (err2:EOFError) {
  trace("at the end: " + describeError(err2) + " position " + e.position);
}
e.position = 10;
trace("beyond: available " + e.bytesAvailable);
try {
  e.readBoolean();
} catch (err3:Error) {
  trace("beyond: " + describeError(err3));
}

// Position beyond the length, then a write: the gap reads as zeros.
var g:ByteArray = new ByteArray();
g.position = 3;
g.writeByte(9);
trace(hex(g) + " length " + g.length + " position " + g.position);

// Setting the length: shorter moves the position back, longer adds zeros.
g.length = 2;
trace(hex(g) + " position " + g.position);
g.length = 5;
trace(hex(g) + " position " + g.position);
g.position = 0;
g.length = 0;
trace("empty: " + g.length + " " + g.position + " " + g.bytesAvailable);

// Words and the position of a ByteArray, read and written where the word lies inside the length,
// across its end, past it and beyond a position set past it, in both byte orders, with arguments
// that need converting; through a subclass that overrides the word methods and one that does not;
// on a null receiver.
import lumio.utils.ByteArray;
import lumio.utils.Endian;
import lumio.errors.EOFError;

class LoudBytes extends ByteArray {
  override public function readFloat():Number { return -1; }
  override public function writeUnsignedInt(value:uint):void { super.writeUnsignedInt(value + 1); }
  override public function get position():uint { return 1000 + super.position; }
}

class QuietBytes extends ByteArray {}

function hex(bytes:ByteArray):String {
  var text:String = "";
  for (var i:int = 0; i < bytes.length; i++) text += (bytes[i] < 16 ? "0" : "") + bytes[i].toString(16);
  return text;
}

function attempt(bytes:ByteArray, what:String):String {
  try {
    if (what == "readFloat") return String(bytes.readFloat());
    if (what == "readInt") return String(bytes.readInt());
    return String(bytes.readUnsignedInt());
  } catch (e:EOFError) {
    return "EOFError " + e.errorID + " at " + bytes.position;
  }
  return "";
}

function words(bytes:ByteArray):void {
  bytes.writeFloat(1.5);
  bytes.writeFloat(0.1);
  bytes.writeFloat(-0);
  bytes.writeFloat(NaN);
  bytes.writeFloat(1e40);
  bytes.writeInt(-2);
  bytes.writeInt(4294967301);
  bytes.writeUnsignedInt(-1);
  bytes.writeUnsignedInt(3000000000.7);
  trace(bytes.endian, bytes.length, bytes.position, hex(bytes));
  bytes.position = 0;
  var read:Array = [];
  for (var i:int = 0; i < 5; i++) {
    var f:Number = bytes.readFloat();
    read.push(f == 0 && 1 / f < 0 ? "-0" : String(f));
  }
  read.push(bytes.readInt(), bytes.readInt(), bytes.readUnsignedInt(), bytes.readInt());
  trace(read.join(" "), bytes.position);
  // Overwrites inside the length leave it; one across the end grows it.
  bytes.position = 4;
  bytes.writeUnsignedInt(0x01020304);
  bytes.position = bytes.length - 2;
  bytes.writeInt(0x0A0B0C0D);
  trace(bytes.length, bytes.position, hex(bytes).substr(0, 16), hex(bytes).substr(-12));
  // Reads of the last three bytes, of nothing, and from past the end fail and leave the position.
  bytes.position = bytes.length - 3;
  trace(attempt(bytes, "readFloat"), attempt(bytes, "readInt"), attempt(bytes, "readUnsignedInt"));
  bytes.position = bytes.length + 10;
  trace(attempt(bytes, "readInt"));
  // A write beyond the end leaves a gap of zeros.
  const before:uint = bytes.length;
  bytes.writeUnsignedInt(0xFFFFFFFF);
  trace(bytes.length - before, hex(bytes).substr(-36));
}

var little:ByteArray = new ByteArray();
little.endian = Endian.LITTLE_ENDIAN;
words(little);
words(new ByteArray());

// A subclass's overrides run; one without overrides reads what was written.
var loud:LoudBytes = new LoudBytes();
loud.writeUnsignedInt(7);
loud.writeFloat(2.5);
var asBytes:ByteArray = loud;
trace(loud.position, asBytes.position, hex(loud));
asBytes.position = 0;
trace(asBytes.readUnsignedInt(), asBytes.readFloat(), loud.position);
var quiet:ByteArray = new QuietBytes();
quiet.writeFloat(2.5);
quiet.position = 0;
trace(quiet.readFloat(), quiet.position);

var nothing:ByteArray = null;
try {
  nothing.readFloat();
} catch (e:TypeError) {
  trace("TypeError " + e.errorID);
}
try {
  nothing.position = 3;
} catch (e:TypeError) {
  trace("TypeError " + e.errorID);
}

// AMF3 through ByteArray.writeObject and readObject: the byte forms of each value kind, references,
// arrays with holes and functions, typed objects and the reader's refusals.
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

function written(value:*, order:String = "bigEndian"):String {
  var bytes:ByteArray = new ByteArray();
  bytes.endian = order;
  bytes.writeObject(value);
  return hex(bytes);
}

function roundTrip(value:*):* {
  var bytes:ByteArray = new ByteArray();
  bytes.writeObject(value);
  bytes.position = 0;
  var back:* = bytes.readObject();
  if (bytes.bytesAvailable != 0) trace("left over: " + bytes.bytesAvailable);
  return back;
}

function read(values:Array):String {
  var bytes:ByteArray = new ByteArray();
  for each (var v:int in values) bytes.writeByte(v);
  bytes.position = 0;
  try {
    var value:* = bytes.readObject();
    return "read " + value;
  } catch (e:Error) {
    return errorText(e);
  }
  return "";
}

// Constants and numbers.
trace(written(undefined), "|", written(null), "|", written(false), "|", written(true));
trace(written(1), "|", written(-1), "|", written(268435455), "|", written(-268435456));
trace(written(268435456));
trace(written(0.5), "|", written(0.5, "littleEndian"));
trace(written(-0), "|", written(uint(4294967295)));
trace(written(128), "|", written(16384), "|", written(2097152));
// Strings and string references.
trace(written(""), "|", written("a"), "|", written(["a", "a"]));
trace(written("h\u00e9"));
// An anonymous object with one dynamic property.
trace(written({x: 1}));
// Functions are written as undefined; in arrays they end the dense part.
trace(written(function():void {}));
trace(written([function():void {}, 1]));
var holey:Array = [0];
holey[2] = 2;
trace(written(holey));
var named:Array = [1];
named.k = "v";
trace(written(named));
// Dates and byte arrays.
trace(written(new Date(0)));
var small:ByteArray = new ByteArray();
small.writeByte(7);
small.writeByte(8);
trace(written(small));

// Round trips.
trace(roundTrip(42), roundTrip(-7), roundTrip(1.25), roundTrip(268435456), roundTrip("text"), roundTrip(true));
trace(roundTrip(null), roundTrip(undefined), isNaN(roundTrip(NaN)), roundTrip(-Infinity));
var back:Array = roundTrip([1, "two", [3], {four: 4}]);
trace(back.length, back[0], back[1], back[2][0], back[3].four);
back = roundTrip(holey);
trace(back.length, back[0], back[1], back[2], 1 in back);
back = roundTrip(named);
trace(back.length, back[0], back.k);
var shared:Object = {n: 1};
back = roundTrip([shared, shared, "s", "s"]);
trace(back[0] === back[1], back[0].n);
var cycle:Object = {};
cycle.self = cycle;
var cycleBack:Object = roundTrip(cycle);
trace(cycleBack.self === cycleBack);
var d:Date = roundTrip(new Date(Date.UTC(2020, 1, 29, 12, 30, 15, 500)));
trace(d.time, d.getUTCFullYear(), d.getUTCMonth(), d.getUTCMilliseconds());
trace(isNaN(roundTrip(new Date(NaN)).time));
small.position = 1;
var bytesBack:ByteArray = roundTrip(small);
trace(bytesBack.length, bytesBack.position, bytesBack[0], bytesBack[1]);
var sameBytes:Array = roundTrip([small, small]);
trace(sameBytes[0] === sameBytes[1]);

// The reader's refusals.
trace(read([0x12]));
trace(read([0x13]));
trace(read([0x14]));
trace(read([0x06, 0x00]));
trace(read([0x09, 0x05, 0x01, 0x06, 0x03, 0x61, 0x06, 0x0a]));
trace(read([0x0a, 0x02]));
trace(read([0x0a, 0x05]));
trace(read([0x04]));
trace(read([0x06, 0x07, 0x61]));
// Counts beyond the bytes present end the read without a large allocation.
trace(read([0x09, 0xbf, 0xff, 0xff, 0xff, 0x01]));
trace(read([0x0c, 0xbf, 0xff, 0xff, 0xff]));
trace(read([0x0a, 0xbf, 0xff, 0xff, 0xf3, 0x01]));
trace(read([0x0d, 0xbf, 0xff, 0xff, 0xff, 0x00]));
trace(read([0x11, 0xbf, 0xff, 0xff, 0xff, 0x00]));
// Nesting without bound is refused.
var deep:Array = [];
for (var i:int = 0; i < 3000; i++) deep.push(0x09, 0x03, 0x01);
trace(read(deep));
var nested:Array = [];
var cursor:Array = nested;
for (i = 0; i < 2000; i++) {
  var inner:Array = [];
  cursor.push(inner);
  cursor = inner;
}
try {
  written(nested);
} catch (e:Error) {
  trace("deep write: " + errorText(e));
}

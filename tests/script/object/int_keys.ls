// Properties reached by an int key (o[i], i an int) on every kind of value, read and written from a
// loop, in typed and untyped code: element lists kept in place (Vector.<int>, <uint>, <Number>,
// <String>, a fixed vector) inside, at and past their length, arrays with holes, plain and dynamic
// objects, a Dictionary, a ByteArray, a String, an int, null and undefined; negative keys, and an
// int key beside the same name as a string.
import lumio.utils.ByteArray;
import lumio.utils.Dictionary;

dynamic class Bag {
  public var declared:int = 7;
}

function show(value:*):String {
  return typeof value + ":" + value;
}

function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "threw", e.errorID);
  }
}

// Reads of keys -1 .. 3 and writes of keys 0 .. 3 of each receiver, untyped.
function readAll(o:*):String {
  var seen:Array = [];
  for (var i:int = -1; i < 4; i++) {
    try {
      seen.push(show(o[i]));
    } catch (e:Error) {
      seen.push("threw " + e.errorID);
    }
  }
  return seen.join(" ");
}
function writeAll(o:*, value:*):String {
  var done:Array = [];
  for (var i:int = 0; i < 4; i++) {
    try {
      o[i] = value;
      done.push("ok");
    } catch (e:Error) {
      done.push("threw " + e.errorID);
    }
  }
  return done.join(" ");
}

var bytes:ByteArray = new ByteArray();
bytes.writeByte(65);
bytes.writeByte(-1);
var dictionary:Dictionary = new Dictionary();
dictionary[1] = "one";
dictionary["2"] = "two";
var plain:Object = {0: "zero", "1": "one"};
var bag:Bag = new Bag();
bag[2] = "two";
var holes:Array = [1, , 3];
var receivers:Array = [
  ["Vector.<int>", function():* { return new <int>[10, -20, 30]; }],
  ["Vector.<uint>", function():* { return new <uint>[1, 4294967295, 3]; }],
  ["Vector.<Number>", function():* { return new <Number>[0.5, -0, 1e300]; }],
  ["Vector.<String>", function():* { return new <String>["a", null, "c"]; }],
  ["fixed Vector.<int>", function():* { return new Vector.<int>(3, true); }],
  ["Array with a hole", function():* { return holes.concat(); }],
  ["Object", function():* { return {0: "zero", "1": "one"}; }],
  ["dynamic class", function():* { var b:Bag = new Bag(); b[2] = "two"; return b; }],
  ["Dictionary", function():* { var d:Dictionary = new Dictionary(); d[1] = "one"; return d; }],
  ["ByteArray", function():* { var b:ByteArray = new ByteArray(); b.writeByte(65); b.writeByte(-1); return b; }],
  ["String", function():* { return "abc"; }],
  ["int", function():* { return 12; }],
  ["null", function():* { return null; }],
  ["undefined", function():* { return undefined; }]];
for each (var entry:Array in receivers) {
  var made:Function = entry[1];
  trace(entry[0], "read:", readAll(made()));
  var written:* = made();
  trace(entry[0], "write:", writeAll(written, 9), "then", readAll(written));
}

// Typed code: an int vector's element coerced to int, a uint element past the int range coerced
// to int and kept as uint, Number elements into an int, and stores that convert.
var ints:Vector.<int> = new <int>[1, 2, 3];
var uints:Vector.<uint> = new <uint>[4294967295, 2147483648, 5];
var numbers:Vector.<Number> = new <Number>[2.75, -2.75, 1e10];
var sum:int = 0;
for (var k:int = 0; k < 3; k++) {
  var asInt:int = ints[k];
  var wrapped:int = uints[k];
  var kept:uint = uints[k];
  var truncated:int = numbers[k];
  sum += asInt;
  trace(k, asInt, wrapped, kept, truncated);
  ints[k] = numbers[k];
  uints[k] = -k;
  numbers[k] = ints[k] + uints[k];
}
trace(sum, ints, uints, numbers);
attempt("typed int read past length", function():* { var i:int = 3; return ints[i]; });
attempt("typed int write at length", function():* { var i:int = 3; ints[i] = 4; return ints; });
attempt("typed int write past length", function():* { var i:int = 5; ints[i] = 6; return ints; });
attempt("typed negative read", function():* { var i:int = -1; return ints[i]; });
// An int key and the string of the same number name one property; other strings do not.
plain[2] = "two";
trace(plain["2"], plain[2], plain["02"], bag[2], bag["2"], dictionary[1], dictionary["1"], dictionary[2]);
trace(bytes[0], bytes[1], bytes[2], bytes.length);

// Declared slots of each type written and read repeatedly, so that the reads and writes go through
// the cached bindings: numbers that must stay doubles (-0, fractions, values past int32), ints and
// uints that wrap, and values that need converting on the way in.
class Slots {
  public var i:int;
  public var u:uint;
  public var n:Number;
  public var b:Boolean;
  public var s:String;
  public var any:*;
}
var o:Slots = new Slots();
var values:Array = [0, -0, 1.5, -7, 2147483648, 4294967301, -1, 1e300, NaN, "2.5", true, null];
for (var k:int = 0; k < values.length; k++) {
  var v:* = values[k];
  for (var r:int = 0; r < 3; r++) {
    o.i = v; o.u = v; o.n = v; o.b = v; o.s = v; o.any = v;
  }
  trace(k, o.i, o.u, o.n, 1 / o.n, o.b, o.s, o.any);
}
// Reads of a slot holding a whole double, then a fraction, then -0 again.
var sum:Number = 0;
for (var j:int = 0; j < 6; j++) {
  o.n = j % 3 == 0 ? -0 : j / 2;
  sum += o.n;
  trace(j, o.n, 1 / o.n);
}
trace(sum);

// Relations branched on: ints, ints against doubles and NaN, strings, mixed.
function relations(x:*, y:*):String {
  var text:String = "";
  if (x < y) text += "lt "; else text += "!lt ";
  if (x <= y) text += "le "; else text += "!le ";
  if (x > y) text += "gt "; else text += "!gt ";
  if (x >= y) text += "ge"; else text += "!ge";
  return text;
}
var pairs:Array = [[1, 2], [2, 2], [3, 2], [-5, 4], [1, 1.5], [2, NaN], [NaN, 2], ["10", "9"], ["10", 9], [null, 0],
                   [undefined, 0], [-2147483648, 2147483647], [9007199254740000, 9007199254740001]];
for (var m:int = 0; m < pairs.length; m++) trace(pairs[m][0], pairs[m][1], relations(pairs[m][0], pairs[m][1]));

// Int results stored into ints (the conversion after them changes nothing) and wrapping int arithmetic.
var acc:int = 0;
for (var q:int = 0; q < 100000; q++) acc = (acc + q * q) & 0xFFFFFF;
var bits:int = (0x7FFFFFFF | 0) + 1;
var mixed:int = (acc ^ 0x55555555) >> 3;
trace(acc, bits, mixed, (-1 >>> 0) & 0xFF, 5 - 7 | 0);

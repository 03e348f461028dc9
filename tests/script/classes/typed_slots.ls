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

// Ints past int32 (built by addition, so they stay ints) and around it, against each other, a
// fraction and NaN, compared by the conditions of do/while loops (which branch back when the
// relation holds): each loop runs twice when its relation holds, once when not.
function loopedRelations(x:*, y:*):String {
  var lt:int = 0;
  do { lt++; } while (lt < 2 && x < y);
  var le:int = 0;
  do { le++; } while (le < 2 && x <= y);
  var gt:int = 0;
  do { gt++; } while (gt < 2 && x > y);
  var ge:int = 0;
  do { ge++; } while (ge < 2 && x >= y);
  return "" + (lt - 1) + (le - 1) + (gt - 1) + (ge - 1);
}
var w:* = 2147483647;
w = w + w;
var w2:* = w + w;
var nw:* = -2147483648;
nw = nw + nw;
var nw2:* = nw + nw;
var operands:Array = [nw2, nw, -2147483648, -1, 0, 1.5, 2147483647, w, w2, NaN];
for (var x:int = 0; x < operands.length; x++) {
  var line:String = String(operands[x]);
  for (var y:int = 0; y < operands.length; y++) line += " " + loopedRelations(operands[x], operands[y]);
  trace(line);
}

// One read site seeing objects of several shapes in turn: the same name at another place (after a
// Number), in a subclass, behind a getter and as a dynamic property.
class IntHolder {
  public var v:int = 7;
}
class PaddedNumberHolder {
  public var pad:Number = 99.5;
  public var v:Number = -2.5;
}
class IntHolderChild extends IntHolder {
  public var extra:String = "extra";
  public function IntHolderChild() { v = -9; }
}
class GetterHolder {
  public function get v():* { return "getter"; }
}
function readV(holder:*):* { return holder.v; }
var wholeNumber:PaddedNumberHolder = new PaddedNumberHolder();
wholeNumber.v = 3;
var holders:Array = [new IntHolder(), new PaddedNumberHolder(), new IntHolderChild(), new GetterHolder(), {v: "plain"},
                     wholeNumber];
for (var round:int = 0; round < 3; round++) {
  var seen:String = "";
  for (var h:int = 0; h < holders.length; h++) seen += " " + readV(holders[h]);
  trace("round " + round + seen);
}

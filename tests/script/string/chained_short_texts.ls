// Chains of + that make a short text (a key, an address, a label) write every part straight into
// one new string: ints and whole Numbers at their bounds, strings of every kind as the first part,
// texts on both sides of the longest short text, and parts that take the general join instead.
function label(s:String, i:int, t:String, u:uint):String { return s + i + t + u + ";"; }
function address(n:int):String { return "user" + n + "@example" + (n % 13) + ".org"; }
function withNumber(s:String, n:Number, t:String):String { return s + n + t; }

// ints and uints at their bounds, in the middle of a chain.
trace(label("a", 0, "b", 0), label("a", -1, "b", 1), label("a", 2147483647, "b", 4294967295));
trace(label("a", -2147483648, "-", 2147483648), label("", 5, "", 6), label(null, 7, null, 8));
trace(address(0), address(12), address(-13), address(2147483647));

// Numbers: whole ones join as digits (-0 as "0"), the others take their shortest text.
var numbers:Array = [0, -0, 1, -1, 9007199254740991, -9007199254740992, 1e21, 0.5, -1.25e-7, NaN,
                     Infinity, -Infinity];
var line:String = "";
for each (var n:Number in numbers) line += withNumber("<", n, ">") + " ";
trace(line);

// The first part: a constant, a view on another string, a string with room after its text, 16-bit
// text, and 16-bit text later in the chain.
var part:String = "abcdefgh".substring(2, 5);
var roomy:String = "";
for (var k:int = 0; k < 20; k++) roomy += "r";
var wide:String = "\u0416\u0416";
trace(label(part, 1, "x", 2), label(roomy, 3, "y", 4), label(wide, 5, "z", 6), label("w", 7, wide, 8));
trace(part, roomy.length, roomy + 9 == roomy + "9", label(roomy, 3, "y", 4).length);

// Texts of 31, 32 and 33 units, and longer ones: every unit in its place.
var base:String = "0123456789012345678901234567890123456789";
for (var width:int = 30; width <= 36; width++) {
  var joined:String = base.substring(0, width - 7) + 1 + "-" + 22 + "-" + 333;
  trace(joined.length, joined, joined.charAt(joined.length - 1), joined.indexOf("-"));
}

// The joined strings are texts like any other: kept, joined again, compared, used as keys.
var keys:Array = [];
var table:Object = {};
for (k = 0; k < 6; k++) {
  var key:String = "key" + k + "." + (k * k);
  keys.push(key);
  table[key] = k;
}
var grown:String = keys[2] + "+" + keys[3];
grown += "!" + 4;
trace(keys.join(" "), grown, grown.length, table["key" + 4 + "." + 16], keys[5] == "key5.25");

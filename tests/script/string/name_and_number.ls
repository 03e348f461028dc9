// A String followed by one number (a name and its index, "v" + i) joins the number's digits straight
// onto the string's text: every kind of number, every kind of string before it, and what later joins
// and appends do with the result.
function withInt(s:String, i:int):String { return s + i; }
function withUint(s:String, u:uint):String { return s + u; }
function withNumber(s:String, n:Number):String { return s + n; }
function untyped(s:*, v:*):* { return s + v; }

// ints and uints at their bounds.
var ints:Array = [0, 7, -7, 10, -10, 99, 100, 2147483647, -2147483648];
var line:String = "";
for each (var i:int in ints) line += withInt("v", i) + " ";
trace(line);
trace(withUint("u", 0), withUint("u", 4294967295), withUint("u", 2147483648));

// Numbers with whole values (exact up to 2^53 and beyond), fractions and the values without digits.
var numbers:Array = [0, -0, 1, -1, 4294967296, -4294967296, 9007199254740991, -9007199254740991,
                     9007199254740992, 9007199254740993, 1e21, -1e21, 1.5, -0.5, 0.1, 1e-7, 123456.789,
                     NaN, Infinity, -Infinity];
line = "";
for each (var n:Number in numbers) line += withNumber("n", n) + " ";
trace(line);

// Untyped operands take the same join: ints, whole Numbers, and a number before the string.
trace(untyped("a", 5), untyped("a", -5.0), untyped("a", 2.25), untyped(5, "a"), untyped(-0, "a"));

// The strings before the number: empty, null, 16-bit, one made by a join (with room after it) and
// one made by a substring (a view on another string's text).
var none:String = null;
var made:String = withInt("head", 1);
var part:String = "abcdef".substring(1, 4);
trace(withInt("", 42), withInt(none, 42), withInt("\u0416\u0416", 42), withInt(made, 2), withInt(part, 3));
trace(withNumber("", -0.25), withNumber(none, NaN), withNumber("\u0416", 1e21), withNumber(made, 3.5));

// Joined texts about the longest that a short string keeps in its own block (32 units), exactly
// that long, one unit longer, and far longer.
var prefix:String = "abcdefghijklmnopqrstuvwxyz01234";
for each (i in [7, 10, -7, -2147483648]) {
    var long:String = withInt(prefix, i);
    trace(long.length, long, withInt(prefix + prefix, i), withInt(long, i).length);
}

// One string joined with many numbers: each result is its own text, and the string is unchanged.
var base:String = "item";
var results:Array = [];
for (var k:int = 0; k < 12; k++) results.push(base + k);
trace(base, base.length, results.join(","));
// A result grows further by joins and appends; the earlier results keep their texts.
var grown:String = results[3] + "x";
grown += 77;
grown = grown + 1.5 + results[4];
trace(grown, grown.length, results[3], results[4], results[3].length);
var names:Object = {};
for (k = 0; k < 5; k++) names["key" + k] = k * k;
trace(names["key0"], names["key4"], names["key" + 2], ("key" + 3) in names);

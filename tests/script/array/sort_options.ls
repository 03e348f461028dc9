// sort with every option, comparators (throwing ones included), undefined values and holes.

function show(a:*):String {
  if (!(a is Array)) return String(a);
  var parts:Array = [];
  for (var i:uint = 0; i < a.length; i++) parts.push(i in a ? String(a[i]) : "_");
  return "[" + parts.join(" ") + "]";
}

trace(show([3, 1, 2].sort()), show([10, 9, 1].sort()), show([10, 9, 1].sort(Array.NUMERIC)));
trace(show([10, 9, 1, -5, 2.5].sort(Array.NUMERIC | Array.DESCENDING)), show(["b", "c", "a"].sort(Array.DESCENDING)));
trace(show(["b", "B", "a", "C"].sort()), show(["b", "C", "a"].sort(Array.CASEINSENSITIVE)));
trace(show(["b", "C", "a"].sort(Array.CASEINSENSITIVE | Array.DESCENDING)));
// Texts compare by code units; a prefix sorts first.
trace(show(["ab", "a", "", "\u00e9", "Z", "aB"].sort()));
// Texts around eight units, units of 0, units above 0x7FFF and surrogates, ascending and
// descending (the order Node.js gives); strings mixed with numbers compare as their texts.
function units(t:String):String {
  var codes:Array = [];
  for (var i:int = 0; i < t.length; i++) codes.push(t.charCodeAt(i).toString(16));
  return "<" + codes.join(".") + ">";
}
var edgeTexts:Array = ["abcdefgh", "abcdefghi", "abcdefgg", "abcdefgh\u0000", "abcdefgh\u0000a", "abcdefghij",
  "abcdefghia", "a", "a\u0000", "a\u0000\u0000", "", "\u0000", "\uffff", "\u8000", "\u7fff", "\ud83d\ude00",
  "\ud83d", "\u00e9t\u00e9", "abcdefgh\uffff", "abcdefghz", "zz", "abcdefgh"];
trace(edgeTexts.concat().sort().map(function(t:String, ...rest):String { return units(t); }).join(" "));
trace(edgeTexts.concat().sort(Array.DESCENDING).map(function(t:String, ...rest):String { return units(t); }).join(" "));
trace(show(["b", 10, "a", 9, "10"].sort()));

// UNIQUESORT: equal neighbours fail with 0 and leave the array alone.
var twins:Array = [1, 1];
trace(twins.sort(Array.UNIQUESORT), show(twins));
var pair:Array = [2, 1];
trace(pair.sort(Array.UNIQUESORT) === pair, show(pair));
var caseTwins:Array = ["a", "b", "A"];
trace(caseTwins.sort(Array.UNIQUESORT | Array.CASEINSENSITIVE), show(caseTwins));
trace(show(["a", "b", "A"].sort(Array.UNIQUESORT)));

// RETURNINDEXEDARRAY: the old indices in sorted order; the array stays.
var indexed:Array = [3, 1, 2];
trace(show(indexed.sort(Array.RETURNINDEXEDARRAY)), show(indexed));
trace(show([30, 4, 100].sort(Array.RETURNINDEXEDARRAY | Array.NUMERIC | Array.DESCENDING)));

// NUMERIC: texts that are numbers sort as numbers; undefined, holes and other texts throw.
trace(show(["12", 3, "2.5", -1].sort(Array.NUMERIC)));
trace(show([Infinity, NaN, -Infinity, 0].sort(Array.NUMERIC)), show([2147483647, -2147483648, 268435456, -268435456, 0].sort(Array.NUMERIC)));
var holey:Array = [3, 1];
holey[3] = 2;
for each (var bad:Array in [[1, undefined], holey, [1, "abc"]]) {
  try {
    bad.sort(Array.NUMERIC);
    trace("sorted", show(bad));
  } catch (e:TypeError) {
    trace(e, show(bad));
  }
}

// undefined values end after the others, holes after those; holes are missing again afterwards.
var mixed:Array = ["b", undefined, "a"];
mixed[5] = "c";
mixed[6] = undefined;
trace(show(mixed.sort()), mixed.length, 3 in mixed, 5 in mixed);
var down:Array = ["b", undefined, "a"];
down[4] = "c";
trace(show(down.sort(Array.DESCENDING)));
// null is text among the texts.
trace(show(["o", null, "z", "m"].sort()));

// Comparators: the sign counts; a fraction rounds to the sign under the current rules.
trace(show([3, 1, 2].sort(function(a:*, b:*):Number { return a - b; })));
trace(show([3, 1, 2].sort(function(a:*, b:*):Number { return b - a; })));
trace(show([1, 2].sort(function(a:*, b:*):Number { return 0.5; })), show([2, 1].sort(function(a:*, b:*):Number { return -0.5; })));
trace(show([3, 1, 2].sort(function(a:*, b:*):* { return String(a - b); })));
trace(show([3, 1, 2].sort(function(a:*, b:*):Number { return a - b; }, Array.DESCENDING)));
trace(show([3, 1, 2].sort(function(a:*, b:*):Number { return a - b; }, Array.RETURNINDEXEDARRAY)));
trace([3, 3].sort(function(a:*, b:*):Number { return a - b; }, Array.UNIQUESORT));
var receiver:Array = [2, 1];
receiver.sort(function(a:*, b:*):Number { trace("this is the array:", this === receiver); return a - b; });

// A comparator that throws: the error arrives and the array is unchanged.
var kept:Array = [5, 3, 9, 1, 7];
var calls:int = 0;
try {
  kept.sort(function(a:*, b:*):Number { if (++calls == 4) throw new Error("comparator failed"); return a - b; });
} catch (e:Error) {
  trace(e.message, show(kept));
}

// Wrong arguments.
for each (var first:* in [undefined, null, "abc", true]) {
  try {
    [2, 1].sort(first);
  } catch (e:TypeError) {
    trace(e);
  }
}
try {
  [2, 1].sort(function(a:*, b:*):Number { return a - b; }, "2");
} catch (e:TypeError) {
  trace(e);
}
try {
  [2, 1].sort({});
} catch (e:TypeError) {
  trace("object:", e.errorID);
}

// Any object with a length sorts; other receivers give undefined.
var like:Object = {length: 3, 0: "c", 1: "a", 2: "b"};
trace(Array.prototype.sort.call(like) === like, like[0], like[1], like[2]);
trace(Array.prototype.sort.call(5), show([].sort()), show([7].sort()));

// A larger sort against a sorted copy made by insertion.
var big:Array = [];
var seed:uint = 12345;
for (var i:int = 0; i < 2000; i++) {
  seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF;
  big.push(seed % 1000);
}
var sorted:Array = big.concat().sort(Array.NUMERIC);
var ok:Boolean = sorted.length == 2000;
for (i = 1; i < sorted.length; i++) if (sorted[i - 1] > sorted[i]) ok = false;
trace("2000 numbers in order:", ok);

// A comparator's answer counts by its sign (positive: the pair swaps), whether an int, a fraction,
// a string or NaN (equal). The fractions count so (0.5 swaps, -0.25 does not) because this content
// reads answers with ToNumber, as its compatibility switches say; without that switch an answer is
// truncated first and both would count as equal.
for each (var answer:* in [7, -3, 0, 2147483647, -2147483648, 0.5, -0.25, 1e300, -0, NaN, "2", "x"]) {
  trace(answer, show([2, 1].sort(function(a:*, b:*):* { return answer; })));
}

// Typed comparators, called many times in one sort: each call sees its values coerced to the
// declared types (values not yet of them may come at any point of the sort), a method closure runs
// on its own object, and a count the comparator refuses fails at the first comparison.
class Ranker {
  public var calls:int = 0;
  public var seen:String = "";
  public function byInt(a:int, b:int):int {
    calls++;
    seen += (a is int) && (b is int) ? "" : "!";
    return a - b;
  }
  public function byUint(a:uint, b:uint):int {
    seen += (a is uint) && (b is uint) ? "" : "?";
    return a < b ? -1 : (a > b ? 1 : 0);
  }
  public function byNumberWithExtra(a:Number, b:Number, scale:Number = 2):Number {
    return (a - b) * scale;
  }
  public function byRest(...pair):int {
    return pair.length == 2 ? int(pair[0]) - int(pair[1]) : 1000;
  }
  public function byThree(a:int, b:int, c:int):int {
    return a - b;
  }
}
var ranker:Ranker = new Ranker();
var many:Array = [];
for (i = 0; i < 40; i++) many.push((i * 37) % 41);
// The values turn into texts, fractions and a huge number late in the array: int coercion truncates
// the fractions and wraps 4294967297 to 1.
many[30] = "12"; many[31] = 7.9; many[32] = -3.5; many[33] = 4294967297; many[34] = "x";
var byInt:Array = many.concat().sort(ranker.byInt);
var intOrdered:Boolean = true;
for (i = 1; i < byInt.length; i++) if (int(byInt[i - 1]) > int(byInt[i])) intOrdered = false;
trace("int comparator ordered:", intOrdered, ranker.calls > 40, byInt.indexOf("12") >= 0, byInt.indexOf(7.9) >= 0, ranker.seen);
trace(show([5, -1, 3, 4294967295].sort(ranker.byUint)), ranker.seen);
trace(show([3, 1, 2.5, 2].sort(ranker.byNumberWithExtra)), show([3, 1, 2].sort(ranker.byRest)));
try {
  [2, 1].sort(ranker.byThree);
} catch (e:ArgumentError) {
  trace(e.errorID);
}
trace(show([7].sort(ranker.byThree)), show([].sort(ranker.byThree)));
// A function closure runs on the array; one that throws after many calls leaves it unchanged.
var seenThis:Boolean = true;
var target:Array = many.concat();
target.sort(function(a:int, b:int):int { if (this !== target) seenThis = false; return b - a; });
trace("this is the array on every call:", seenThis);
var thrown:Array = [9, 8, 7, 6, 5, 4, 3, 2, 1, 0];
var count:int = 0;
try {
  thrown.sort(function(a:int, b:int):int { if (++count == 15) throw new RangeError("late"); return a - b; });
} catch (e:RangeError) {
  trace(e.message, count, show(thrown));
}
// A comparator whose helper holds new objects only in its own frame while it allocates more: the
// frames of calls nested in a comparator stay rooted across collections, call after call.
function keyOf(value:int):int {
  var held:Array = [value, String(value)];
  var more:Array = [held.length, value + 1, String(value + 1)];
  return int(held[1]) * 10 + more.length;
}
var keyed:Array = [];
for (i = 0; i < 60; i++) keyed.push((i * 53) % 61);
keyed.sort(function(a:int, b:int):int { return keyOf(a) - keyOf(b); });
var keyedOrdered:Boolean = true;
for (i = 1; i < keyed.length; i++) if (keyed[i - 1] > keyed[i]) keyedOrdered = false;
trace("helper-keyed sort ordered:", keyedOrdered, keyed.length);
// A unique sort also compares the undefined entries it did not sort: a typed comparator's calls do
// not all pass unchecked then, and it sees undefined coerced to 0.
var pairs:String = "";
var unique:* = [2, undefined, 1].sort(function(a:int, b:int):int { pairs += a + "," + b + ";"; return a - b; }, Array.UNIQUESORT);
trace("unique over undefined:", unique, pairs.indexOf("undefined") < 0, pairs.indexOf("0,") >= 0 || pairs.indexOf(",0") >= 0);
// A typed comparator over values that all pass as ints takes them unchecked, descending too.
trace(show([4, -2, 9, 0].sort(function(a:int, b:int):int { return a - b; }, Array.DESCENDING)));
// A typed comparator that changes the array as it sorts receives only the values read before the
// sort (never the string it writes or pushes); after the sort the sorted values lie over the elements
// the sort read, and what it pushed stays after them.
var grow:Array = [5, 3, 8, 1, 4];
var growPairs:String = "";
grow.sort(function(a:int, b:int):int { growPairs += a + "," + b + ";"; grow.push("x"); grow[0] = "y"; return a - b; });
trace("changed as it sorts:", growPairs);
trace(show(grow.slice(0, 6)), grow.length - 5 == growPairs.split(";").length - 1, grow.lastIndexOf("y"));
// Comparators over texts and over objects of a class, one with a fractional Number result: their
// values pass unchanged, so compiled comparators take them in their native forms.
class Item {
  public var key:Number;
  public function Item(key:Number) { this.key = key; }
}
function byText(a:String, b:String):int { return a < b ? -1 : (a > b ? 1 : 0); }
function byKey(a:Item, b:Item):Number { return (a.key - b.key) / 1000; }
trace(show(["pear", "apple", "fig", "banana", "apple"].sort(byText)));
var items:Array = [];
for (i = 0; i < 30; i++) items.push(new Item((i * 7) % 30 - 0.5));
items.sort(byKey);
var keys:Array = [];
for each (var item:Item in items) keys.push(item.key);
trace(keys.join(","));

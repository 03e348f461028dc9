// The editing, searching and iteration methods on arrays, holes and array-like receivers.

function show(a:*):String {
  if (!(a is Array)) return String(a);
  var parts:Array = [];
  for (var i:uint = 0; i < a.length; i++) parts.push(i in a ? String(a[i]) : "_");
  return "[" + parts.join(" ") + "]";
}

// push, pop, shift, unshift, insertAt, removeAt.
var a:Array = [1, 2];
trace(a.push(), a.push(3, 4), show(a), a.pop(), a.shift(), show(a), a.unshift(), a.unshift(-1, 0), show(a));
a.insertAt(1, "in");
a.insertAt(-1, "neg");
a.insertAt(99, "end");
trace(show(a), a.removeAt(0), a.removeAt(-2), a.removeAt(99), show(a));
trace([].pop(), [].shift(), [].removeAt(0), show([].concat()));
var gap:Array = new Array(3);
trace(gap.shift(), gap.length, gap.unshift("x"), show(gap));
var front:Array = [];
front[2] = "c";
front.unshift("a");
trace(show(front), front.push("d"), show(front));

// slice and splice.
var five:Array = [0, 1, 2, 3, 4];
trace(show(five.slice(-2)), show(five.slice(NaN, 2)), show(five.slice(3, 1)), show(five.slice(1, -1)),
      show(five.slice(-99, 99)), show(five.slice()), show(five.slice(1.9)));
trace(five.splice(), show(five));
trace(show(five.splice(1)), show(five));
var s:Array = [0, 1, 2, 3, 4];
trace(show(s.splice(1, 2, "a", "b", "c")), show(s), show(s.splice(-2, 1)), show(s), show(s.splice(1, -1, "z")), show(s));
trace(show(s.splice(0, 99)), show(s), show(s.splice(0, 0, 1, 2)), show(s));
var holes:Array = [1];
holes[2] = 3;
trace(show(holes.slice(0)), show(holes.splice(0, 2)), show(holes));

// concat flattens arrays one level; the receiver only when it is an array.
var holed:Array = [1];
holed[2] = 3;
var tail:Array = [];
tail[1] = 5;
trace(show([1].concat(2, [3, [4]], [])), show(holed.concat(tail)), show(holed.concat(tail, 6).slice(0)));
var plain:Object = {length: 2, 0: "p", 1: "q"};
trace(show(Array.prototype.concat.call(plain, 1)), show(Array.prototype.concat.call(plain)));

// reverse, indexOf, lastIndexOf.
trace(show([1, 2, 3].reverse()), show(holed.concat(4).reverse()));
var hay:Array = [1, "1", 1, NaN, null, undefined];
trace(hay.indexOf(1), hay.indexOf("1"), hay.indexOf(1, 1), hay.indexOf(1, -4), hay.indexOf(undefined, -1),
      hay.indexOf(NaN), hay.indexOf(null), hay.indexOf(1, 99));
trace(hay.lastIndexOf(1), hay.lastIndexOf(1, 1), hay.lastIndexOf(1, -5), hay.lastIndexOf(1, -99), [].lastIndexOf(1));
var withHole:Array = [1, , 3];
trace(withHole.indexOf(undefined), withHole.lastIndexOf(undefined));

// every, some, filter, map, forEach: only the Boolean true counts.
function one(x:*, i:int, o:Array):* { return 1; }
function isTrue(x:*, i:int, o:Array):* { return true; }
function big(x:*, i:int, o:Array):Boolean { return x > 1; }
trace([1, 2, 3].every(one), [].every(one), [1, 2, 3].every(isTrue), [1, 2, 3].some(one), [].some(isTrue));
trace(show([1, 2, 3].filter(big)), show([1, 2, 3].map(big)), [1, 2, 3].some(big), [1, 2, 3].every(big));
var seen:Array = [];
[5, , 7].forEach(function(x:*, i:int, o:Array):void { seen.push(i + "=" + x); });
trace(seen.join(" "));
var context:Object = {tag: "ctx"};
[1].forEach(function(x:*, i:int, o:Array):void { trace("this:", this.tag); }, context);
// The length is read once: elements pushed during the walk are not visited.
var growing:Array = [1, 2];
trace(show(growing.map(function(x:*, i:int, o:Array):* { o.push(x); return x * 10; })), show(growing));
trace([1].every(null), show([1].filter(null)), [1].some(null), show([1].map(null)));

// A method of a class as the callback may not come with a this object (map allows it).
class Counter {
  public var total:int = 0;
  public function add(x:*, i:int, o:Array):Boolean { total += x; return true; }
}
var counter:Counter = new Counter();
[1, 2, 3].forEach(counter.add);
trace("total:", counter.total, [1].every(counter.add, null));
for each (var name:String in ["every", "filter", "forEach", "some"]) {
  try {
    [1][name](counter.add, {});
    trace(name, "accepted");
  } catch (e:TypeError) {
    trace(name, e);
  }
}
trace(show([1, 2].map(counter.add, {})), counter.total);
// Typed callbacks called many times: values not of the declared types are coerced on the calls
// that bring them (a fraction truncated, a text read as a number), a value of a class passes as it
// is, a wrong one fails at its call, and a callback refusing three arguments fails at the first
// call only (not for an empty array).
class Box {
  public var size:int;
  public function Box(size:int) { this.size = size; }
}
function doubled(x:int, i:int, o:Array):int { return x * 2 + i; }
function boxSize(b:Box, i:int, o:Array):int { return b == null ? -1 : b.size; }
function twoOnly(x:int, i:int):int { return x; }
trace(show([1, 2, 3.75, "4", -5.5, 6].map(doubled)));
trace(show([new Box(3), null, new Box(7)].map(boxSize)));
try {
  [new Box(1), "not a box"].map(boxSize);
} catch (e:TypeError) {
  trace("map of a wrong value:", e.errorID);
}
trace(show([].map(twoOnly)));
try {
  [1, 2].forEach(twoOnly);
} catch (e:ArgumentError) {
  trace("forEach of two parameters:", e.errorID);
}
var sized:int = 0;
for (var round:int = 0; round < 200; round++) {
  sized += [new Box(round), new Box(1)].filter(function(b:Box, i:int, o:Array):Boolean { return b.size > 100; }).length;
}
trace("filtered:", sized);

// The generic prototype functions work on array-like objects.
var like:Object = {length: 2, 0: "x", 1: "y"};
trace(Array.prototype.push.call(like, "z"), like.length, like[2]);
trace(Array.prototype.pop.call(like), like.length, like[2]);
trace(Array.prototype.unshift.call(like, "w"), like.length, like[0], like[1], like[2]);
trace(Array.prototype.shift.call(like), like.length, like[0], like[1], 2 in like);
trace(Array.prototype.join.call(like, "+"), Array.prototype.indexOf.call(like, "y"),
      show(Array.prototype.slice.call(like, 1)), Array.prototype.reverse.call(like) === like, like[0]);
var cut:Object = {length: 4, 0: 0, 1: 1, 2: 2, 3: 3};
trace(show(Array.prototype.splice.call(cut, 1, 2, "n")), cut.length, cut[0], cut[1], cut[2], 3 in cut);
trace(Array.prototype.pop.call({}), Array.prototype.shift.call({length: "2", 0: "zero"}));
for each (var fn:String in ["toString", "toLocaleString"]) {
  try {
    Array.prototype[fn].call(like);
  } catch (e:TypeError) {
    trace(fn, e.errorID);
  }
}

// Prototype functions are not enumerable; the class constants.
var listed:int = 0;
for (var p:String in Array.prototype) listed++;
trace("enumerable:", listed, Array.length, Array.CASEINSENSITIVE, Array.DESCENDING, Array.UNIQUESORT,
      Array.RETURNINDEXEDARRAY, Array.NUMERIC, Array.prototype is Array, Array.prototype.length);

// A sealed subclass keeps its elements; a dynamic one too.
class Sealed extends Array {
  public function Sealed(...args) { super(); }
}
dynamic class Open extends Array {}
var open:Open = new Open();
open.push(1, 2);
open[5] = 6;
trace(open.length, show(open.slice(0)), open is Array);
var sealed:Sealed = new Sealed();
try {
  sealed[0] = 1;
  trace("sealed store:", sealed.length, sealed[0]);
} catch (e:ReferenceError) {
  trace("sealed store:", e.errorID);
}

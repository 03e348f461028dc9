// Methods whose whole body computes a number, called from native code (the interpreter evaluates
// them without a frame there too), each beside a twin that keeps its result in a local first (so
// that its calls run the body): sorts of Vector.<int>, Vector.<Number> and Array with such a
// comparator, differences past the int range among them, and Function's call and apply with
// arguments the callee coerces (strings, null, undefined, objects whose valueOf says when it runs)
// and with too few or too many of them. Each pair gives the same numbers, the same order of
// coercions and the same errors.
function ascending(a:int, b:int):int {
  return a - b;
}
function ascendingTwin(a:int, b:int):int {
  var r:int = a - b;
  return r;
}
function byNumber(a:Number, b:Number):Number {
  return (a - b) * 0.5;
}
function byNumberTwin(a:Number, b:Number):Number {
  var r:Number = (a - b) * 0.5;
  return r;
}
function blend(x:Number, y:int):Number {
  return x * 0.25 - y;
}
function blendTwin(x:Number, y:int):Number {
  var r:Number = x * 0.25 - y;
  return r;
}

// The number's text, with negative zero as -0, and whether it is held as an int.
function text(x:*):String {
  if (!(x is Number)) return String(x);
  return (x == 0 && 1 / x < 0 ? "-0" : String(x)) + (x is int ? "i" : "");
}
function compare(label:String, leaf:String, twin:String):void {
  trace(label, leaf, leaf == twin ? "same" : "DIFFERS from " + twin);
}
// f's answer as text, or the error it threw.
function outcome(f:Function):String {
  try {
    return text(f());
  } catch (e:Error) {
    return "threw " + e.errorID;
  }
}

// The differences of the ints at the ends of the range wrap, so those sorts order by the wrapped
// numbers, as the twin's do.
const ints:Array = [5, int.MAX_VALUE, -3, int.MIN_VALUE, 0, 70000, -2147483647, 2147483646, 5, -70000, 1];
compare("vector int", Vector.<int>(ints).sort(ascending).join(","), Vector.<int>(ints).sort(ascendingTwin).join(","));
compare("array int", ints.concat().sort(ascending).join(","), ints.concat().sort(ascendingTwin).join(","));
compare("array int descending", ints.concat().sort(ascending, Array.DESCENDING).join(","),
        ints.concat().sort(ascendingTwin, Array.DESCENDING).join(","));
const many:Vector.<int> = new Vector.<int>();
var seed:int = 17;
for (var k:int = 0; k < 3000; k++) {
  seed = (seed * 1103515245 + 12345) & 0x7fffffff;
  many.push(k % 7 == 0 ? seed * 3 : seed % 1000 - 500);
}
const sortedMany:Vector.<int> = many.concat().sort(ascending);
trace("vector int many", sortedMany.slice(0, 3).join(","), sortedMany.slice(-3).join(","),
      sortedMany.join(",") == many.concat().sort(ascendingTwin).join(",") ? "same" : "DIFFERS");

const numbers:Array = [0.5, -0, 3, NaN, -2.25, Infinity, 1e300, -1e300, 0, 4294967296.5];
compare("vector number", Vector.<Number>(numbers).sort(byNumber).join(","),
        Vector.<Number>(numbers).sort(byNumberTwin).join(","));
compare("array number", numbers.concat().sort(byNumber).join(","), numbers.concat().sort(byNumberTwin).join(","));
// Values the comparator's int parameters coerce: strings, null, undefined, fractions.
const mixed:Array = ["12", null, 7.75, undefined, "x", -3, "-40", true];
compare("array mixed", mixed.concat().sort(ascending).join(","), mixed.concat().sort(ascendingTwin).join(","));
compare("array mixed number", mixed.concat().sort(byNumber).join(","), mixed.concat().sort(byNumberTwin).join(","));

// An object whose valueOf says when the callee's coercion reads it.
function noted(name:String, value:Number):Object {
  return {valueOf: function ():Number { trace("  valueOf", name); return value; }};
}
const argumentSets:Array = [
  [2.5, 3], [-0, 0], [0, 0], [1e20, -5], [NaN, 1], ["8", "2"], ["x", "4.9"], [null, undefined], [undefined, null],
  [true, false], [7], [], [1, 2, 3], [noted("x", 6), noted("y", 1.5)], [4294967298, -4294967297]
];
for (k = 0; k < argumentSets.length; k++) {
  const set:Array = argumentSets[k];
  const label:String = "(" + set.join(";") + ")";
  compare("blend call " + label, outcome(function ():* { return blend.call(null, set[0], set[1]); }),
          outcome(function ():* { return blendTwin.call(null, set[0], set[1]); }));
  compare("blend apply " + label, outcome(function ():* { return blend.apply(null, set); }),
          outcome(function ():* { return blendTwin.apply(null, set); }));
  compare("ascending apply " + label, outcome(function ():* { return ascending.apply(null, set); }),
          outcome(function ():* { return ascendingTwin.apply(null, set); }));
}
// A leaf as a Function value called from script, the call going through its invoker.
const leafValue:Function = byNumber;
compare("function value", outcome(function ():* { return leafValue(9, "1"); }),
        outcome(function ():* { return byNumberTwin(9, Number("1")); }));

// A comparator's sort at every depth of a recursion that overflows the stack.
function deepSort(n:int):int {
  return n + [2, 1].sort(ascending)[0] + deepSort(n + 1);
}
try {
  deepSort(0);
} catch (e:Error) {
  trace("deep sort", e.errorID);
}

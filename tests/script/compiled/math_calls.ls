// Math functions that compiled code calls over doubles, at their edges: NaN, signed zeros,
// infinities, ints and uints as arguments, and strings and other values (which take the generic
// call). Every result prints with the sign of a zero.
function show(value:Number):String {
  return value == 0 && 1 / value < 0 ? "-0" : String(value);
}

const NAN:Number = NaN;
const INF:Number = Infinity;
var inputs:Vector.<Number> = new <Number>[0, -0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994, -7.25, NAN, INF, -INF, 1e300];
for each (var x:Number in inputs) {
  trace(show(x), "abs", show(Math.abs(x)), "floor", show(Math.floor(x)), "ceil", show(Math.ceil(x)),
        "round", show(Math.round(x)), "sqrt", show(Math.sqrt(x)));
  trace(show(x), "sin", show(Math.sin(x)), "cos", show(Math.cos(x)), "tan", show(Math.tan(x)),
        "exp", show(Math.exp(x)), "log", show(Math.log(x)), "atan", show(Math.atan(x)));
}

var pairs:Array = [[0, -0], [-0, 0], [-0, -0], [1, NAN], [NAN, 1], [-INF, INF], [3, 3], [2, -5]];
for each (var pair:Array in pairs) {
  var a:Number = pair[0];
  var b:Number = pair[1];
  trace(show(a), show(b), "min", show(Math.min(a, b)), "max", show(Math.max(a, b)),
        "atan2", show(Math.atan2(a, b)), "pow", show(Math.pow(a, b)));
}

var powers:Array = [[1, NAN], [NAN, 0], [-0, -1], [-0, -2], [-8, 1 / 3], [-1, INF], [2, 0.5], [INF, -1]];
for each (var power:Array in powers) {
  var base:Number = power[0];
  var exponent:Number = power[1];
  trace("pow", show(base), show(exponent), show(Math.pow(base, exponent)));
}

var n:int = -3;
var u:uint = 4000000000;
trace("ints", show(Math.abs(n)), show(Math.sqrt(u)), show(Math.min(n, u)), show(Math.max(n, u)), show(Math.pow(n, 3)));
var text:* = "16";
var nothing:* = undefined;
trace("others", show(Math.sqrt(text)), show(Math.abs(nothing)), show(Math.max(text, 20)), show(Math.min(null, 1)));
trace("three arguments", show(Math.min(3, 1, 2)), show(Math.max(3, NAN, 2)), show(Math.min()), show(Math.max()));
var total:Number = 0;
for (var i:int = 0; i < 100; i++) total += Math.sqrt(i) + Math.floor(i / 3) + Math.max(i, 50);
trace("loop", total);

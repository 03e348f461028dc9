// lsc:no-strict: this test passes strings and booleans to Math's functions on purpose.
// Math: the class cannot be called or constructed, rounding rules, zeros and infinities, and the
// further arguments of min and max.
try {
  var f:* = Math;
  f(1);
} catch (e:TypeError) {
  trace("call", e.errorID, e.message);
}
try {
  var c:Class = Math;
  new c();
} catch (e:TypeError) {
  trace("construct", e.errorID, e.message);
}
trace("prototype", Math.prototype);

function sign(x:Number):String { return x == 0 ? (1 / x > 0 ? "+0" : "-0") : String(x); }
trace("round", sign(Math.round(-0.5)), sign(Math.round(-0)), Math.round(0.49999999999999994), Math.round(2.5),
      Math.round(-2.5), Math.round(9007199254740991), Math.round(-1.5000000000000002));
trace("ceil", sign(Math.ceil(-0.5)), sign(Math.ceil(-0)), Math.ceil(1.0000001), Math.ceil(-Infinity));
trace("floor", sign(Math.floor(-0)), sign(Math.floor(0.5)), Math.floor(-0.5), Math.floor(Infinity));
trace("abs", sign(Math.abs(-0)), Math.abs(-Infinity), Math.abs(NaN), Math.abs("-2"));
trace("sqrt", sign(Math.sqrt(-0)), Math.sqrt(-1), Math.sqrt(Infinity));
trace("pow", Math.pow(NaN, 0), Math.pow(1, Infinity), Math.pow(-1, Infinity), Math.pow(-0, -1), Math.pow(0, 0));
trace("min zeros", sign(Math.min(0, -0)), sign(Math.min(-0, 0)), sign(Math.max(0, -0)), sign(Math.max(-0, 0)));
trace("min zeros rest", sign(Math.min(0, 0, -0)), sign(Math.max(-0, -0, 0)), sign(Math.max(-0, -0, -0)));
trace("no arguments", Math.min(), Math.max(), Math.min(7), Math.max("8"));

var converted:int = 0;
var recorder:Object = {valueOf: function():Number { converted++; return 0; }};
trace("min NaN first", Math.min(1, NaN, recorder), converted);
trace("max NaN after", Math.max(1, 2, "x", recorder), converted);
trace("min reaches", Math.min(1, 2, 3, recorder), converted);
trace("max of strings", Math.max("10", "9", "11"), Math.min(true, false));

var n:Number = Math.random();
var inRange:Boolean = true;
for (var i:int = 0; i < 1000; i++) {
  var r:Number = Math.random();
  if (r < 0 || r >= 1) inRange = false;
}
trace("random in [0, 1)", inRange, n == Math.random());
trace("constants", Math.E, Math.PI, Math.SQRT2);

// Number, int and uint: text conversions at their limits, the range errors, the prototype functions
// on foreign receivers, and calling or constructing the classes.
function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "threw", e.errorID, e.message);
  }
}

var five:Number = 5;
attempt("radix 1 of 5", function():* { return five.toString(1); });
attempt("radix 37 of 5", function():* { return five.toString(37); });
attempt("radix 1 of NaN", function():* { return NaN.toString(1); });
attempt("radix 37 of Infinity", function():* { var n:Number = Infinity; return n.toString(37); });
attempt("radix 0 of -Infinity", function():* { var n:Number = -Infinity; return n.toString(0); });
attempt("radix 16 of 255", function():* { var n:Number = 255; return n.toString(16); });
attempt("radix 2 of 0.75", function():* { var n:Number = 0.75; return n.toString(2); });
attempt("radix 36 of -35.9", function():* { var n:Number = -35.9; return n.toString(36); });
attempt("int radix 16", function():* { var i:int = -255; return i.toString(16); });
attempt("uint radix 2", function():* { var u:uint = 4294967295; return u.toString(2); });
attempt("int radix 99", function():* { var i:int = 3; return i.toString(99); });

var x:Number = 1.5;
attempt("toFixed(-1)", function():* { return x.toFixed(-1); });
attempt("toFixed(0)", function():* { return x.toFixed(0); });
attempt("toFixed(20)", function():* { return x.toFixed(20); });
attempt("toFixed(21)", function():* { return x.toFixed(21); });
attempt("toFixed()", function():* { return x.toFixed(); });
attempt("toFixed('3')", function():* { return x.toFixed('3'); });
attempt("toExponential(-1)", function():* { return x.toExponential(-1); });
attempt("toExponential(0)", function():* { return x.toExponential(0); });
attempt("toExponential(20)", function():* { return x.toExponential(20); });
attempt("toExponential(21)", function():* { return x.toExponential(21); });
attempt("toPrecision()", function():* { return x.toPrecision(); });
attempt("toPrecision(0)", function():* { return x.toPrecision(0); });
attempt("toPrecision(1)", function():* { return x.toPrecision(1); });
attempt("toPrecision(21)", function():* { return x.toPrecision(21); });
attempt("toPrecision(22)", function():* { return x.toPrecision(22); });
attempt("toPrecision(undefined)", function():* { return x.toPrecision(undefined); });
attempt("toPrecision(null)", function():* { return x.toPrecision(null); });
attempt("int toFixed(2)", function():* { var i:int = -7; return i.toFixed(2); });
attempt("uint toPrecision(2)", function():* { var u:uint = 4294967295; return u.toPrecision(2); });
attempt("int toExponential(21)", function():* { var i:int = 1; return i.toExponential(21); });
attempt("toFixed of 0.5", function():* { var n:Number = 0.5; return n.toFixed(0); });
attempt("toFixed of 1e21", function():* { var n:Number = 1e21; return n.toFixed(2); });
attempt("toPrecision of 99999", function():* { var n:Number = 99999; return n.toPrecision(1); });
attempt("toExponential of 99.99", function():* { var n:Number = 99.99; return n.toExponential(0); });

// The prototype functions.
attempt("Number.prototype.toString on its prototype", function():* { return Number.prototype.toString.call(Number.prototype); });
attempt("Number.prototype.valueOf on its prototype", function():* { return Number.prototype.valueOf.call(Number.prototype); });
attempt("int.prototype.toString on its prototype", function():* { return int.prototype.toString.call(int.prototype); });
attempt("uint.prototype.valueOf on its prototype", function():* { return uint.prototype.valueOf.call(uint.prototype); });
attempt("uint.prototype.toString on -1.5", function():* { return uint.prototype.toString.call(-1.5); });
attempt("int.prototype.toString on 7 radix 2", function():* { return int.prototype.toString.call(7, 2); });
attempt("Number.prototype.toFixed on '1.5'", function():* { return Number.prototype.toFixed.call("1.5", 1); });
attempt("Number.prototype.toLocaleString is toString", function():* { return Number.prototype.toLocaleString === Number.prototype.toString; });
attempt("Number.prototype.toString radix 16", function():* { return Number.prototype.toString.call(255, 16); });
attempt("Number.prototype.toString radix 40", function():* { return Number.prototype.toString.call(255, 40); });

// Calling and constructing.
trace("Number('12')", Number("12"), typeof Number("12"));
trace("new Number('12')", new Number("12"), typeof new Number("12"));
trace("Number()", Number(), "new Number()", new Number());
trace("Number(' 1.5 ')", Number(" 1.5 "), "Number('x')", Number("x"), "Number(-0)", 1 / Number(-0));
trace("int(4294967295)", int(4294967295), "uint(-1)", uint(-1), "int()", int(), "uint()", uint());
trace("int('0x10')", int("0x10"), "new int(2.9)", new int(2.9), "uint(-1.5)", uint(-1.5), "int(NaN)", int(NaN));
trace("lengths", Number.length, int.length, uint.length);
trace("int bounds", int.MIN_VALUE, int.MAX_VALUE, "uint bounds", uint.MIN_VALUE, uint.MAX_VALUE);
trace("MIN_VALUE", Number.MIN_VALUE, Number.MIN_VALUE > 0, Number.MIN_VALUE / 2);
trace("Number statics", Number.abs(-3), Number.max(1, 5, 3), Number.min(), Number.pow(2, 10), Number.PI == Math.PI);
var r:Number = Number.random();
var m:Number = Math.random();
trace("random", r >= 0 && r < 1, m >= 0 && m < 1);

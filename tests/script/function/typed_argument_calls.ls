// Calls whose arguments are of the types the callee declares (int, uint, Number, Boolean, untyped):
// package functions, a class's methods and a subclass's override reached through the base type,
// void calls, recursion, a callee with a handler, defaults of optional parameters, a rest parameter, and the calls whose
// values still take their conversions (an int into a Number or a uint, a Number into an int). A null
// receiver and an error thrown in the callee give their stack lines (typed_argument_calls.debug.out).
function mix(i:int, u:uint, x:Number, b:Boolean):Number {
  return b ? i + u * x : i - u * x;
}
function untyped(a:*, b:*):String {
  return typeof a + " " + a + " / " + typeof b + " " + b;
}
function fib(n:int):int {
  return n < 2 ? n : fib(n - 1) + fib(n - 2);
}
function defaults(i:int, scale:Number = 2.5, flag:Boolean = true):String {
  return i + " " + scale + " " + flag;
}
function rest(i:int, ...more):String {
  return i + " [" + more.join(",") + "]";
}
function asUint(u:uint):uint {
  return u;
}
function asInt(i:int):int {
  return i;
}
function half(x:Number):Number {
  return x / 2;
}
var total:Number = 0;
function add(x:Number):void {
  total += x;
}
function fails(i:int):int {
  if (i > 2) throw new RangeError("past two: " + i);
  return i;
}
function guarded(i:int):int {
  try {
    return fails(i);
  } catch (e:RangeError) {
    trace("caught", e.message);
  }
  return -i;
}

class Shape {
  public function area(w:Number, h:Number):Number { return w * h; }
  public function grow(by:int):void { size += by; }
  public var size:int = 1;
}
class Triangle extends Shape {
  override public function area(w:Number, h:Number):Number { return w * h / 2; }
}

function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "threw", e.errorID);
    trace(e.getStackTrace());
  }
}

var n:int = -3;
var m:uint = 4000000000;
var x:Number = 0.5;
for (var k:int = 0; k < 3; k++) {
  trace(mix(n + k, m, x * k, k != 1), untyped(k, x), fib(k + 10));
}
trace(mix(int.MAX_VALUE, uint.MAX_VALUE, -0, false), 1 / mix(0, 0, -0, true));
trace(defaults(1), defaults(2, 0.25), defaults(3, -1, false));
trace(rest(1), rest(2, x, "b"));
trace(asUint(n), asInt(x * 9), half(n), half(m));
for (k = 0; k < 4; k++) add(k * x);
trace(total);
for (k = 1; k < 5; k += 2) trace(guarded(k));
var shapes:Vector.<Shape> = new <Shape>[new Shape(), new Triangle(), new Shape()];
for (k = 0; k < 3; k++) {
  shapes[k].grow(k + 1);
  trace(k, shapes[k].area(k + 0.5, 3), shapes[k].size);
}
var none:Shape = null;
attempt("null receiver", function():* { return none.area(1, 2); });
attempt("thrown in the callee", function():* { return fails(1) + fails(3); });

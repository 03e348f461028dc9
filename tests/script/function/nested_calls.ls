// Calls from script to script: defaults, rest and arguments objects, arguments the callee must
// coerce or count, errors passing several callers to a handler and the state after it, recursion far
// deeper than a few frames, and the stack trace of an error raised three calls down; results kept
// under other operands and dropped, scope stacks starting empty, and typed arguments and results.
function add(a:int, b:int = 10):int {
  return a + b;
}
function join(a, b) {
  return a + b;
}
function counted(first:int, ...others):int {
  return first * 10 + others.length;
}
function described(a:int):String {
  return arguments.length + ":" + a;
}
function push(into:Array, value:*):void {
  into.push(value);
}
function text(s:String):String {
  return "[" + s + "]";
}
function half(n:Number):Number {
  return n / 2;
}
function fib(n:int):int {
  return n < 2 ? n : fib(n - 1) + fib(n - 2);
}
trace(add(1, 2), add(5), join("x", 1), join(2, 3), counted(1, 2, 3, 4), counted(7), described(9));
var box:Array = [];
push(box, 1);
push(box, "two");
trace(box.length, box.join(","));
var anything:* = 42;
trace(text(anything), text(null), half(anything), half(7), fib(15));

class Counter {
  public var count:int;
  public function step(by:int):int {
    count += by;
    return count;
  }
  public function twice(by:int):int {
    step(by);
    return step(by);
  }
}
var counter:Counter = new Counter();
trace(counter.twice(3), counter.step(-1), counter.count);
var loose:* = counter;
try {
  loose.step();
} catch (e:ArgumentError) {
  trace("ArgumentError", e.errorID);
}
trace(loose.step("4"), counter.count);

// An error thrown several calls down reaches the caller that handles it; the calls left behind are
// gone, and the caller and its callers go on.
function thrower(n:int):int {
  if (n == 0) throw new RangeError("bottom");
  return thrower(n - 1) + 1;
}
function catcher(n:int):String {
  var before:int = fib(5);
  try {
    return "got " + thrower(n);
  } catch (e:RangeError) {
    return "caught " + e.message + " after " + before;
  } finally {
    trace("finally", n);
  }
  return "never";
}
function around(n:int):String {
  return "(" + catcher(n) + ")";
}
trace(around(4), around(0), fib(10));

function depth(n:int):int {
  return n == 0 ? 0 : depth(n - 1) + 1;
}
trace(depth(3000), depth(1));

// Results kept under other operands and dropped by a statement, and a callee's scope stack starting
// empty, set over the previous callee's activation: a name looked up before its own with is unbound.
function readThrough(o:Object):String {
  with (o) {
    return hue;
  }
}
function lookupThenWith(o:Object):String {
  var before:String = typeof hue;
  with (o) {
    return before + "/" + hue;
  }
}
function kept():int {
  add(1, 2);
  return add(add(1, 2), add(3)) * 2;
}
trace(readThrough({hue: "with"}), lookupThenWith({hue: "inner"}), kept());

// Dropped results in a loop inside a callee, then a kept one it returns: a stack top left one slot
// off after each call, either way, shows in the values pushed, the count or the result. Each is
// called again so that the later calls run inside a callee that itself runs in its caller's loop.
function append(into, value):void {
  into.push(value);
}
function filled(count:int):String {
  var into:Array = [];
  for (var i:int = 0; i < count; ++i) append(into, i);
  return add(into.length, 1) + ":" + into.join(",");
}
class Repeater {
  public var steps:Counter = new Counter();
  public function run(times:int, by:int):int {
    for (var i:int = 0; i < times; ++i) steps.step(by);
    return steps.step(by) * 100 + times;
  }
}
var repeater:Repeater = new Repeater();
trace(filled(8), filled(5), filled(0), repeater.run(8, 2), repeater.run(3, 1));

// Typed arguments that pass unchanged and those the callee's coercion changes (Boolean from
// undefined and others, uint, int from -0, a fractional double and an integer beyond int, String
// from undefined), and results coerced to the declared return type. -0 is the one whole double in
// int range an int parameter sees (other whole values there arrive as integers): passed unchanged,
// 1 / i would be -Infinity. Each function is called more than once, so later calls skip its first-call path.
function flag(b:Boolean):String {
  return typeof b + " " + b;
}
function count(u:uint):uint {
  return u;
}
function asText(v:*):String {
  return v;
}
function truthy(v:*):Boolean {
  return v;
}
function whole(n:Number):int {
  return n;
}
function throughInt(i:int):Number {
  return i;
}
var negativeZero:* = -0.0;
var halfDouble:* = 2.5;
var beyondInt:* = 2147483648;
trace(flag(true), flag(0), flag("x"), flag(null), flag(undefined), text(undefined), text(flag(false)));
trace(count(-1), count(7), count(4294967296), count(3000000000), add(3, halfDouble), add(beyondInt, 0),
      whole(2.5), whole(-7), 1 / throughInt(negativeZero), 1 / throughInt(negativeZero));
trace(asText(null) === null, asText(undefined) === null, typeof asText(5), asText(5) + 1, truthy(2), truthy(""),
      typeof truthy(1));

function inner(o:Object):void {
  o.missing.deeper = 1;
}
function middle(o:Object):int {
  inner(o);
  return 1;
}
function outer():void {
  middle({});
}
outer();

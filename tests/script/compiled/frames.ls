// Compiled methods: native parameter and result forms, exceptions across several frames, handlers
// re-entered from their own catch bodies, deep recursion, loops, closures and callbacks from natives.
// The interpreter's output is the reference for both modes.

// Each declared type travels in its own native form and comes back boxed.
function mix(a:int, b:Number, c:uint, d:Boolean, s:String, o:Object, x:*):Number {
  return a + b + c + (d ? 1000 : 0) + s.length + (o == null ? 0 : 5) + (x === undefined ? 0 : 7);
}
function pick(flag:Boolean, text:String):String { return flag ? text : null; }
function wrap(n:int):int { return n * 2; }
function halve(n:uint):uint { return n >>> 1; }
function negate(b:Boolean):Boolean { return !b; }
trace("forms:", mix(1, 2.5, 3, true, "four", {}, null), mix(-1, -0.5, 4294967295, false, "", null, undefined));
trace("results:", pick(true, "yes"), pick(false, "no"), wrap(-21), halve(4294967295), negate(false), negate(true));
trace("coerced:", wrap(3.9), halve(-2), negate(0 as Boolean), pick(1 as Boolean, "one"));

// Defaults, rest arguments and `arguments`.
function defaults(a:int, b:String = "b", c:Number = 1.5):String { return a + b + c; }
function rest(first:*, ...more):String { return first + ":" + more.length + ":" + more.join("|"); }
function counted(a:*, b:*):int { return arguments.length; }
trace("defaults:", defaults(1), defaults(2, "x"), defaults(3, "y", -2));
trace("rest:", rest(1), rest(1, 2, 3), counted(1, 2), counted.apply(null, [1, 2]));

// A throw two calls below a try lands in the try; the frames between are gone.
function thrower(depth:int):int {
  if (depth == 0) throw new RangeError("deep");
  return thrower(depth - 1) + 1;
}
function catcher():String {
  try {
    thrower(2);
  } catch (e:RangeError) {
    return "caught " + e.message + " then " + wrap(5);
  }
  return "not caught";
}
trace(catcher());

// A throw from a catch body goes to the next handler that covers it, or out to the caller.
function nested():String {
  var log:String = "";
  try {
    try {
      throw "inner";
    } catch (e:String) {
      log += "first " + e + ";";
      throw "again";
    }
  } catch (e2:*) {
    log += "second " + e2 + ";";
  } finally {
    log += "finally;";
  }
  return log;
}
function rethrows():void {
  try {
    throw new TypeError("typed");
  } catch (e:RangeError) {
    trace("wrong handler");
  }
}
trace(nested());
try {
  rethrows();
} catch (e:TypeError) {
  trace("outer caught", e.message);
}

// Deep recursion ends in the stack-overflow error, which the caller can catch.
function recurse(n:int):int { return recurse(n + 1) + 1; }
try {
  recurse(0);
} catch (e:Error) {
  trace("overflow", e.errorID);
}
trace("after overflow", wrap(4));

// Loops (interrupt polls on back edges) and closures over loop variables.
var sum:Number = 0;
for (var i:int = 0; i < 100000; i++) sum += i % 7;
var makers:Array = [];
for (var k:int = 0; k < 3; k++) {
  makers.push(function(step:int):int { return k * 10 + step; });
}
trace("loop:", sum, makers[0](1), makers[2](2));
function counter():Function {
  var count:int = 0;
  return function():int { return ++count; };
}
var next:Function = counter();
next();
next();
trace("closure:", next());

// Compiled functions called back from natives: sort comparators, map, forEach.
var values:Array = [5, 3, 9, 1];
values.sort(function(a:int, b:int):int { return a - b; });
trace("sorted:", values, values.map(function(v:*, i:int, all:Array):String { return v + "@" + i; }));
var seen:String = "";
values.forEach(function(v:*, ...ignored):void { seen += v; });
trace("forEach:", seen);

// A class with a constructor, a getter, a static and a method closure taken from an instance.
class Box {
  public static var made:int = 0;
  private var value:Number;
  public function Box(value:Number) { this.value = value; made++; }
  public function get twice():Number { return value * 2; }
  public function plus(other:Box):Box { return new Box(value + other.value); }
}
var box:Box = new Box(1.25).plus(new Box(2));
var plus:Function = box.plus;
trace("class:", box.twice, Box.made, plus(new Box(1)).twice, Box.made);

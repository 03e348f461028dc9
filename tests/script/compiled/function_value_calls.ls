// Calls of Function values, which compiled code makes directly to a compiled callee whose parameters
// take the arguments as they are: a Function variable of a class holding a method's closure or a
// function expression, a local closure, and one call site meeting several callees in turn. Each case
// of the table runs its site twice in a row (the second call finds the callee the first one kept),
// with `this` as each kind of callee sees it, argument counts the callee refuses, arguments its
// parameter types convert or refuse, results of every form, callees the direct path does not take
// (rest parameters, defaults, natives, classes, values that are not functions) and an exception
// thrown through the call. The interpreter's output is the reference for both modes.
class Shape {
  public var name:String;
  public function Shape(name:String) { this.name = name; }
  public function describe():String { return "shape " + name; }
}
class Square extends Shape {
  public var side:Number;
  public function Square(side:Number) { super("square"); this.side = side; }
  override public function describe():String { return "square of " + side; }
}
class Other {}

class Holder {
  public var base:Number = 0.5;
  public var hook:Function;
  public var label:String = "holder";
  public function Holder() { hook = add; }
  public function add(x:Number):Number { return x + base; }
  public function truncate(x:int):int { return x * 2; }
  public function unsigned(x:uint):uint { return x + 1; }
  public function truth(flag:Boolean):Boolean { return !flag; }
  public function text(value:String):String { return "<" + value + ">"; }
  public function anything(value:*):* { return value; }
  public function object(value:Object):String { return String(value); }
  public function shape(value:Shape):String { return value == null ? "no shape" : value.describe(); }
  public function three(a:Number, b:int, c:Shape):Number { return a + b + (c == null ? 0 : 100); }
  public function four(a:int, b:int, c:int, d:int):int { return a * 1000 + b * 100 + c * 10 + d; }
  public function nothing():void { base += 1; }
  public function receiver():String { return this == null ? "null" : label; }
  public function made(side:Number):Square { return new Square(side); }
  public function rest(first:int, ...others):String { return first + "/" + others.length; }
  public function optional(a:int, b:int = 7):int { return a + b; }
  public function fails(x:Number):Number { throw new RangeError("refused " + x); }
}

function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    // (an object's text in a message names its address: left out)
    trace(label, "->", e.errorID, e.message.replace(/@[0-9a-f]+/g, ""));
  }
}

var holder:Holder = new Holder();
var square:Square = new Square(4);
var closureThis:Function = function ():String {
  return this == holder ? "holder" : this is Holder ? "another holder" : "global " + (this is Holder);
};

// The hook's value and the arguments of one case: each case calls holder.hook(...) and a local f(...).
function run(label:String, hook:Function, ...args):void {
  holder.hook = hook;
  var f:Function = hook;
  for (var round:int = 0; round < 2; round++) {
    switch (args.length) {
      case 0:
        attempt(label + " field", function():* { return holder.hook(); });
        attempt(label + " local", function():* { return f(); });
        break;
      case 1:
        var a:* = args[0];
        attempt(label + " field", function():* { return holder.hook(a); });
        attempt(label + " local", function():* { return f(a); });
        break;
      case 2:
        attempt(label + " field", function():* { return holder.hook(args[0], args[1]); });
        break;
      case 3:
        attempt(label + " field", function():* { return holder.hook(args[0], args[1], args[2]); });
        break;
      default:
        attempt(label + " field", function():* { return holder.hook(args[0], args[1], args[2], args[3]); });
    }
  }
}

run("number", holder.add, 2);
run("number from text", holder.add, "3");
run("int truncates", holder.truncate, 2.75);
run("int from huge", holder.truncate, 4294967298);
run("uint wraps", holder.unsigned, -1);
run("boolean of NaN", holder.truth, NaN);
run("boolean of zero", holder.truth, 0);
run("text from number", holder.text, 5);
run("text null", holder.text, null);
run("text undefined", holder.text, undefined);
run("anything undefined", holder.anything, undefined);
run("object undefined", holder.object, undefined);
run("shape", holder.shape, new Shape("plain"));
run("shape subclass", holder.shape, new Square(3));
run("shape null", holder.shape, null);
run("shape refused", holder.shape, new Other());
run("three", holder.three, 1.5, 2, new Square(1));
run("three null", holder.three, 1.5, 2.5, null);
run("four", holder.four, 1, 2, 3, 4);
run("void", holder.nothing);
run("method this", holder.receiver);
run("closure this", closureThis);
run("made", holder.made, 2);
run("too few", holder.add);
run("too many", holder.add, 1, 2);
run("rest", holder.rest, 1, 2, 3);
run("optional left out", holder.optional, 1);
run("optional given", holder.optional, 1, 2);
run("native", Math.max, 3, 9);
run("null", null, 1);
run("throws", holder.fails, 4);

// A class called as a function converts its argument (or refuses it), through a variable and a local.
var classValue:* = Square;
for (var round:int = 0; round < 2; round++) {
  attempt("class converts", function():* { return classValue(square).describe(); });
  attempt("class refuses", function():* { return classValue(new Other()); });
  var local:* = classValue;
  attempt("class local", function():* { return local(square).side; });
}

// One site meeting a method closure, a function expression, another holder's method and a native, in turn.
var other:Holder = new Holder();
other.base = 10;
var callees:Array = [holder.add, function (x:Number):Number { return x * x; }, other.add, Math.abs];
var total:Number = 0;
for (var i:int = 0; i < 12; i++) {
  holder.hook = callees[i % 4];
  var g:Function = callees[(i + 1) % 4];
  total += holder.hook(i - 5) + g(i - 5);
}
trace("alternating", total);

// One site meeting compiled callees of other parameter types in turn, each value coming back after
// another (the site prepares each again and converts as its parameter says), one of them a callee it
// does not take directly (rest parameters); then one function expression and one method closure
// held by two receivers in turn: the expression's `this` is each call's receiver, the closure's its own.
var turns:Array = [holder.add, holder.rest, holder.add, holder.truncate];
var converted:String = "";
for (i = 0; i < 8; i++) {
  holder.hook = turns[i % 4];
  converted += holder.hook(2.75) + " ";
}
trace("turns", converted);
// The same without arguments, the callee between refusing the call (too few arguments).
function zeroTurns(h:Holder):String {
  var answers:String = "";
  for (var turn:int = 0; turn < 4; turn++) {
    h.hook = turn % 2 == 0 ? h.receiver : h.add;
    try {
      answers += h.hook() + "; ";
    } catch (e:Error) {
      answers += e.errorID + "; ";
    }
  }
  return answers;
}
trace("zero turns", zeroTurns(holder));
// A site's first value undefined (no function), then null.
function notFunctions():String {
  var answers:String = "";
  var value:* = undefined;
  for (var turn:int = 0; turn < 2; turn++) {
    try {
      answers += value() + "; ";
    } catch (e:Error) {
      answers += e.errorID + "; ";
    }
    value = null;
  }
  return answers;
}
trace("not functions", notFunctions());
var receivers:Vector.<Holder> = new <Holder>[holder, other, holder, other];
for each (var held:Function in [closureThis, holder.receiver]) {
  holder.hook = other.hook = held;
  var seen:String = "";
  for (i = 0; i < 4; i++) seen += receivers[i].hook() + "; ";
  trace("receivers", seen);
}

// A hook that calls back into its own site.
var depth:int = 0;
holder.hook = function (n:int):int { depth++; return n <= 1 ? 1 : n * holder.hook(n - 1); };
trace("recursive", holder.hook(10), depth);

// A closure of a method its subclass overrides runs the override.
var described:Function = square.describe;
trace("override", described(), (new Shape("base")).describe());

// Calls bound to dispatch slots: overridden methods, methods taking and returning each native form,
// arguments converted to the parameter types, optional and rest parameters, methods of builtin
// classes, getters, calls on null receivers, String parameters and results that are null or empty,
// and deep recursion through typed calls.
// The interpreter's output is the reference for both modes.

class Shape {
  public function area():Number { return 0; }
  public function sides():int { return 0; }
  public function describe(scale:Number):String { return "shape x" + scale; }
  public function scaled(by:int, twice:Boolean):Number { return area() * by * (twice ? 2 : 1); }
  public function get label():String { return "shape"; }
}

class Square extends Shape {
  private var side:Number;
  public function Square(side:Number) { this.side = side; }
  override public function area():Number { return side * side; }
  override public function sides():int { return 4; }
  override public function describe(scale:Number):String { return "square " + side * scale; }
  override public function get label():String { return "square"; }
}

class Triangle extends Shape {
  override public function sides():int { return 3; }
}

class Counter {
  private var n:int = 0;
  public function step(by:int = 1):int { n += by; return n; }
  public function add(a:uint, b:uint):uint { return a + b; }
  public function flip(b:Boolean):Boolean { return !b; }
  public function same(x:*):* { return x; }
  public function nothing():void {}
  public function many(first:int, ...rest):int { return first + rest.length; }
  public function self():Counter { return this; }
}

function shapes():void {
  var list:Array = [new Shape(), new Square(3), new Triangle()];
  for (var i:int = 0; i < list.length; i++) {
    var s:Shape = list[i];
    trace(s.label, s.area(), s.sides(), s.describe(0.5), s.scaled(2, true), s.scaled(3.7, false));
  }
}

// One call site in one loop meets receivers of several classes, each proven an object (made by
// `new`): the base, a subclass that overrides the method, one that inherits it, in turn.
function mixedReceivers():void {
  var areas:String = "";
  for (var i:int = 0; i < 7; i++) {
    var s:Shape = i % 3 == 0 ? new Shape() : i % 3 == 1 ? new Square(i) : new Triangle();
    areas += s.area() + " ";
  }
  trace("mixed:", areas);
  // Each class twice in a row: the second call of a pair meets the class the first one remembered,
  // and the first of the next pair another class.
  areas = "";
  for (var j:int = 0; j < 12; j++) {
    var k:int = (j >> 1) % 3;
    var p:Shape = k == 0 ? new Shape() : k == 1 ? new Triangle() : new Square(j);
    areas += p.area() + " ";
  }
  trace("pairs:", areas);
}

function counters():void {
  var c:Counter = new Counter();
  var total:int = 0;
  for (var i:int = 0; i < 10; i++) total += c.step(i);
  trace("steps:", total, c.step(), c.step(2.9), c.step(-1));
  trace("uint:", c.add(4294967295, 2), c.add(-1, 0), c.add(1.5, 1.5));
  trace("flip:", c.flip(true), c.flip(false), c.flip(0 as Boolean));
  trace("any:", c.same(null), c.same(undefined), c.same("x"), c.same(1.5));
  trace("void:", c.nothing());
  trace("rest:", c.many(1), c.many(1, 2, 3));
  trace("chain:", c.self().self().step(0));
}

function builtins():void {
  var text:String = "typed";
  var n:Number = 255;
  var list:Array = [3, 1, 2];
  trace("string:", text.charAt(1), text.indexOf("p"), text.toUpperCase(), text.length);
  trace("number:", n.toString(16), n.toFixed(2));
  trace("array:", list.join("-"), list.indexOf(2), list.length);
}

function nullReceiver():void {
  var c:Counter = null;
  try {
    c.step(1);
  } catch (e:TypeError) {
    trace("null receiver:", e.errorID);
  }
  var s:Shape = undefined;
  try {
    s.area();
  } catch (e:TypeError) {
    trace("undefined receiver:", e.errorID);
  }
}

// String parameters and results, null and empty among them: each arrives in the callee and comes
// back from the call as the same string or null.
function echoed(s:String):String { return s; }
function joinedOrOther(a:String, b:String):String { return a == null ? b : a + "|" + b; }
class Labeller {
  public function label(s:String):String { return s == null ? null : "<" + s + ">"; }
}
function stringArrivals():void {
  var labeller:Labeller = new Labeller();
  var cases:Array = [null, "", "x", "a longer text"];
  for each (var given:* in cases) {
    var s:String = given;
    trace("strings:", echoed(s), echoed(s) == null, joinedOrOther(s, "b"), labeller.label(s),
          labeller.label(echoed(s)) == null, echoed(labeller.label(s)));
  }
}

function depth(n:int):int { return n == 0 ? 0 : 1 + depth(n - 1); }
function fib(n:int):int { return n < 2 ? n : fib(n - 1) + fib(n - 2); }

shapes();
mixedReceivers();
counters();
builtins();
nullReceiver();
stringArrivals();
trace("recursion:", depth(2000), fib(20));

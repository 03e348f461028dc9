// Closures capture variables, not values; nested functions; functions as values.
function makeCounter(start:int):Function {
  var n:int = start;
  return function():int { return n++; };
}
var c1:Function = makeCounter(5);
var c2:Function = makeCounter(100);
trace(c1(), c1(), c2(), c1());

var fns:Array = [];
for (var i:int = 0; i < 3; i++) fns[i] = function():int { return i; };
trace(fns[0](), fns[2]());

function outer(x:int):int {
  function inner(y:int):int { return x * 10 + y; }
  return inner(x + 1);
}
trace(outer(4));

function apply(f:Function, v:*):* { return f(v); }
trace(apply(function(s:String):String { return "<" + s + ">"; }, "a"));

class Holder {
  private var value:String = "held";
  public function getter():Function { return function():String { return value; }; }
  public function bound():String { return value; }
}
var h:Holder = new Holder();
var g:Function = h.getter();
var m:Function = h.bound;
trace(g(), m());
var self:* = function():* { return this; };
trace(self() != null);

// A named function expression sees its own name, to recurse and as a value; outside it the name is
// not defined.
var fact:Function = function step(n:int):int { return n > 1 ? n * step(n - 1) : 1; };
var named:Function = function itself():Function { return itself; };
trace(fact(5), named() == named, typeof step);

// The own name is read from the function's own scope object only: names inherited by a plain object
// (`toString`, `constructor`, `valueOf`) still reach the class members and outer locals, also from a
// closure made inside the named function, and the closure sees the name itself.
class Shown {
  public function toString():String { return "shown"; }
  public function viaNamed():String { return function n():String { return toString(); }(); }
}
function paramNamed(constructor:String):String { return function n():String { return constructor; }(); }
function localNamed():String {
  var valueOf:String = "local";
  return function n():Function { return function():String { return valueOf; }; }()();
}
function recurse():Function { return function r():Function { return function():Function { return r; }; }; }
var inner:Function = recurse();
function withinNamed(o:Object):* { return function self():* { with (o) { return self; } }(); }
var innerNamed:Array = [
  ["class member toString", new Shown().viaNamed()],
  ["parameter constructor", paramNamed("param")],
  ["outer local valueOf, nested closure", localNamed()],
  ["closure sees the name", inner()() == inner],
  ["with object without the name", typeof withinNamed({})],
  ["with object with the name", withinNamed({self: 7})]
];
for each (var row:Array in innerNamed) trace(row[0] + ": " + row[1]);

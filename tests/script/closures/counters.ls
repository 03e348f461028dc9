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

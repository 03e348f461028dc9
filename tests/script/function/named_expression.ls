// A named function expression sees its own name, bound read-only to the function itself in a
// scope of the function; the scope holding the name answers no other name.
var f = function g(n) { return n == 0 ? "done" : g(n - 1); };
trace(f(3));
// The name keeps the function when the variable that held it changes; outside it means nothing.
var fact:Function = function self(n:int):int { return n <= 1 ? 1 : n * self(n - 1); };
var saved:Function = fact;
fact = null;
trace(saved(5), typeof self);
// The name is the function itself, in closures made inside it as well.
var fib:Function = function fibo(n:int):int {
  var step:Function = function(m:int):int { return fibo(m); };
  return n < 2 ? n : step(n - 1) + step(n - 2);
};
trace(fib(10));
var ident:Function = function me():Boolean { return me === ident && typeof me == "function"; };
trace(ident());
// Each evaluation binds its own function.
var made:Array = [];
for (var i:int = 0; i < 2; i++) made.push(function who():Function { return who; });
trace(made[0]() === made[0], made[1]() === made[1], made[0]() === made[1]);
// A parameter or a local of the same name hides it.
var param:Function = function hidden(hidden:int):int { return hidden * 2; };
var local:Function = function shadowed():String { var shadowed:String = "local"; return shadowed; };
trace(param(21), local());
// Other names resolve as they do in a function declaration: the name's scope object is not
// searched like a `with` object, so its prototype's properties are not found on it.
var toStringName:String = "file";
function declared():String { return typeof toString + " " + typeof constructor + " " + toStringName; }
var expressed:Function = function named():String {
  return typeof toString + " " + typeof constructor + " " + toStringName;
};
trace(declared() == expressed(), expressed());
var hasOwn:Function = function owner():String { return typeof hasOwnProperty + " " + typeof valueOf; };
function hasOwnDeclared():String { return typeof hasOwnProperty + " " + typeof valueOf; }
trace(hasOwn() == hasOwnDeclared());
// Inside `with`, the object's property of that name comes first.
var probe:Function = function inner(o:Object):String { with (o) { return typeof inner; } };
trace(probe({inner: 5}), probe({}));
// In a method, beside the receiver and the activation.
class Recurse {
  private var mark:String = ".";
  public function run(depth:int):String {
    var walk:Function = function step(n:int):String { return n == 0 ? "|" : mark + step(n - 1); };
    return walk(depth);
  }
}
trace(new Recurse().run(3));
// In a function of the script, whose closures capture no global object of their own.
function countdown(from:int):String {
  var run:Function = function tick(n:int):String { return n == 0 ? "lift-off" : n + " " + tick(n - 1); };
  return run(from);
}
trace(countdown(3));

// with: names resolve on the object first, assignments go to it, closures made inside keep it.
var o:Object = {a: 1, b: 2};
var a:int = 100;
with (o) {
  trace(a + b);
  a = 5;
}
trace(o.a, a);
function inner():String {
  var p:Object = {name: "p"};
  with (p) {
    return function():String { return name; }();
  }
  return "";
}
trace(inner());

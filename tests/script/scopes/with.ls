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

// Definitions outside packages, class members and outer locals are looked up on the with object
// first, in every name form; what the compiler knows of their types does not apply to the object's.
var shade:String = "global";
var count:int = 1;
function tell():String { return "global tell"; }
function look(o:Object):String {
  with (o) { return shade; }
}
trace(look({shade: "own"}), look({other: 1}));

function forms(o:Object):void {
  with (o) {
    shade = "set";
    count++;
    trace(tell(), typeof shade, typeof count);
    trace(delete shade, shade);
  }
}
var target:Object = {shade: 0, count: 1.5, tag: "target", tell: function():String { return "own " + this.tag; }};
forms(target);
trace(target.shade, target.count, shade, count);
forms({});
trace(shade, count);

function localsAndClosures(p:String, o:Object):void {
  var q:String = "local q";
  with (o) {
    trace(p, q);
    var reader:Function = function():String { return shade + " " + p; };
    var nested:Function = function():Function { return function():String { return q; }; };
  }
  trace(reader(), nested()());
}
localsAndClosures("param p", {p: "own p", q: "own q", shade: "own shade"});
localsAndClosures("param p", {});
var across:Function = function(o:Object):String {
  with (o) { return function():String { return shade; }(); }
};
trace(across({shade: "own shade"}), across({}));

class Tinted {
  private var tone:String = "private tone";
  private static var mood:String = "static mood";
  public function read(o:Object):String {
    with (o) { return tone + ", " + mood; }
  }
}
trace(new Tinted().read({tone: "own tone", mood: "own mood"}), new Tinted().read({}));
with ({}) { trace(new Tinted().read({}), String(Vector)); }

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

// Definitions outside packages, class members and outer locals are looked up on the with object (or
// filter item) first, in every name form; what the compiler knows of their types does not apply to
// the object's. So an assignment there to a global `const` or to a method fails only when it runs,
// and only when the object lacks the name (see assignFixed).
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
    trace(shade += "+", count += 0.25);
    trace(shade = count = 7, shade, count);
  }
}
var target:Object = {shade: 0, count: 1.5, tag: "target", tell: function():String { return "own " + this.tag; }};
forms(target);
trace(target.shade, target.count, shade, count);
forms({});
trace(shade, count);
// Assignments the compiler would refuse outside `with`: the object takes them when it has the name,
// else a global constant fails with #1074 and a method with #1037.
const fixed:String = "fixed";
function assignFixed(o:Object, which:String):String {
  try {
    with (o) {
      if (which == "const") fixed = "set"; else tell = null;
    }
  } catch (e:Error) {
    return which + " #" + e.errorID;
  }
  return which + " set";
}
for each (var which:String in ["const", "method"]) trace(assignFixed({}, which), assignFixed({fixed: 0, tell: 0}, which));

function localsAndClosures(p:String, o:Object):void {
  var q:String = "local q";
  with (o) {
    trace(p, q);
    var reader:Function = function():String { return shade + " " + p; };
    var nested:Function = function():Function { return function():String { return q; }; };
  }
  trace(reader(), nested()());
  // A local two functions out, through a `with` of the function between.
  var m:int = 1;
  var middle:Function = function(w:Object):Function {
    with (w) { return function():Object { return m++; }; }
  };
  var holder:Object = {m: 1.5};
  trace(middle(holder)(), holder.m, middle({})(), m);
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
  public function matching(x:XML):int { return x.i.(@id == tone).length(); }
  public function readNamed(o:Object):String {
    with (o) { return function():String { return isNaN; }(); }
  }
}
trace(new Tinted().read({tone: "own tone", mood: "own mood"}), new Tinted().read({}));
with ({}) { trace(new Tinted().read({}), String(Vector)); }

// Script-level definitions named like public builtins: the with object or filter item that has the
// name comes first, else the file's own definition.
function escape(s:String):String { return "own escape " + s; }
var isNaN:String = "own isNaN";
function builtinNamed(o:Object):String {
  with (o) { return escape("b") + ", " + isNaN; }
}
function closureNamed(o:Object):String {
  with (o) { return function():String { return escape("c") + ", " + isNaN; }(); }
}
trace(builtinNamed({}), closureNamed({}), new Tinted().readNamed({}));
trace(closureNamed({isNaN: "object isNaN"}), new Tinted().readNamed({isNaN: "object isNaN"}));
trace(builtinNamed({escape: function(s:String):String { return "object " + s; }, isNaN: "object isNaN"}));
var doc:XML = <r><i id="own isNaN"/><i id="b"><isNaN>b</isNaN></i><i id="c"/><i id="private tone"/></r>;
function ids(list:XMLList):String {
  var out:String = "";
  for each (var item:XML in list) out += item.@id + ";";
  return out;
}
function matchingIsNaN(x:XML):int { return x.i.(@id == isNaN).length(); }
trace(ids(doc.i.(@id == isNaN)), ids(doc.i.(escape(@id) == "own escape c")), matchingIsNaN(doc),
      new Tinted().matching(doc));
with ({isNaN: "object isNaN"}) { trace(isNaN, escape("top")); }

// The same for a package's internal and public definitions.
package shades {
  internal var isFinite:String = "package isFinite";
  public function unescape(s:String):String { return "package unescape " + s; }
  public function fromPackage(o:Object):String {
    with (o) { return unescape("u") + ", " + isFinite; }
  }
  // The instance's internal variable is found by the same name an ordinary lookup uses.
  public class Shaded {
    internal var isFinite:String = "instance isFinite";
  }
  public function fromInstance():String {
    with (new Shaded()) { return isFinite; }
  }
}
import shades.*;
trace(fromPackage({}), fromInstance());
trace(fromPackage({unescape: function(s:String):String { return "object " + s; }, isFinite: "object isFinite"}));

// The truth test of a value of every kind, as a branch (if), its negation (if !) and a value (!, ?:):
// objects of every sort are true and only the null object is false, whatever the static type the
// value has where it is tested (untyped, Object, a class, a Function, an Array), and the other kinds
// by their own rules (the empty string, 0, -0 and NaN are false).
import lumio.geom.Point;

class Box {}

function tested(v:*):String {
  var s:String = "";
  if (v) s += "T"; else s += "F";
  if (!v) s += "f"; else s += "t";
  return s + (!v ? "0" : "1") + (v ? "1" : "0");
}

function testedObject(o:Object):String { return (o ? "T" : "F") + (!o ? "f" : "t"); }
function testedBox(b:Box):String {
  if (!b) return "F";
  return "T";
}
function testedPoint(p:Point):String { return p ? "T" + p.x : "F"; }
function testedFunction(f:Function):String { return f ? "T" : "F"; }
function testedArray(a:Array):String { return !a ? "F" : "T" + a.length; }

var none:Box = null;
var values:Array = [{}, new Box(), new Point(3, 4), [], new <int>[], tested, new Date(0), /x/, new Namespace("u"),
                    null, undefined, "", "0", "false", 0, -0, NaN, 1, -1, 0.5, Infinity, true, false, none];
var line:String = "";
for (var i:int = 0; i < values.length; i++) line += tested(values[i]) + " ";
trace(line);
trace(testedObject({}), testedObject(null), testedObject(new Point()), testedObject(0), testedObject(""), testedObject("a"));
trace(testedBox(new Box()), testedBox(null), testedBox(none));
trace(testedPoint(new Point(7, 1)), testedPoint(null));
trace(testedFunction(tested), testedFunction(null));
trace(testedArray([1, 2]), testedArray(null));
// In a loop, so that the tests of one site see objects and null in turn.
var kinds:String = "";
for (var k:int = 0; k < 6; k++) kinds += testedPoint(k % 3 == 0 ? null : new Point(k, 0));
trace(kinds);

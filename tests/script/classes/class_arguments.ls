// Arguments and results of class types: null and an object of exactly the declared class pass as
// they are (so the interpreter runs such calls inside the caller's loop), anything else takes the
// coercion as before: an object of a subclass or of a class implementing the declared interface
// passes it, undefined becomes null, and a value of another type throws TypeError #1034, from the
// caller's side (the callee never starts). Results are checked the same way on return.
interface Named {
  function get name():String;
}

class Point implements Named {
  public var x:Number;
  public var y:Number;
  public function Point(x:Number, y:Number) {
    this.x = x;
    this.y = y;
  }
  public function get name():String { return "point"; }
  public function plus(other:Point):Point {
    if (other == null) return this;
    return new Point(x + other.x, y + other.y);
  }
  public function same(other:Point):Boolean { return other === this; }
}

class Labelled extends Point {
  public var label:String;
  public function Labelled(x:Number, y:Number, label:String) {
    super(x, y);
    this.label = label;
  }
  override public function get name():String { return label; }
}

function describe(p:Point):String {
  return p == null ? "null" : p.name + "(" + p.x + "," + p.y + ")";
}

function nameOf(n:Named):String {
  return n == null ? "nobody" : n.name;
}

function pick(which:int, a:Point, b:Point):Point {
  if (which == 0) return a;
  if (which == 1) return b;
  return null;
}

function widened(which:int):Point {
  var any:* = which == 0 ? new Labelled(1, 1, "wide") : which == 1 ? undefined : new Point(2, 2);
  return any;
}

function wrongResult():Point {
  var any:* = "not a point";
  return any;
}

var sum:Point = new Point(0, 0);
for (var i:int = 0; i < 100; i++) sum = sum.plus(new Point(i, -i)).plus(null);
trace("sum", describe(sum));
trace("subclass", describe(new Point(1, 2).plus(new Labelled(3, 4, "l"))), describe(new Labelled(5, 6, "m")));
trace("identity", sum.same(sum), sum.same(new Point(0, 0)), sum.same(null));
var nothing:* = undefined;
trace("undefined", describe(nothing), nameOf(nothing));
trace("interface", nameOf(new Point(0, 0)), nameOf(new Labelled(0, 0, "named")), nameOf(null));
trace("results", describe(pick(0, sum, null)), describe(pick(1, sum, new Labelled(7, 8, "b"))),
      describe(pick(2, sum, sum)));
trace("widened", describe(widened(0)), describe(widened(1)), describe(widened(2)));

var wrong:* = "a string";
try {
  describe(wrong);
} catch (e:TypeError) {
  trace("argument", e.errorID);
}
var date:* = new Date(0);
try {
  sum.plus(date);
} catch (e:TypeError) {
  trace("method argument", e.errorID);
}
try {
  wrongResult();
} catch (e:TypeError) {
  trace("result", e.errorID);
}

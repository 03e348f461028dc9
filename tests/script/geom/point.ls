// Point: every member, the ...ToOutput forms with and without an output, and the TypeError of a
// null argument.
import lumio.geom.Point;

function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "threw", e.errorID, e.message);
  }
}

var p:Point = new Point(3, 4);
trace("new", p, new Point(), new Point(1), p.length);
trace("clone", p.clone(), p.clone() != p);
p.offset(1, -2);
trace("offset", p);
trace("equals", new Point(1, 2).equals(new Point(1, 2)), new Point(1, 2).equals(new Point(1, 3)),
      new Point(NaN, 0).equals(new Point(NaN, 0)));
trace("add subtract", new Point(1, 2).add(new Point(10, 20)), new Point(1, 2).subtract(new Point(10, 20)));

var out:Point = new Point(-1, -1);
var a:Point = new Point(1, 2);
trace("addToOutput", a.addToOutput(new Point(3, 4), out) === out, out);
trace("subtractToOutput", a.subtractToOutput(new Point(3, 4), out) === out, out);
trace("null outputs", a.addToOutput(new Point(3, 4), null), a.subtractToOutput(new Point(3, 4), null));

var n:Point = new Point(3, 4);
n.normalize(10);
var zero:Point = new Point(0, 0);
zero.normalize(10);
var nan:Point = new Point(NaN, 1);
nan.normalize(10);
var negative:Point = new Point(0, -2);
negative.normalize(1);
trace("normalize", n, zero, nan, negative);

var copy:Point = new Point();
copy.copyFrom(new Point(7, 8));
trace("copyFrom", copy);
copy.setTo(-0.5, 1e21);
trace("setTo", copy);

var p1:Point = new Point(0, 0);
var p2:Point = new Point(8, 4);
trace("interpolate", Point.interpolate(p1, p2, 0.25), Point.interpolate(p1, p2, 1), Point.interpolate(p1, p2, 0));
trace("interpolateToOutput", Point.interpolateToOutput(p1, p2, 0.5, out) === out, out,
      Point.interpolateToOutput(p1, p2, 0.5, null));
trace("distance", Point.distance(new Point(1, 1), new Point(4, 5)));
trace("polar", Point.polar(2, 0), Point.polar(0, 1));
trace("polarToOutput", Point.polarToOutput(2, 0, out) === out, out, Point.polarToOutput(3, 0, null));

attempt("equals null", function():* { return p.equals(null); });
attempt("add null", function():* { return p.add(null); });
attempt("addToOutput null point", function():* { return p.addToOutput(null, out); });
attempt("copyFrom null", function():* { p.copyFrom(null); });
attempt("distance null", function():* { return Point.distance(null, p); });
attempt("interpolate null", function():* { return Point.interpolate(p, null, 0.5); });
trace("unchanged", p);

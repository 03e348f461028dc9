// Vector3D: the axis constants, arithmetic in every form, what each member does to w, comparisons
// with and without w, projection, and the angle between two vectors.
import lumio.geom.Vector3D;

function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "threw", e.errorID, e.message);
  }
}

function num(v:Number):String { return v == 0 && 1 / v < 0 ? "-0" : String(v); }
function show(v:Vector3D):String { return "(" + [num(v.x), num(v.y), num(v.z), num(v.w)].join(", ") + ")"; }

trace("axes", show(Vector3D.X_AXIS), show(Vector3D.Y_AXIS), show(Vector3D.Z_AXIS));
trace("new", show(new Vector3D()), show(new Vector3D(1, 2, 3, 4)), new Vector3D(1, 2, 3, 4));
var v:Vector3D = new Vector3D(3, 4, 0, 7);
trace("length", v.length, v.lengthSquared, new Vector3D().length, new Vector3D(NaN).length);
trace("clone", show(v.clone()), v.clone() != v);
trace("dotProduct", v.dotProduct(new Vector3D(1, 2, 3, 100)));
trace("crossProduct", show(Vector3D.X_AXIS.crossProduct(Vector3D.Y_AXIS)),
      show(new Vector3D(1, 2, 3).crossProduct(new Vector3D(4, 5, 6))));
var out:Vector3D = new Vector3D(9, 9, 9, 9);
trace("crossProductToOutput", new Vector3D(1, 2, 3).crossProductToOutput(new Vector3D(4, 5, 6), out) === out,
      show(out), show(Vector3D.Y_AXIS.crossProductToOutput(Vector3D.X_AXIS, null)));

var n:Vector3D = new Vector3D(3, 4, 0, 2);
trace("normalize", n.normalize(), show(n));
var z:Vector3D = new Vector3D(0, 0, 0, 7);
trace("normalize zero", z.normalize(), show(z));

var s:Vector3D = new Vector3D(1, -2, 3, 5);
s.scaleBy(2);
trace("scaleBy", show(s));
s.incrementBy(new Vector3D(1, 1, 1, 1));
trace("incrementBy", show(s));
s.decrementBy(new Vector3D(2, 2, 2, 2));
trace("decrementBy", show(s));
var one:Vector3D = new Vector3D(1, 2, 3, 1);
var other:Vector3D = new Vector3D(10, 20, 30, 1);
trace("add subtract", show(one.add(other)), show(one.subtract(other)));
trace("addToOutput", one.addToOutput(other, out) === out, show(out), show(one.addToOutput(other, null)));
trace("subtractToOutput", one.subtractToOutput(other, out) === out, show(out), show(one.subtractToOutput(other, null)));
var negated:Vector3D = new Vector3D(0, -1, 2, 3);
negated.negate();
trace("negate", show(negated));

var base:Vector3D = new Vector3D(1, 2, 3, 4);
trace("equals", base.equals(new Vector3D(1, 2, 3, 5)), base.equals(new Vector3D(1, 2, 3, 5), true),
      base.equals(new Vector3D(1, 2, 3, 4), true), base.equals(new Vector3D(1, 2, 4, 4)),
      new Vector3D(NaN).equals(new Vector3D(NaN)));
trace("nearEquals", base.nearEquals(new Vector3D(1.0005, 2, 3, 9), 0.001),
      base.nearEquals(new Vector3D(1.0005, 2, 3, 9), 0.001, true),
      base.nearEquals(new Vector3D(1.0005, 2, 3, 4.0005), 0.001, true),
      base.nearEquals(base, 0), base.nearEquals(new Vector3D(1.01, 2, 3), 0.001), show(base));

var p:Vector3D = new Vector3D(2, 4, 6, 2);
p.project();
var infinite:Vector3D = new Vector3D(1, -1, 0, 0);
infinite.project();
trace("project", show(p), show(infinite));

var copy:Vector3D = new Vector3D(0, 0, 0, 8);
copy.copyFrom(new Vector3D(1, 2, 3, 4));
trace("copyFrom", show(copy));
copy.setTo(5, 6, 7);
trace("setTo", show(copy));

trace("distance", Vector3D.distance(new Vector3D(1, 2, 3), new Vector3D(4, 6, 3)));
trace("angleBetween", Vector3D.angleBetween(Vector3D.X_AXIS, Vector3D.Y_AXIS) == Math.PI / 2,
      Vector3D.angleBetween(new Vector3D(1, 1, 0), new Vector3D(-1, -1, 0)) == Math.PI,
      Vector3D.angleBetween(new Vector3D(0.1, 0.2, 0.3), new Vector3D(0.1, 0.2, 0.3)),
      Vector3D.angleBetween(new Vector3D(), Vector3D.X_AXIS));

attempt("dotProduct null", function():* { return v.dotProduct(null); });
attempt("add null", function():* { return v.add(null); });
attempt("incrementBy null", function():* { v.incrementBy(null); });
attempt("equals null", function():* { return v.equals(null); });
attempt("angleBetween null", function():* { return Vector3D.angleBetween(null, v); });
trace("unchanged", show(v));

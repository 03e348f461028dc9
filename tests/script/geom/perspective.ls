// PerspectiveProjection without a display object: its default record, each setter with its range
// checks and texts, the focal length as the field of view gives it, and the projection matrix.
import lumio.geom.Matrix3D;
import lumio.geom.PerspectiveProjection;
import lumio.geom.Point;

function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "threw", e.errorID, e.message);
  }
}

function r(v:Number):Number { var k:Number = Math.round(v * 1e4) / 1e4; return k == 0 ? 0 : k; }
function raw(m:Matrix3D):String {
  var out:Array = [];
  for each (var v:Number in m.rawData) out.push(r(v));
  return out.join(",");
}

var p:PerspectiveProjection = new PerspectiveProjection();
trace("defaults", r(p.fieldOfView), r(p.focalLength), p.projectionCenter);
trace("projection", raw(p.toMatrix3D()));

p.fieldOfView = 90;
trace("fieldOfView 90", r(p.fieldOfView), r(p.focalLength));
p.fieldOfView = 179.9;
trace("fieldOfView 179.9", r(p.fieldOfView));
for each (var refused:Number in [180, 0, -5, NaN, 200]) {
  attempt("fieldOfView " + refused, function():* { p.fieldOfView = refused; });
}
trace("kept", r(p.fieldOfView));

p.focalLength = 500;
trace("focalLength 500", r(p.focalLength), r(p.fieldOfView));
p.focalLength = 0.1;
trace("focalLength 0.1", r(p.focalLength), r(p.fieldOfView));
for each (refused in [-1, 0, NaN, Infinity]) {
  attempt("focalLength " + refused, function():* { p.focalLength = refused; });
}
attempt("focalLength 1e-300 turns 180 degrees", function():* { p.focalLength = 1e-300; });

p.projectionCenter = new Point(100.25, -30);
trace("projectionCenter", p.projectionCenter, p.projectionCenter != p.projectionCenter);
trace("projection", raw(p.toMatrix3D()));
var out:Matrix3D = new Matrix3D();
trace("toMatrix3DToOutput", p.toMatrix3DToOutput(out) === out, raw(out) == raw(p.toMatrix3D()));
attempt("projectionCenter null", function():* { p.projectionCenter = null; });

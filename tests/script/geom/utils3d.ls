// Utils3D: projection of one vector and of vertex lists (with their length rules), pointTowards at
// 0, part way and all the way, and the null arguments.
import lumio.geom.Matrix3D;
import lumio.geom.PerspectiveProjection;
import lumio.geom.Utils3D;
import lumio.geom.Vector3D;

function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "threw", e.errorID, e.message);
  }
}

function r(v:Number):Number { var k:Number = Math.round(v * 1e5) / 1e5; return k == 0 ? 0 : k; }
function raw(m:Matrix3D):String {
  var out:Array = [];
  for each (var v:Number in m.rawData) out.push(r(v));
  return out.join(",");
}
function vec(v:Vector3D):String { return "(" + [r(v.x), r(v.y), r(v.z), r(v.w)].join(", ") + ")"; }
function list(v:Vector.<Number>):String {
  var out:Array = [];
  for each (var n:Number in v) out.push(r(n));
  return out.join(",") + " [" + v.length + "]";
}

var identity:Matrix3D = new Matrix3D();
trace("projectVector origin", vec(Utils3D.projectVector(identity, new Vector3D(0, 0, 0))));
var perspective:Matrix3D = new Matrix3D(new <Number>[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0.5, 0, 0, 0, 1]);
trace("projectVector", vec(Utils3D.projectVector(perspective, new Vector3D(2, 4, 2, 7))));
var out:Vector3D = new Vector3D();
trace("projectVectorToOutput", Utils3D.projectVectorToOutput(perspective, new Vector3D(2, 4, 2), out) === out, vec(out));

// Six numbers: two vertices; both outputs grow to fit and every third uv value is 1/w.
var projected:Vector.<Number> = new Vector.<Number>();
var uvts:Vector.<Number> = new Vector.<Number>();
Utils3D.projectVectors(perspective, new <Number>[2, 4, 2, 1, 1, 0], projected, uvts);
trace("six vertices", list(projected), list(uvts));
// Kept texture coordinates and longer outputs.
projected = new <Number>[9, 9, 9, 9, 9];
uvts = new <Number>[0.5, 0.25, 0, 0.75, 1, 0, 7];
Utils3D.projectVectors(perspective, new <Number>[2, 4, 2, 1, 1, 0], projected, uvts);
trace("longer outputs", list(projected), list(uvts));
// Seven numbers: the outputs grow but nothing is projected (fewer uvts than vertex numbers).
projected = new Vector.<Number>();
uvts = new Vector.<Number>();
Utils3D.projectVectors(perspective, new <Number>[2, 4, 2, 1, 1, 0, 5], projected, uvts);
trace("seven vertices", list(projected), list(uvts));
projected = new Vector.<Number>();
uvts = new Vector.<Number>();
Utils3D.projectVectors(perspective, new <Number>[1, 2], projected, uvts);
trace("two numbers", list(projected), list(uvts));
attempt("fixed output", function():* {
  Utils3D.projectVectors(perspective, new <Number>[1, 2, 3], new Vector.<Number>(0, true), new Vector.<Number>());
});

var from:Matrix3D = new Matrix3D();
from.appendTranslation(0, 0, -10);
var pos:Vector3D = new Vector3D(10, 0, -10);
trace("pointTowards 0", raw(Utils3D.pointTowards(0, from, pos)) == raw(from));
var turned:Matrix3D = Utils3D.pointTowards(1, from, pos);
var looked:Matrix3D = from.clone();
looked.pointAt(pos);
trace("pointTowards 1", raw(turned), raw(turned) == raw(looked), vec(turned.transformVector(new Vector3D(0, 1, 0))));
trace("pointTowards 5 is 1", raw(Utils3D.pointTowards(5, from, pos)) == raw(turned));
trace("pointTowards half", raw(Utils3D.pointTowards(0.5, from, pos)));
var target:Matrix3D = new Matrix3D();
trace("pointTowardsToOutput", Utils3D.pointTowardsToOutput(1, from, pos, null, null, target) === target,
      raw(target) == raw(turned));
trace("pointTowards its own position", raw(Utils3D.pointTowards(1, from, new Vector3D(0, 0, -10))) == raw(from));
trace("pointTowards with at and up", raw(Utils3D.pointTowards(1, from, pos, Vector3D.Z_AXIS, Vector3D.Y_AXIS)));

attempt("projectVector matrix", function():* { return Utils3D.projectVector(null, out); });
attempt("projectVectorToOutput vector", function():* { return Utils3D.projectVectorToOutput(identity, null, out); });
var v:Vector.<Number> = new Vector.<Number>();
attempt("projectVectors matrix", function():* { Utils3D.projectVectors(null, v, v, v); });
attempt("projectVectors vertices", function():* { Utils3D.projectVectors(identity, null, v, v); });
attempt("projectVectors projectedVertices", function():* { Utils3D.projectVectors(identity, v, null, v); });
attempt("projectVectors uvts", function():* { Utils3D.projectVectors(identity, v, v, null); });
attempt("pointTowards matrix", function():* { return Utils3D.pointTowards(1, null, pos); });
attempt("pointTowards target", function():* { return Utils3D.pointTowards(1, from, null); });

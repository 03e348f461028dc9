// Matrix3D.decompose and recompose in the three orientation styles: the components each reports,
// rebuilding a matrix from them, output vectors, and the argument errors.
import lumio.geom.Matrix3D;
import lumio.geom.Orientation3D;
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
function parts(components:Vector.<Vector3D>):String {
  return vec(components[0]) + " " + vec(components[1]) + " " + vec(components[2]);
}

var styles:Array = [Orientation3D.EULER_ANGLES, Orientation3D.AXIS_ANGLE, Orientation3D.QUATERNION];

var rotated:Matrix3D = new Matrix3D();
rotated.appendRotation(90, Vector3D.Z_AXIS);
for each (var style:String in styles) trace("rotation about z", style, parts(rotated.decompose(style)));
trace("default style", parts(rotated.decompose()), rotated.decompose() is Vector.<Vector3D>);

// Scale, then rotation about each axis, then translation; each style rebuilds it.
var full:Matrix3D = new Matrix3D();
full.appendScale(2, 3, 0.5);
full.appendRotation(30, Vector3D.X_AXIS);
full.appendRotation(-45, Vector3D.Y_AXIS);
full.appendRotation(60, Vector3D.Z_AXIS);
full.appendTranslation(5, -6, 7);
trace("matrix", raw(full));
for each (style in styles) {
  var components:Vector.<Vector3D> = full.decompose(style);
  var rebuilt:Matrix3D = new Matrix3D();
  trace(style, parts(components), rebuilt.recompose(components, style), raw(rebuilt) == raw(full));
}

var mirrored:Matrix3D = new Matrix3D();
mirrored.appendScale(1, 1, -1);
trace("mirror image", parts(mirrored.decompose()));
var snapped:Matrix3D = new Matrix3D(new <Number>[1.0005, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]);
trace("scale near 1 snaps", snapped.decompose()[2].x);
var flat:Matrix3D = new Matrix3D(new <Number>[1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1]);
trace("singular", parts(flat.decompose()));

var output:Vector.<Vector3D> = new <Vector3D>[new Vector3D(), new Vector3D(), new Vector3D()];
var first:Vector3D = output[0];
trace("decomposeToOutput", full.decomposeToOutput(Orientation3D.QUATERNION, output) === output, output[0] === first,
      parts(output));
trace("decomposeToOutput without output", parts(full.decomposeToOutput()));

// recompose: scale factors of 0 are taken; fewer than three components or a null among them change nothing.
var zeroScale:Matrix3D = new Matrix3D();
trace("zero scale", zeroScale.recompose(new <Vector3D>[new Vector3D(1, 2, 3), new Vector3D(), new Vector3D(0, 1, 1)]),
      raw(zeroScale));
var kept:Matrix3D = full.clone();
trace("two components", kept.recompose(new <Vector3D>[new Vector3D(), new Vector3D()]),
      kept.recompose(new <Vector3D>[new Vector3D(), null, new Vector3D()]), raw(kept) == raw(full));
var axisAngle:Matrix3D = new Matrix3D();
axisAngle.recompose(new <Vector3D>[new Vector3D(), new Vector3D(0, 0, 5, Math.PI / 2), new Vector3D(1, 1, 1)],
                    Orientation3D.AXIS_ANGLE);
trace("axis is normalised", raw(axisAngle) == raw(rotated));

attempt("decompose null style", function():* { return full.decompose(null); });
attempt("decompose other style", function():* { return full.decompose("eulerangles"); });
attempt("output of length 2", function():* {
  return full.decomposeToOutput("nonsense", new <Vector3D>[new Vector3D(), new Vector3D()]);
});
attempt("output with a null", function():* {
  return full.decomposeToOutput("eulerAngles", new <Vector3D>[new Vector3D(), null, new Vector3D()]);
});
attempt("output checked before the style", function():* {
  return full.decomposeToOutput("nonsense", new <Vector3D>[new Vector3D(), new Vector3D(), null]);
});
attempt("recompose null", function():* { return full.recompose(null); });
attempt("recompose null style", function():* { return full.recompose(new <Vector3D>[], null); });
attempt("recompose other style", function():* { return full.recompose(new <Vector3D>[], "Quaternion"); });
attempt("quaternion of length 2", function():* {
  return kept.recompose(new <Vector3D>[new Vector3D(), new Vector3D(0, 0, 0, 2), new Vector3D(1, 1, 1)],
                        Orientation3D.QUATERNION);
});
attempt("quaternion of NaN", function():* {
  return kept.recompose(new <Vector3D>[new Vector3D(), new Vector3D(NaN, 0, 0, 1), new Vector3D(1, 1, 1)],
                        Orientation3D.QUATERNION);
});
attempt("unit quaternion", function():* {
  return kept.recompose(new <Vector3D>[new Vector3D(), new Vector3D(0, 0, 0, 1.000004), new Vector3D(1, 1, 1)],
                        Orientation3D.QUATERNION);
});

// Matrix3D: construction, raw data in both directions and orders, products, inversion, translation,
// rotation and scale (with their errors), vector transforms, determinant, transpose, pointAt,
// interpolation, the row and column copies, and the null and index errors with their texts.
import lumio.geom.Matrix3D;
import lumio.geom.Vector3D;

function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "threw", e.errorID, e.message);
  }
}

// Values rounded to 6 decimals (float results), signed zero shown as 0.
function r(v:Number):Number { var k:Number = Math.round(v * 1e6) / 1e6; return k == 0 ? 0 : k; }
function raw(m:Matrix3D):String {
  var out:Array = [];
  for each (var v:Number in m.rawData) out.push(r(v));
  return out.join(",");
}
function vec(v:Vector3D):String { return "(" + [r(v.x), r(v.y), r(v.z), r(v.w)].join(", ") + ")"; }
function numbers(count:int, first:Number = 1):Vector.<Number> {
  var v:Vector.<Number> = new Vector.<Number>();
  for (var i:int = 0; i < count; i++) v.push(first + i);
  return v;
}

trace("identity", new Matrix3D().rawData, new Matrix3D().rawData.length);
trace("from 16", raw(new Matrix3D(numbers(16))));
trace("from 15", raw(new Matrix3D(numbers(15))), "null", raw(new Matrix3D(null)));
trace("float values", new Matrix3D(new <Number>[0.1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]).rawData[0]);

var m:Matrix3D = new Matrix3D(numbers(16));
var copy:Matrix3D = m.clone();
trace("clone", raw(copy), copy != m);
var target:Matrix3D = new Matrix3D();
m.copyToMatrix3D(target);
trace("copyToMatrix3D", raw(target));
target.identity();
target.copyFrom(m);
trace("copyFrom", raw(target));
var rawIn:Matrix3D = new Matrix3D();
rawIn.rawData = numbers(16, 10);
trace("set rawData", raw(rawIn));
rawIn.rawData = numbers(4);
rawIn.rawData = null;
trace("wrong lengths ignored", raw(rawIn));
var unlinkedSingular:Matrix3D = new Matrix3D();
unlinkedSingular.rawData = new <Number>[1, 2, 3, 4, 1, 2, 3, 4, 0, 0, 1, 0, 0, 0, 0, 1];
trace("unlinked takes a singular matrix", raw(unlinkedSingular));

var scale:Matrix3D = new Matrix3D();
scale.appendScale(2, 3, 4);
var move:Matrix3D = new Matrix3D();
move.appendTranslation(1, 2, 3);
var appended:Matrix3D = scale.clone();
appended.append(move);
trace("append", raw(appended));
var prepended:Matrix3D = scale.clone();
prepended.prepend(move);
trace("prepend", raw(prepended));

var invertible:Matrix3D = appended.clone();
trace("invert", invertible.invert(), raw(invertible));
var singular:Matrix3D = new Matrix3D(new <Number>[1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]);
trace("invert singular", singular.invert(), raw(singular));

var t:Matrix3D = new Matrix3D();
t.appendTranslation(1, 2, 3);
trace("appendTranslation position", vec(t.position));
t.prependTranslation(1, 1, 1);
trace("prependTranslation", raw(t));
var scaled:Matrix3D = new Matrix3D();
scaled.appendScale(2, 2, 2);
scaled.prependTranslation(1, 1, 1);
trace("prependTranslation under a scale", vec(scaled.position));
t.position = new Vector3D(7, 8, 9, 10);
trace("set position", vec(t.position), raw(t));
t.position = null;
trace("null position ignored", vec(t.position));

var rz:Matrix3D = new Matrix3D();
rz.appendRotation(90, Vector3D.Z_AXIS);
trace("appendRotation 90 about z", raw(rz), vec(rz.transformVector(new Vector3D(1, 0, 0))));
var pivoted:Matrix3D = new Matrix3D();
pivoted.appendRotation(90, Vector3D.Z_AXIS, new Vector3D(1, 1, 0));
trace("about a pivot", vec(pivoted.transformVector(new Vector3D(1, 1, 0))), vec(pivoted.transformVector(new Vector3D(2, 1, 0))));
var prependPivot:Matrix3D = new Matrix3D();
prependPivot.appendTranslation(5, 0, 0);
prependPivot.prependRotation(180, Vector3D.Y_AXIS, new Vector3D(0, 0, 1));
trace("prependRotation about a pivot", raw(prependPivot));
var orders:Matrix3D = new Matrix3D();
orders.appendRotation(90, Vector3D.X_AXIS);
orders.prependRotation(90, Vector3D.Y_AXIS);
trace("append and prepend order", raw(orders));

var scales:Matrix3D = new Matrix3D();
scales.appendTranslation(1, 1, 1);
scales.appendScale(2, 3, 4);
trace("appendScale", raw(scales));
scales.prependScale(0.5, 1, 1);
trace("prependScale", raw(scales));
attempt("appendScale 0", function():* { scales.appendScale(0, 1, 1); });
attempt("prependScale -0", function():* { scales.prependScale(1, -0, 1); });
trace("unchanged by refused scales", raw(scales));

var p:Matrix3D = new Matrix3D(new <Number>[1, 2, 3, 0.5, 4, 5, 6, 0.25, 7, 8, 9, 2, 10, 11, 12, 1]);
var v:Vector3D = new Vector3D(1, -1, 2, 99);
trace("transformVector", vec(p.transformVector(v)), vec(p.deltaTransformVector(v)));
var out:Vector3D = new Vector3D();
trace("to output", p.transformVectorToOutput(v, out) === out, vec(out), p.deltaTransformVectorToOutput(v, out) === out,
      vec(out), vec(p.transformVectorToOutput(v, null)), vec(p.deltaTransformVectorToOutput(v, null)));

var points:Vector.<Number> = new <Number>[1, 0, 0, 0, 1, 0, 0, 0, 1, 5];
var projected:Vector.<Number> = new Vector.<Number>();
move.transformVectors(points, projected);
trace("transformVectors", projected, projected.length, points.length);
move.transformVectors(points, points);
trace("transformVectors in place", points);
var longer:Vector.<Number> = numbers(7, 0);
move.transformVectors(new <Number>[1, 1], longer);
trace("transformVectors of two numbers", longer);

trace("determinant", new Matrix3D().determinant, scale.determinant, appended.determinant, singular.determinant);
var tr:Matrix3D = new Matrix3D(numbers(16));
tr.transpose();
trace("transpose", raw(tr));

var look:Matrix3D = new Matrix3D();
look.appendTranslation(0, 0, -10);
look.pointAt(new Vector3D(0, 0, 0));
trace("pointAt", raw(look), vec(look.transformVector(new Vector3D(0, 1, 0))));
var same:Matrix3D = new Matrix3D();
same.appendTranslation(1, 2, 3);
same.pointAt(new Vector3D(1, 2, 3));
trace("pointAt its own position", raw(same));
var parallel:Matrix3D = new Matrix3D();
parallel.pointAt(new Vector3D(0, 0, 5), Vector3D.Z_AXIS, Vector3D.Z_AXIS);
trace("pointAt with up along at", raw(parallel));

var from:Matrix3D = new Matrix3D();
var to:Matrix3D = new Matrix3D();
to.appendRotation(90, Vector3D.Z_AXIS);
to.appendTranslation(10, 20, 30);
var half:Matrix3D = from.clone();
half.interpolateTo(to, 0.5);
trace("interpolateTo half", raw(half));
var over:Matrix3D = from.clone();
over.interpolateTo(to, 2);
var all:Matrix3D = from.clone();
all.interpolateTo(to, 1);
trace("interpolateTo 2 is 1", raw(over) == raw(all), raw(all));
var under:Matrix3D = from.clone();
under.interpolateTo(to, -3);
trace("interpolateTo below 0", raw(under));
var interpolated:Matrix3D = Matrix3D.interpolate(from, to, 0.5);
trace("interpolate", raw(interpolated) == raw(half), interpolated != from);
var into:Matrix3D = new Matrix3D(numbers(16));
trace("interpolateToOutput", Matrix3D.interpolateToOutput(from, to, 0.5, into) === into, raw(into) == raw(half));

var dest:Vector.<Number> = new Vector.<Number>();
new Matrix3D(numbers(16)).copyRawDataTo(dest, 2);
trace("copyRawDataTo lengthens", dest, dest.length);
dest = numbers(20, 100);
new Matrix3D(numbers(16)).copyRawDataTo(dest, 1, true);
trace("copyRawDataTo transposed", dest);
var fromRaw:Matrix3D = new Matrix3D();
fromRaw.copyRawDataFrom(numbers(18), 2);
trace("copyRawDataFrom", raw(fromRaw));
fromRaw.copyRawDataFrom(numbers(16), 0, true);
trace("copyRawDataFrom transposed", raw(fromRaw));
attempt("copyRawDataFrom short", function():* { fromRaw.copyRawDataFrom(numbers(17), 2); });
attempt("copyRawDataFrom past the end", function():* { fromRaw.copyRawDataFrom(numbers(16), 16); });
attempt("copyRawDataTo index too large", function():* { fromRaw.copyRawDataTo(new Vector.<Number>(), 0x10000000); });
attempt("copyRawDataTo fixed", function():* { fromRaw.copyRawDataTo(new Vector.<Number>(4, true)); });

var rows:Matrix3D = new Matrix3D(numbers(16));
var row:Vector3D = new Vector3D();
rows.copyRowTo(1, row);
var column:Vector3D = new Vector3D();
rows.copyColumnTo(1, column);
trace("copyRowTo copyColumnTo", vec(row), vec(column));
rows.copyRowFrom(0, new Vector3D(-1, -2, -3, -4));
rows.copyColumnFrom(3, new Vector3D(-5, -6, -7, -8));
trace("copyRowFrom copyColumnFrom", raw(rows));
attempt("copyRowTo 4", function():* { rows.copyRowTo(4, row); });
attempt("copyColumnTo 4", function():* { rows.copyColumnTo(4, row); });
attempt("copyRowFrom 4", function():* { rows.copyRowFrom(4, row); });
attempt("copyColumnFrom 4", function():* { rows.copyColumnFrom(4, row); });
attempt("copyRowTo null", function():* { rows.copyRowTo(0, null); });

// Each null argument names its parameter.
var nulls:Array = [
  ["copyToMatrix3D", function():* { m.copyToMatrix3D(null); }],
  ["copyFrom", function():* { m.copyFrom(null); }],
  ["append", function():* { m.append(null); }],
  ["prepend", function():* { m.prepend(null); }],
  ["appendRotation", function():* { m.appendRotation(1, null); }],
  ["prependRotation", function():* { m.prependRotation(1, null); }],
  ["transformVector", function():* { m.transformVector(null); }],
  ["deltaTransformVectorToOutput", function():* { m.deltaTransformVectorToOutput(null, out); }],
  ["transformVectors vin", function():* { m.transformVectors(null, points); }],
  ["transformVectors vout", function():* { m.transformVectors(points, null); }],
  ["pointAt", function():* { m.pointAt(null); }],
  ["interpolateTo", function():* { m.interpolateTo(null, 0.5); }],
  ["interpolate from", function():* { Matrix3D.interpolate(null, m, 0.5); }],
  ["interpolateToOutput to", function():* { Matrix3D.interpolateToOutput(m, null, 0.5, null); }],
  ["copyRawDataTo", function():* { m.copyRawDataTo(null); }],
  ["copyRawDataFrom", function():* { m.copyRawDataFrom(null); }],
  ["copyColumnFrom", function():* { m.copyColumnFrom(5, null); }]];
for each (var entry:Array in nulls) attempt(entry[0], entry[1]);
trace("unchanged by refused calls", raw(m));

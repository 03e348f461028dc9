// Matrix: construction and text, concat with and without cross terms, invert in its three cases,
// the box builders, rotation, point transforms in both forms, and the row and column copies.
import lumio.geom.Matrix;
import lumio.geom.Point;
import lumio.geom.Vector3D;

function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "threw", e.errorID, e.message);
  }
}

// Signed zeros show as -0.
function num(v:Number):String { return v == 0 && 1 / v < 0 ? "-0" : String(v); }
function show(m:Matrix):String {
  return "[" + [num(m.a), num(m.b), num(m.c), num(m.d), num(m.tx), num(m.ty)].join(", ") + "]";
}

trace("new", new Matrix(), new Matrix(2, 3), new Matrix(1, 2, 3, 4, 5, 6).clone());

var scaleOnly:Matrix = new Matrix(-2, 0, -0, 3, 4, 5);
scaleOnly.concat(new Matrix(0.5, -0, 0, 2, 1, 1));
trace("concat scale only", show(scaleOnly));
var crossed:Matrix = new Matrix(1, 2, 3, 4, 5, 6);
crossed.concat(new Matrix(7, 8, 9, 10, 11, 12));
trace("concat crossed", show(crossed));
var negativeZero:Matrix = new Matrix(1, -0, 1, 1, 0, 0);
negativeZero.concat(new Matrix(0, 0, 0, 0, 0, 0));
trace("concat makes zeros positive", show(negativeZero));
var selfConcat:Matrix = new Matrix(1, 2, 3, 4, 5, 6);
selfConcat.concat(selfConcat);
trace("concat with itself", show(selfConcat));

var cases:Array = [
  [2, 0, 0, 4, 10, 20],
  [1, 2, 2, 4, 7, 8],
  [0, 0, 0, 1, 3, 3],
  [1, 2, 3, 4, 5, 6],
  [0, 1, -1, 0, 5, 0]];
for each (var c:Array in cases) {
  var m:Matrix = new Matrix(c[0], c[1], c[2], c[3], c[4], c[5]);
  m.invert();
  trace("invert", c, show(m));
}

var box:Matrix = new Matrix();
box.createBox(2, 3);
trace("createBox", show(box));
box.createBox(2, 3, Math.PI / 2, 7, 8);
trace("createBox rotated", show(box));
box.createGradientBox(1638.4, 1638.4);
trace("createGradientBox", show(box));
box.createGradientBox(100, 200, 0, 10, 20);
trace("createGradientBox offset", show(box));

var rotated:Matrix = new Matrix(1, 0, 0, 1, 10, 0);
rotated.rotate(Math.PI);
trace("rotate", show(rotated));
var moved:Matrix = new Matrix(2, 0, 0, 2, 1, 1);
moved.translate(3, -4);
trace("translate", show(moved));
moved.scale(2, 0.5);
trace("scale", show(moved));
moved.identity();
trace("identity", show(moved));

var t:Matrix = new Matrix(1, 2, 3, 4, 5, 6);
var out:Point = new Point(-1, -1);
trace("transformPoint", t.transformPoint(new Point(1, 1)), t.deltaTransformPoint(new Point(1, 1)));
trace("transformPointToOutput", t.transformPointToOutput(new Point(1, 1), out) === out, out,
      t.transformPointToOutput(new Point(1, 1), null));
trace("deltaTransformPointToOutput", t.deltaTransformPointToOutput(new Point(2, 0), out) === out, out,
      t.deltaTransformPointToOutput(new Point(2, 0), null));
var inPlace:Point = new Point(1, 1);
trace("transform into the input", t.transformPointToOutput(inPlace, inPlace), t.deltaTransformPointToOutput(inPlace, inPlace));

var copied:Matrix = new Matrix();
copied.copyFrom(t);
trace("copyFrom", copied);
copied.setTo(6, 5, 4, 3, 2, 1);
trace("setTo", copied);

for (var row:uint = 0; row < 4; row++) {
  var v:Vector3D = new Vector3D(-1, -1, -1, 9);
  t.copyRowTo(row, v);
  var w:Vector3D = new Vector3D(-1, -1, -1, 9);
  t.copyColumnTo(row, w);
  trace("row and column", row, v, v.w, w, w.w);
}
for (row = 0; row < 4; row++) {
  var r:Matrix = new Matrix(1, 2, 3, 4, 5, 6);
  r.copyRowFrom(row, new Vector3D(10, 20, 30));
  var k:Matrix = new Matrix(1, 2, 3, 4, 5, 6);
  k.copyColumnFrom(row, new Vector3D(10, 20, 30));
  trace("rowFrom and columnFrom", row, r, k);
}

attempt("concat null", function():* { t.concat(null); });
attempt("copyFrom null", function():* { t.copyFrom(null); });
attempt("transformPoint null", function():* { return t.transformPoint(null); });
attempt("transformPointToOutput null", function():* { return t.transformPointToOutput(null, out); });
attempt("copyRowTo 3 null", function():* { t.copyRowTo(3, null); return "nothing"; });
attempt("copyColumnFrom 3 null", function():* { t.copyColumnFrom(3, null); return "nothing"; });
attempt("copyRowFrom 2 null", function():* { t.copyRowFrom(2, null); return "nothing"; });
attempt("copyRowTo 0 null", function():* { t.copyRowTo(0, null); });
trace("unchanged", t);

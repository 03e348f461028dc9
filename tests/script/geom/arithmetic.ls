// The double arithmetic of Point, Rectangle, Matrix, Vector3D and ColorTransform against an
// independent run of the same formulas: oracle/make_table.js reads the cases below, computes them
// in Node.js and writes arithmetic.out, which this test must print exactly (each number in the
// standard number-to-string form, -0 marked).
import lumio.geom.ColorTransform;
import lumio.geom.Matrix;
import lumio.geom.Point;
import lumio.geom.Rectangle;
import lumio.geom.Vector3D;

// ---- cases: [operation, operands...] (read by oracle/make_table.js) ----
var cases:Array = [
  ["Point.length", [3, 4]], ["Point.length", [0.1, -0.2]], ["Point.length", [1e200, 1e200]],
  ["Point.add", [1.5, 2.25], [3.1, -0.7]], ["Point.subtract", [0.3, 0.1], [0.1, 0.2]],
  ["Point.offset", [1e16, 1], [1, 0.1]],
  ["Point.normalize", [3, 4], [10]], ["Point.normalize", [0.1, 0.7], [1]], ["Point.normalize", [-0, 0], [5]],
  ["Point.normalize", [1e-160, 1e-160], [1]],
  ["Point.interpolate", [0.1, 0.2], [0.7, -0.3], [0.3]], ["Point.interpolate", [1, 2], [3, 4], [-1.5]],
  ["Point.distance", [0.1, 0.2], [0.4, 0.6]], ["Point.distance", [-7, 1e-9], [2.5, 3]],
  ["Point.polar", [2, 0.5]], ["Point.polar", [3.3, 2]], ["Point.polar", [1, -1]],
  ["Rectangle.union", [0.1, 0.2, 0.3, 0.4], [0.25, -1, 1e-3, 7]], ["Rectangle.union", [0, 0, 0, 5], [1, 2, 3, 4]],
  ["Rectangle.union", [-5.5, 3.3, 10.1, 0.2], [1, 1, 1, 1]],
  ["Rectangle.intersection", [0.1, 0.2, 0.3, 0.4], [0.25, -1, 1e-3, 7]],
  ["Rectangle.intersection", [0, 0, 10, 10], [9.9, 9.9, 5, 5]], ["Rectangle.intersection", [0, 0, 1, 1], [1, 0, 1, 1]],
  ["Rectangle.inflate", [0.1, 0.2, 0.3, 0.4], [0.7, -0.05]], ["Rectangle.inflatePoint", [1, 2, 3, 4], [0.1, 0.3]],
  ["Rectangle.setLeft", [0.1, 0.2, 0.3, 0.4], [0.35]], ["Rectangle.setTop", [0.1, 0.2, 0.3, 0.4], [-0.15]],
  ["Rectangle.setTopLeft", [0.1, 0.2, 0.3, 0.4], [0.05, 0.6]],
  ["Rectangle.containsRect", [0.1, 0.2, 0.3, 0.4], [0.2, 0.3, 0.2, 0.3]],
  ["Rectangle.containsRect", [0, 0, 0.3, 0.3], [0.1, 0.1, 0.2, 0.2]],
  ["Rectangle.intersects", [0, 0, 0.3, 0.3], [0.1, 0.2, 0.2, 0.1]],
  ["Matrix.concat", [1, 0, 0, 1, 0.1, 0.2], [0.5, 0, 0, 2, 0.3, 0.7]],
  ["Matrix.concat", [0.7, 0.1, -0.3, 1.1, 12.5, -3.3], [0.9, -0.2, 0.4, 0.6, 100.1, 0.01]],
  ["Matrix.concat", [1e8, 1e-8, 3, 1, 0.1, 0.1], [1e-8, 7, 0.3, 1e8, 5, 5]],
  ["Matrix.invert", [0.1, 0, 0, 0.3, 7, 11]], ["Matrix.invert", [0.7, 0.1, -0.3, 1.1, 12.5, -3.3]],
  ["Matrix.invert", [1e-5, 3, 0.2, 1e5, 1, 2]], ["Matrix.invert", [2, 4, 1, 2, 5, 6]],
  ["Matrix.createBox", [1.5, 0.5, 0.3, 10, 20]], ["Matrix.createBox", [-2, 3, 4, -0.5, 0.25]],
  ["Matrix.createGradientBox", [200, 100, 0.785, 3, 4]], ["Matrix.createGradientBox", [33.3, 1, 2, 0, 0]],
  ["Matrix.rotate", [0.7, 0.1, -0.3, 1.1, 12.5, -3.3], [0.25]], ["Matrix.rotate", [1, 0, 0, 1, 0, 0], [3]],
  ["Matrix.scale", [0.7, 0.1, -0.3, 1.1, 12.5, -3.3], [0.3, 7]],
  ["Matrix.transformPoint", [0.7, 0.1, -0.3, 1.1, 12.5, -3.3], [0.1, 0.2]],
  ["Matrix.transformPoint", [1e10, 3, 1e-10, 1, 0.1, 0.2], [7, 1e10]],
  ["Matrix.deltaTransformPoint", [0.7, 0.1, -0.3, 1.1, 12.5, -3.3], [0.1, 0.2]],
  ["Vector3D.dotProduct", [0.1, 0.2, 0.3, 9], [0.4, 0.5, 0.6, 9]],
  ["Vector3D.crossProduct", [0.1, 0.2, 0.3, 9], [0.4, 0.5, 0.6, 9]],
  ["Vector3D.crossProduct", [1e10, -3, 0.5, 0], [2, 1e-10, 7, 0]],
  ["Vector3D.length", [0.1, 0.2, 0.3, 9]], ["Vector3D.length", [1e-200, 1e-200, 0, 0]],
  ["Vector3D.lengthSquared", [0.1, 0.2, 0.3, 9]],
  ["Vector3D.normalize", [0.1, 0.2, 0.3, 0.5]], ["Vector3D.normalize", [3, 4, 12, 1]],
  ["Vector3D.add", [0.1, 0.2, 0.3, 1], [0.7, -0.1, 1e-17, 1]], ["Vector3D.subtract", [0.1, 0.2, 0.3, 1], [0.7, -0.1, 0.3, 1]],
  ["Vector3D.scaleBy", [0.1, 0.2, 0.3, 0.4], [3.3]], ["Vector3D.project", [0.1, 0.2, 0.3, 0.7]],
  ["Vector3D.negate", [0, -0.1, 2, 3]], ["Vector3D.distance", [0.1, 0.2, 0.3, 0], [1.1, -0.2, 0.35, 0]],
  ["Vector3D.nearEquals", [0.1, 0.2, 0.3, 0.4], [0.1001, 0.1999, 0.3, 0.5], [0.0001]],
  ["ColorTransform.concat", [0.5, 0.25, 2, 0.1, 10.5, -20, 30, 40], [0.3, 0.7, 1.1, 3, 0.1, 0.2, -0.3, 255]],
  ["ColorTransform.concat", [1.5, 1, 1, 1, 300, 0, 0, 0], [1e-3, 1, 1, 1, 1e6, 0, 0, 0]],
  ["ColorTransform.color", [1, 1, 1, 1, 255.9, -1.5, 2147483648, 0]], ["ColorTransform.color", [1, 1, 1, 1, 1e10, 77, -300, 0]],
  ["ColorTransform.setColor", [0.5, 0.5, 0.5, 0.5, 1, 2, 3, 4], [0x12345678]]];
// ---- end of cases ----

function num(v:Number):String { return v == 0 && 1 / v < 0 ? "-0" : String(v); }
function joined(values:Array):String {
  var texts:Array = [];
  for each (var v:* in values) texts.push(v is Boolean ? String(v) : num(v));
  return texts.join(" ");
}
function point(a:Array):Point { return new Point(a[0], a[1]); }
function rect(a:Array):Rectangle { return new Rectangle(a[0], a[1], a[2], a[3]); }
function matrix(a:Array):Matrix { return new Matrix(a[0], a[1], a[2], a[3], a[4], a[5]); }
function vector(a:Array):Vector3D { return new Vector3D(a[0], a[1], a[2], a[3]); }
function colors(a:Array):ColorTransform { return new ColorTransform(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]); }
function pointFields(p:Point):Array { return [p.x, p.y]; }
function rectFields(r:Rectangle):Array { return [r.x, r.y, r.width, r.height]; }
function matrixFields(m:Matrix):Array { return [m.a, m.b, m.c, m.d, m.tx, m.ty]; }
function vectorFields(v:Vector3D):Array { return [v.x, v.y, v.z, v.w]; }
function colorFields(c:ColorTransform):Array {
  return [c.redMultiplier, c.greenMultiplier, c.blueMultiplier, c.alphaMultiplier, c.redOffset, c.greenOffset,
          c.blueOffset, c.alphaOffset];
}

function run(op:String, a:Array, b:Array, c:Array):Array {
  var p:Point, r:Rectangle, m:Matrix, v:Vector3D, ct:ColorTransform;
  switch (op) {
    case "Point.length": return [point(a).length];
    case "Point.add": return pointFields(point(a).add(point(b)));
    case "Point.subtract": return pointFields(point(a).subtract(point(b)));
    case "Point.offset": p = point(a); p.offset(b[0], b[1]); return pointFields(p);
    case "Point.normalize": p = point(a); p.normalize(b[0]); return pointFields(p);
    case "Point.interpolate": return pointFields(Point.interpolate(point(a), point(b), c[0]));
    case "Point.distance": return [Point.distance(point(a), point(b))];
    case "Point.polar": return pointFields(Point.polar(a[0], a[1]));
    case "Rectangle.union": return rectFields(rect(a).union(rect(b)));
    case "Rectangle.intersection": return rectFields(rect(a).intersection(rect(b)));
    case "Rectangle.inflate": r = rect(a); r.inflate(b[0], b[1]); return rectFields(r);
    case "Rectangle.inflatePoint": r = rect(a); r.inflatePoint(point(b)); return rectFields(r);
    case "Rectangle.setLeft": r = rect(a); r.left = b[0]; return rectFields(r);
    case "Rectangle.setTop": r = rect(a); r.top = b[0]; return rectFields(r);
    case "Rectangle.setTopLeft": r = rect(a); r.topLeft = point(b); return rectFields(r);
    case "Rectangle.containsRect": return [rect(a).containsRect(rect(b))];
    case "Rectangle.intersects": return [rect(a).intersects(rect(b))];
    case "Matrix.concat": m = matrix(a); m.concat(matrix(b)); return matrixFields(m);
    case "Matrix.invert": m = matrix(a); m.invert(); return matrixFields(m);
    case "Matrix.createBox": m = new Matrix(); m.createBox(a[0], a[1], a[2], a[3], a[4]); return matrixFields(m);
    case "Matrix.createGradientBox":
      m = new Matrix(); m.createGradientBox(a[0], a[1], a[2], a[3], a[4]); return matrixFields(m);
    case "Matrix.rotate": m = matrix(a); m.rotate(b[0]); return matrixFields(m);
    case "Matrix.scale": m = matrix(a); m.scale(b[0], b[1]); return matrixFields(m);
    case "Matrix.transformPoint": return pointFields(matrix(a).transformPoint(point(b)));
    case "Matrix.deltaTransformPoint": return pointFields(matrix(a).deltaTransformPoint(point(b)));
    case "Vector3D.dotProduct": return [vector(a).dotProduct(vector(b))];
    case "Vector3D.crossProduct": return vectorFields(vector(a).crossProduct(vector(b)));
    case "Vector3D.length": return [vector(a).length];
    case "Vector3D.lengthSquared": return [vector(a).lengthSquared];
    case "Vector3D.normalize": v = vector(a); var l:Number = v.normalize(); return vectorFields(v).concat([l]);
    case "Vector3D.add": return vectorFields(vector(a).add(vector(b)));
    case "Vector3D.subtract": return vectorFields(vector(a).subtract(vector(b)));
    case "Vector3D.scaleBy": v = vector(a); v.scaleBy(b[0]); return vectorFields(v);
    case "Vector3D.project": v = vector(a); v.project(); return vectorFields(v);
    case "Vector3D.negate": v = vector(a); v.negate(); return vectorFields(v);
    case "Vector3D.distance": return [Vector3D.distance(vector(a), vector(b))];
    case "Vector3D.nearEquals": return [vector(a).nearEquals(vector(b), c[0]), vector(a).nearEquals(vector(b), c[0], true)];
    case "ColorTransform.concat": ct = colors(a); ct.concat(colors(b)); return colorFields(ct);
    case "ColorTransform.color": return [colors(a).color];
    case "ColorTransform.setColor": ct = colors(a); ct.color = b[0]; return colorFields(ct);
  }
  throw new Error("unknown operation " + op);
}

for (var i:int = 0; i < cases.length; i++) {
  var entry:Array = cases[i];
  trace(i, entry[0], joined(run(entry[0], entry[1], entry[2], entry[3])));
}

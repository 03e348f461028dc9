// Calls of the engine's own script classes (lumio.geom's Point, Rectangle and Matrix) from a
// program's block, which compiled code may run as copies of the engine's small methods: on engine
// objects, on instances of program subclasses that keep the methods and that override them (one
// calling the engine's method through super, one doing something else), the same call sites taking
// receivers of every kind in turn, results read back through the engine's fields, and a null
// receiver, which throws as any call does. The engine's methods that call others (an output
// object or null, the union through _union and its statics) reach a program subclass's overrides
// of those others.
import lumio.geom.Matrix;
import lumio.geom.Point;
import lumio.geom.Rectangle;

class KeptPoint extends Point {
  public var tag:String = "kept";
}
class ClampedPoint extends Point {
  override public function setTo(xa:Number, ya:Number):void {
    super.setTo(Math.max(0, xa), Math.min(10, ya));
  }
}
class SwappedRectangle extends Rectangle {
  override public function setTo(xa:Number, ya:Number, widtha:Number, heighta:Number):void {
    x = ya;
    y = xa;
    width = heighta;
    height = widtha;
  }
}
class CountingMatrix extends Matrix {
  public var copies:int = 0;
  override public function copyFrom(sourceMatrix:Matrix):void {
    copies++;
    super.copyFrom(sourceMatrix);
    tx += 1000;
  }
  override public function concat(m:Matrix):void { a += m.a; }
}

class TracedMatrix extends Matrix {
  override public function transformPoint(point:Point):Point {
    trace("  traced transformPoint", point);
    return super.transformPoint(point);
  }
}
class ClippedRectangle extends Rectangle {
  override public function _union(toUnion:Rectangle, output:Rectangle):Rectangle {
    super._union(toUnion, output);
    output.width = Math.min(output.width, 5);
    return output;
  }
}

function transformed(m:Matrix, p:Point, output:Point):String {
  var result:Point = m.transformPointToOutput(p, output);
  return result + " same " + (result == output);
}
function united(r:Rectangle, other:Rectangle, output:Rectangle):String {
  var result:Rectangle = r.unionToOutput(other, output);
  return result + " same " + (result == output);
}

function setPoint(p:Point, x:Number, y:Number):String {
  p.setTo(x, y);
  return p.x + "," + p.y;
}
function setRect(r:Rectangle, i:int):String {
  r.setTo(i, i * 2, i + 10, i + 20);
  return r.x + "," + r.y + "," + r.width + "," + r.height;
}
function copyConcat(target:Matrix, source:Matrix, by:Matrix):String {
  target.copyFrom(source);
  target.concat(by);
  return target.a + "," + target.b + "," + target.c + "," + target.d + "," + target.tx + "," + target.ty;
}

var points:Vector.<Point> = new <Point>[new Point(), new KeptPoint(), new ClampedPoint()];
var rects:Vector.<Rectangle> = new <Rectangle>[new Rectangle(), new SwappedRectangle()];
var matrices:Vector.<Matrix> = new <Matrix>[new Matrix(), new CountingMatrix()];
var source:Matrix = new Matrix(2, 0.5, -0.25, 3, 7, -8);
var by:Matrix = new Matrix(0.5, 0, 0, 2, 1, 1);
// Each site in the same order several times, then in a changing order.
for (var round:int = 0; round < 3; round++) {
  for (var i:int = 0; i < points.length; i++) trace("point", i, setPoint(points[i], -3 + round + i, 12 - round));
  for (var j:int = 0; j < rects.length; j++) trace("rect", j, setRect(rects[j], round + j));
  for (var k:int = 0; k < matrices.length; k++) trace("matrix", k, copyConcat(matrices[k], source, by));
}
var sum:Number = 0;
for (var n:int = 0; n < 60; n++) {
  var p:Point = points[(n * 5) % points.length];
  p.setTo(n - 20, n * 0.5);
  sum += p.x * 3 + p.y;
  var r:Rectangle = rects[(n * 3) % rects.length];
  r.setTo(n, -n, n * 2, 1);
  sum += r.x - r.y * 2 + r.width + r.height;
  var m:Matrix = matrices[n % matrices.length];
  m.copyFrom(source);
  m.concat(by);
  sum += m.a + m.tx;
}
trace("sum", sum, "copies", CountingMatrix(matrices[1]).copies, KeptPoint(points[1]).tag);

// A null receiver throws TypeError #1009 at the call.
var missing:Point = null;
try {
  missing.setTo(1, 2);
} catch (e:TypeError) {
  trace("null receiver:", e.errorID);
}
var missingMatrix:Matrix = null;
try {
  missingMatrix.copyFrom(source);
} catch (e:TypeError) {
  trace("null matrix:", e.errorID);
}

// Methods that call others of their class, with an output object and with null.
var corner:Point = new Point(2, -1);
var stage:Point = new Point();
function matrix(m:Matrix, a:Number, b:Number, c:Number, d:Number, tx:Number, ty:Number):Matrix {
  m.setTo(a, b, c, d, tx, ty);
  return m;
}
function rectangle(r:Rectangle, x:Number, y:Number, width:Number, height:Number):Rectangle {
  r.x = x;
  r.y = y;
  r.width = width;
  r.height = height;
  return r;
}
var transforms:Vector.<Matrix> = new <Matrix>[new Matrix(2, 0, 0, 3, 10, 20), matrix(new TracedMatrix(), 0, 1, -1, 0, 5, 5),
                                              matrix(new CountingMatrix(), 1, 0.5, 0.25, 1, -1, -2)];
for (var t:int = 0; t < 2; t++) {
  for (var u:int = 0; u < transforms.length; u++) {
    trace("transform", u, transformed(transforms[u], corner, stage));
    trace("transform", u, "null", transformed(transforms[u], corner, null));
  }
}
var outputRect:Rectangle = new Rectangle();
var pieces:Vector.<Rectangle> = new <Rectangle>[new Rectangle(0, 0, 2, 2), rectangle(new ClippedRectangle(), 1, 1, 3, 3),
                                                new Rectangle(), rectangle(new SwappedRectangle(), -4, 0, 1, 9),
                                                new Rectangle(NaN, 0, 1, 1)];
for (var v:int = 0; v < pieces.length; v++) {
  for (var w:int = 0; w < pieces.length; w++) {
    trace("union", v, w, united(pieces[v], pieces[w], outputRect), united(pieces[v], pieces[w], null));
  }
}

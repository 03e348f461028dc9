// Number slot and Vector.<Number> element reads whose results the expression keeps for the next
// operation (the product, the sum): through instances of the class and of a subclass, whole and
// fractional values and -0, and the reads that take the general path: a null receiver (the error an
// untyped access throws, from the line of the read: kept_number_reads.debug.out), a null vector and
// an index past the end.
class Point {
  public var x:Number = 0.5;
  public var y:Number = -0;
}
class Particle extends Point {
  public var mass:Number = 3;
}

function weighted(p:Point, weight:Number):Number {
  return p.x * weight + p.y * weight;
}
function dot(u:Vector.<Number>, v:Vector.<Number>, i:int):Number {
  return u[i] * v[i] + u[i] * 0.5;
}

function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "threw", e.errorID);
    trace(e.getStackTrace());
  }
}

var points:Vector.<Point> = new <Point>[new Point(), new Particle(), new Point()];
points[2].x = 4;
points[2].y = 1.25;
for (var k:int = 0; k < 3; k++) {
  var w:Number = weighted(points[k], k - 1);
  trace(k, w, 1 / w);
}
var u:Vector.<Number> = new <Number>[1, 2.5, -0];
var v:Vector.<Number> = new <Number>[3, 0.25, 8];
for (var i:int = 0; i < 3; i++) trace(i, dot(u, v, i), 1 / dot(u, v, i));
attempt("slot read of null", function():* { return weighted(null, 2); });
attempt("element read of null", function():* { return dot(null, v, 0); });
attempt("element read past the end", function():* { return dot(u, v, 3); });

// Typed Vectors read twice or more outside loops, with nothing called between the reads: compiled
// code then keeps where the vector's entries are and its length from the first read to the next.
// Each case changes what the next read must see: an index past the end after reads below it, a
// call between the reads that shrinks the vector, two vectors of one kind read in turns from fields,
// a store of another vector or null to the register, a length read, and a read after a loop that
// viewed the vector and a call that cleared it. The interpreter's output is the reference for both
// modes.

class Shape {
  public var flat:Vector.<Number>;
  public var other:Vector.<Number>;
  public var names:Vector.<String>;
  public function Shape() {
    flat = new <Number>[1.5, 2.5, 3.5, 4.5, 5.5, 6.5];
    other = new <Number>[-1, -2, -3];
    names = new <String>["first", "second"];
  }
}

function report(label:String, e:Error):void { trace(label, "->", e.errorID, e.message); }
function shrink(v:Vector.<Number>):void { v.length = 1; }

// Reads at a corner and the entry after it: the last pair runs past the end, the read before it in range.
function corners(p:Shape):void {
  for each (var corner:int in [0, 3, 4, 5]) {
    try {
      var x:Number = p.flat[corner];
      var y:Number = p.flat[int(corner + 1)];
      trace("corner", corner, x, y);
    } catch (e:RangeError) {
      report("corner " + corner, e);
    }
  }
}

// A call between two reads shrinks the vector: the second read fails on the new length.
function shrunkBetween(v:Vector.<Number>):void {
  var first:Number = v[2];
  var second:Number = v[3];
  shrink(v);
  try {
    trace("shrunk", first, second, v[0], v[3]);
  } catch (e:RangeError) {
    report("shrunk " + first + " " + second + " " + v[0], e);
  }
}

// Two vectors of one kind read in turns, and a vector of objects read twice.
function inTurns(p:Shape):void {
  trace("turns", p.flat[0], p.other[0], p.flat[1], p.other[1], p.flat[2] + p.other[2]);
  trace("names", p.names[1], p.names[0], p.names.length);
}

// The register is given another vector, then null, between reads.
function replaced(p:Shape):void {
  var v:Vector.<Number> = p.flat;
  var a:Number = v[1] + v[2];
  v = p.other;
  var b:Number = v[1] + v[2];
  trace("replaced", a, b, v.length);
  v = null;
  try {
    trace(v[0] + v[1]);
  } catch (e:TypeError) {
    report("null", e);
  }
}

// A loop views the vector; the reads after it use what it left, then a call clears the vector.
function afterLoop(p:Shape):void {
  var v:Vector.<Number> = p.flat;
  var sum:Number = 0;
  for (var i:int = 0; i < v.length; i++) sum += v[i];
  trace("after loop", sum, v[0], v[5], v.length);
  shrink(v);
  try {
    trace(v[0], v[1]);
  } catch (e:RangeError) {
    report("after clear " + v.length, e);
  }
}

var p:Shape = new Shape();
corners(p);
inTurns(p);
replaced(p);
afterLoop(new Shape());
shrunkBetween(new Shape().flat);

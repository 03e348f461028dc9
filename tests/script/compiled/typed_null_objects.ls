// Slot accesses on objects that may be null, in every way the verifier tracks them: parameters,
// locals set to null or joined from a null path, fields, call results, failed casts, untyped values
// coerced to a class, a variable that becomes null inside a loop, scopes; a register tested once and
// read again on paths that did and did not test it (a branch, a handler); a register tested before a
// loop and read in it, where the loop (or an inner loop, or code it jumps out to and back from) writes
// it, or where a path into the loop skips the test; a register compared with null, read on the side
// where it is not null (either way round, of a class or an interface type), on a join with the other
// side, after it is written, and along a list walked until null. Compiled code drops the
// null test only where the verifier, or an earlier test of the same register, proved an object; the
// errors must match the interpreter's.
// Calls of methods a subclass may override, on receivers that may be null: compiled code remembers
// the receiver's table after the null test, so a site whose receivers change class, and then turn
// null (or undefined, through an untyped value), must still reach each class's method or the error.

class Node {
  public var value:Number = 1;
  public var count:int = 0;
  public var next:Node;
  public function Node(value:Number) { this.value = value; }
  public function nothing():Node { return null; }
}

function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:TypeError) {
    trace(label, "->", e.errorID);
  }
}

function ofParameter(n:Node):Number { return n.value; }
function storeInto(n:Node):int { n.count = 5; return n.count; }
function joined(flag:Boolean):Number {
  var n:Node = null;
  if (flag) n = new Node(2);
  return n.value;
}
function fromField(n:Node):Number { return n.next.value; }
function fromCall(n:Node):Number { return n.nothing().value; }

class Shape {
  public function area():Number { return 1; }
}
class Wide extends Shape {
  override public function area():Number { return 20; }
}
class Holder {
  public var shape:Shape;
}
function areaOfField(h:Holder):Number { return h.shape.area(); }
function areaOfAny(a:*):Number { var s:Shape = a; return s.area(); }
function fromCast(o:Object):Number { return (o as Node).value; }
function fromAny(a:*):Number { var n:Node = a; return n.value; }
function inLoop():Number {
  var n:Node = new Node(3);
  n.next = new Node(4);
  var total:Number = 0;
  for (var i:int = 0; i < 3; i++) {
    total += n.value;
    n = n.next;
  }
  return total;
}
function afterAccess(n:Node):Number {
  var first:Number = n.value;
  n = n.next;
  return first + n.value;
}
function testedTwice(n:Node):Number { return n.value + n.count + n.value; }
function testedOnOnePath(n:Node, flag:Boolean):Number {
  var v:Number = 0;
  if (flag) v = n.value;
  return v + n.count;
}
function testedOnBothPaths(n:Node, flag:Boolean):Number {
  var v:Number = n.value;
  if (flag) v += 1; else v -= 1;
  return v + n.count;
}
function testedThenCleared(n:Node, flag:Boolean):Number {
  var v:Number = n.value;
  if (flag) n = null;
  return v + n.count;
}
function testedInTry(n:Node):Number {
  var v:Number = 0;
  try { v = n.value; } catch (e:TypeError) { v = -1; }
  return v + n.count;
}
// The loops read n, or the vector v, tested (or not) before they start.
function testedBeforeLoop(n:Node, v:Vector.<Number>):Number {
  var total:Number = n.value + v.length;
  for (var i:int = 0; i < v.length; i++) total += v[i] * n.value;
  return total;
}
function clearedInLoop(n:Node, v:Vector.<Number>, at:int):Number {
  var total:Number = n.value + v.length;
  for (var i:int = 0; i < 4; i++) {
    total += v[i] + n.value;
    if (i == at) v = null;
  }
  return total;
}
function clearedInInnerLoop(n:Node, at:int):Number {
  var total:Number = n.value;
  for (var i:int = 0; i < 3; i++) {
    total += n.value;
    for (var j:int = 0; j < 2; j++) {
      if (i * 2 + j == at) n = n.next;
    }
  }
  return total;
}
function testedOnOnePathBeforeLoop(n:Node, flag:Boolean):Number {
  var total:Number = 0;
  if (flag) total = n.value;
  for (var i:int = 0; i < 2; i++) total += n.value;
  return total;
}
function clearedAfterLeavingLoop(n:Node, at:int):Number {
  var total:Number = n.value;
  var i:int = 0;
  while (true) {
    top: {
      total += n.value;
      i++;
      if (i == at) break top;
      if (i > 3) return total;
      continue;
    }
    n = n.nothing();
  }
  return total;
}
function comparedWithNull(n:Node):Number {
  if (n == null) return -1;
  return n.value;
}
function comparedOnEitherSide(n:Node, flag:Boolean):Number {
  if (n == null || flag) return n.count;
  return n.value;
}
function comparedThenJoined(n:Node):Number {
  var v:Number = 0;
  if (n != null) v = n.value;
  return v + n.count;
}
function comparedThenWritten(n:Node):Number {
  if (n == null) return -1;
  n = n.next;
  return n.value;
}
function walkedUntilNull(n:Node):Number {
  var total:Number = 0;
  while (n != null) {
    total += n.value;
    n = n.next;
  }
  return total;
}
function comparedReversed(n:Node):Number {
  if (null == n) return -1;
  return n.value;
}
interface Measured {
  function measure():Number;
}
class Rod implements Measured {
  public var length:Number = 4;
  public function measure():Number { return length; }
}
function comparedAsInterface(m:Measured):Number {
  if (m != null) return m.measure();
  return m.measure();
}
function withScope(n:Node):Number {
  with (n) { return value; }
  return 0;
}

attempt("parameter", function():* { return ofParameter(new Node(7)); });
attempt("null parameter", function():* { return ofParameter(null); });
attempt("store", function():* { return storeInto(new Node(1)); });
attempt("null store", function():* { return storeInto(null); });
attempt("joined", function():* { return joined(true); });
attempt("joined null", function():* { return joined(false); });
attempt("field", function():* { var n:Node = new Node(1); n.next = new Node(9); return fromField(n); });
attempt("null field", function():* { return fromField(new Node(1)); });
attempt("call result", function():* { return fromCall(new Node(1)); });
attempt("cast", function():* { return fromCast(new Node(6)); });
attempt("failed cast", function():* { return fromCast("text"); });
attempt("untyped", function():* { return fromAny(new Node(8)); });
attempt("untyped undefined", function():* { return fromAny(undefined); });
attempt("loop", function():* { return inLoop(); });
attempt("after access", function():* { return afterAccess(new Node(1)); });
attempt("tested twice", function():* { return testedTwice(new Node(2)); });
attempt("null tested twice", function():* { return testedTwice(null); });
attempt("one path", function():* { return testedOnOnePath(new Node(2), true); });
attempt("null one path untested", function():* { return testedOnOnePath(null, false); });
attempt("both paths", function():* { return testedOnBothPaths(new Node(2), false); });
attempt("cleared on one path", function():* { return testedThenCleared(new Node(2), false); });
attempt("null cleared on one path", function():* { return testedThenCleared(new Node(2), true); });
attempt("in try", function():* { return testedInTry(new Node(2)); });
attempt("null after catch", function():* { return testedInTry(null); });
attempt("tested before loop", function():* { return testedBeforeLoop(new Node(2), new <Number>[1, 2, 3]); });
attempt("null vector before loop", function():* { return testedBeforeLoop(new Node(2), null); });
attempt("cleared in loop", function():* { return clearedInLoop(new Node(1), new <Number>[1, 2, 3, 4], 9); });
attempt("null cleared in loop", function():* { return clearedInLoop(new Node(1), new <Number>[1, 2, 3, 4], 1); });
attempt("cleared in inner loop", function():* { var n:Node = new Node(1); n.next = new Node(2); return clearedInInnerLoop(n, 2); });
attempt("null cleared in inner loop", function():* { return clearedInInnerLoop(new Node(1), 3); });
attempt("one path before loop", function():* { return testedOnOnePathBeforeLoop(new Node(2), true); });
attempt("null one path before loop", function():* { return testedOnOnePathBeforeLoop(null, false); });
attempt("left loop", function():* { return clearedAfterLeavingLoop(new Node(2), 9); });
attempt("null left loop", function():* { return clearedAfterLeavingLoop(new Node(2), 2); });
attempt("compared", function():* { return comparedWithNull(new Node(3)); });
attempt("null compared", function():* { return comparedWithNull(null); });
attempt("compared either side", function():* { return comparedOnEitherSide(new Node(3), false); });
attempt("compared other side", function():* { return comparedOnEitherSide(new Node(3), true); });
attempt("null compared either side", function():* { return comparedOnEitherSide(null, false); });
attempt("compared joined", function():* { return comparedThenJoined(new Node(3)); });
attempt("null compared joined", function():* { return comparedThenJoined(null); });
attempt("compared written", function():* { var n:Node = new Node(1); n.next = new Node(4); return comparedThenWritten(n); });
attempt("null compared written", function():* { return comparedThenWritten(new Node(1)); });
attempt("walked", function():* { var n:Node = new Node(1); n.next = new Node(2); n.next.next = new Node(3); return walkedUntilNull(n); });
attempt("compared reversed", function():* { return comparedReversed(new Node(3)); });
attempt("null compared reversed", function():* { return comparedReversed(null); });
attempt("compared as interface", function():* { return comparedAsInterface(new Rod()); });
attempt("null compared as interface", function():* { return comparedAsInterface(null); });
attempt("scope", function():* { return withScope(new Node(5)); });
attempt("null scope", function():* { return withScope(null); });

var holder:Holder = new Holder();
var areas:Array = [];
for (var k:int = 0; k < 7; k++) {
  holder.shape = k == 6 ? null : (k % 3) == 0 ? new Shape() : new Wide();
  try {
    areas.push(areaOfField(holder));
  } catch (e:TypeError) {
    areas.push(e.errorID + " " + e.message);
  }
}
trace("overridden calls", areas.join(", "));
attempt("overridden untyped", function():* { return areaOfAny(new Wide()) + areaOfAny(new Shape()); });
attempt("overridden untyped undefined", function():* { return areaOfAny(undefined); });

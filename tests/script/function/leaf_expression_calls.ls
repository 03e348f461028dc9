// Calls of methods whose whole body computes a number from int and Number parameters (arithmetic,
// shifts, bitwise operations, conversions), which the interpreter evaluates without a frame of their
// own, each beside a twin that keeps its result in a local first (so that its call runs the body): the
// two give the same numbers (negative zero and NaN told apart) at the ends of the int range, past 2^53
// and at the shift counts that wrap. Then a class's method and its override reached through the base
// type, a package function shadowed by a local function, a recursion depth reached through leaf calls
// in a loop, and a callee that reads a property of a null object, whose error shows the callee's frame
// (its lines in leaf_expression_calls.debug.out).
package {
  public function cell(i:int, j:int):Number {
    return 1 / ((((i + j) * (i + j + 1)) >> 1) + i + 1);
  }
  public function cellTwin(i:int, j:int):Number {
    var r:Number = 1 / ((((i + j) * (i + j + 1)) >> 1) + i + 1);
    return r;
  }
}
function product(x:int, y:int):Number {
  return x * y * y;
}
function productTwin(x:int, y:int):Number {
  var r:Number = x * y * y;
  return r;
}
function negated(x:int):Number {
  return -x - 0;
}
function negatedTwin(x:int):Number {
  var r:Number = -x - 0;
  return r;
}
function shifted(x:Number, s:int):Number {
  return (x << s) + (x >> s) * 3 + (x >>> s) * 7;
}
function shiftedTwin(x:Number, s:int):Number {
  var r:Number = (x << s) + (x >> s) * 3 + (x >>> s) * 7;
  return r;
}
function mixedBits(x:Number, y:Number):int {
  return (x & y) + (x | 1000) - (y ^ -70000) + x * 1.5 + 0.25;
}
function mixedBitsTwin(x:Number, y:Number):int {
  var r:int = (x & y) + (x | 1000) - (y ^ -70000) + x * 1.5 + 0.25;
  return r;
}
function quotient(x:Number, y:int):Number {
  return (x - y) / (y * 0) + x / y;
}
function quotientTwin(x:Number, y:int):Number {
  var r:Number = (x - y) / (y * 0) + x / y;
  return r;
}

// The number's text, with negative zero as -0.
function text(x:Number):String {
  return x == 0 && 1 / x < 0 ? "-0" : String(x);
}
function compare(label:String, leaf:Number, twin:Number):void {
  const same:Boolean = text(leaf) == text(twin);
  trace(label, text(leaf), same ? "same" : "DIFFERS from " + text(twin));
}

const ints:Vector.<int> = new <int>[0, 1, -1, 7, -46341, 46341, 94906267, -94906267, int.MAX_VALUE, int.MIN_VALUE];
const numbers:Vector.<Number> = new <Number>[0, -0, 0.5, -2.75, 4294967301, -4294967296.5, 1e20, NaN,
                                             Infinity, -Infinity];
for (var k:int = 0; k < ints.length; k++) {
  const i:int = ints[k];
  const j:int = ints[(k + 3) % ints.length];
  compare("cell " + i + " " + j, cell(i, j), cellTwin(i, j));
  compare("product " + i + " " + j, product(i, j), productTwin(i, j));
  compare("negated " + i, negated(i), negatedTwin(i));
  compare("quotient " + i, quotient(numbers[k], i), quotientTwin(numbers[k], i));
}
for (k = 0; k < numbers.length; k++) {
  const x:Number = numbers[k];
  const y:Number = numbers[(k + 7) % numbers.length];
  compare("shifted " + text(x) + " 33", shifted(x, 33), shiftedTwin(x, 33));
  compare("shifted " + text(x) + " -1", shifted(x, -1), shiftedTwin(x, -1));
  compare("bits " + text(x) + " " + text(y), mixedBits(x, y), mixedBitsTwin(x, y));
}

// The leaf in the loop of the program it was made for: the sum of one row.
var row:Number = 0;
for (var column:int = 0; column < 2000; column++) row += cell(1999, column);
trace("row", row);

class Shape {
  public function area(w:Number, h:Number):Number { return w * h; }
}
class Triangle extends Shape {
  override public function area(w:Number, h:Number):Number { return w * h / 2; }
}
const shapes:Vector.<Shape> = new <Shape>[new Shape(), new Triangle()];
for (k = 0; k < 4; k++) trace("area", shapes[k % 2].area(k + 0.5, 3));

function shadowing(x:int):Number {
  function product(a:int, b:int):Number {
    return a + b;
  }
  return product(x, x);
}
trace("shadowed", shadowing(5), product(5, 5));

// Leaf calls at every depth of a recursion that overflows the stack.
function deep(n:int):int {
  return n + int(cell(n, n) * 0) + deep(n + 1);
}
try {
  deep(0);
} catch (e:Error) {
  trace("deep", e.errorID);
}

function scaled(v:Vector.<Number>, i:int):Number {
  return v[i] * 2;
}
function attempt(v:Vector.<Number>, i:int):void {
  try {
    trace("scaled", scaled(v, i));
  } catch (e:Error) {
    trace("scaled threw", e.errorID);
    trace(e.getStackTrace());
  }
}
attempt(numbers, 2);
attempt(null, 2);

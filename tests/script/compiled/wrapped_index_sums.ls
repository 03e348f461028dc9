// Typed Vectors indexed by int sums at the edges of the int range: int(a + k) wraps to 32 bits
// before it names an element, so a sum past the largest int names a negative index and fails, and
// two negative ints can wrap round to an index in range; a sum left a Number does not wrap. The
// sums index vectors outside loops and inside loops that call nothing (a loop counter with its
// neighbours i - 1 and i + 1, a counter that wraps as it steps); every out-of-range index raises
// the range error naming the wrapped index. The interpreter's output is the reference for both modes.

function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "->", e.errorID, e.message);
  }
}

function numbers(n:int):Vector.<Number> {
  var v:Vector.<Number> = new Vector.<Number>();
  for (var i:int = 0; i < n; i++) v.push(i * 1.5);
  return v;
}

// One read of v at int(base + k), and at the Number base + k.
function readAt(v:Vector.<Number>, base:int, k:int):Number { return v[int(base + k)]; }
function readAtNumber(v:Vector.<Number>, base:int, k:int):Number { return v[base + k]; }

// Each counter value from `from` on, `count` times, stepped by `step` (an int store, so it wraps)
// before its reads: the sum of v[i - 1], v[i] and v[i + 1], the neighbours as wrapped int sums.
function windowSum(v:Vector.<Number>, from:int, count:int, step:int):Number {
  var total:Number = 0;
  var i:int = from;
  for (var n:int = 0; n < count; n++) {
    i += step;
    total += v[int(i - 1)] + v[i] + v[int(i + 1)];
  }
  return total;
}

// The loop over 0 <= i < v.length - 1 that moves every element of an int vector one place down.
function shiftDown(w:Vector.<int>):String {
  for (var i:int = 0; i < int(w.length - 1); i++) w[i] = w[int(i + 1)];
  return w.join(" ");
}

// A loop whose counter reads three entries after it, as a flat record of five numbers per entry.
function recordSums(v:Vector.<Number>, end:int):Number {
  var total:Number = 0;
  for (var at:int = 0; at < end; at += 5) total += v[int(at + 2)] * 2 + v[int(at + 3)] - v[int(at + 4)];
  return total;
}

var v:Vector.<Number> = numbers(8);
var edges:Array = [0, 1, -1, -2, 6, 7, 2147483646, 2147483647, -2147483647, -2147483648];
for each (var base:int in edges) {
  for each (var k:int in [-2, -1, 1, 2]) {
    var sum:int = int(base + k);
    attempt("int(" + base + " + " + k + ") = " + sum, function():* { return readAt(v, base, k); });
  }
}
attempt("Number 2147483647 + 1", function():* { return readAtNumber(v, 2147483647, 1); });
attempt("Number -2147483648 + -2147483647", function():* { return readAtNumber(v, -2147483648, -2147483647); });
attempt("int(-2147483648 + -2147483647)", function():* { return readAt(v, -2147483648, -2147483647); });
attempt("int(2147483647 + -2147483641)", function():* { return readAt(v, 2147483647, -2147483641); });

attempt("window inside", function():* { return windowSum(v, 0, 6, 1); });
attempt("window below", function():* { return windowSum(v, -1, 1, 1); });
attempt("window past the end", function():* { return windowSum(v, 4, 4, 1); });
attempt("window wrapping into range", function():* { return windowSum(v, -2147483648, 1, -2147483647); });
attempt("window wrapping into range and out", function():* { return windowSum(v, -2147483648, 2, -2147483647); });
attempt("window wrapping past the largest int", function():* { return windowSum(v, 2147483645, 3, 1); });
attempt("window stepping past the largest int", function():* { return windowSum(v, 3, 2, 2147483646); });

attempt("shift", function():* { return shiftDown(new <int>[5, 6, 7, 8, 9]); });
attempt("shift one", function():* { return shiftDown(new <int>[5]); });
attempt("shift none", function():* { return shiftDown(new Vector.<int>()); });

var flat:Vector.<Number> = numbers(12);
attempt("records", function():* { return recordSums(flat, 10); });
attempt("records past the end", function():* { return recordSums(flat, 15); });

// Short runs of register reads with what follows them, as loops over typed vectors write them: an
// element read by two int registers (or a register and a small constant) into a register, an element
// write and an element copy between vectors, int sums and differences of two registers, relation and
// equality branches on two int registers or a register and a constant, register copies and constant
// stores, and int steps of registers (two in a row, or one and a branch). Each gives what the
// instructions give one by one: at the ends of the int range, with keys outside the elements or a
// null vector (each error from the line of its access, see register_sequences.debug.out), and with
// the loop going on in place afterwards.
function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "threw", e.errorID);
    trace(e.getStackTrace());
  }
}

// Reverses the first count elements of v in place, by a swap through a register.
function reverse(v:Vector.<int>, count:int):Vector.<int> {
  var lo:int = 0;
  var hi:int = count - 1;
  while (lo < hi) {
    var t:int = v[lo];
    v[lo] = v[hi];
    v[hi] = t;
    lo++;
    hi--;
  }
  return v;
}

// Copies count elements of from into to, element by element.
function copy(from:Vector.<int>, to:Vector.<int>, count:int):Vector.<int> {
  for (var k:int = 0; k < count; k++) to[k] = from[k];
  return to;
}

// The first element of v, read by a constant key, and the count of reads until it is 0 after each
// step of a rotation.
function firstAfterRotations(v:Vector.<int>):String {
  var steps:int = 0;
  var first:int = v[0];
  while (first != 0) {
    var kept:int = v[0];
    for (var m:int = 0; m < v.length - 1; m++) v[m] = v[m + 1];
    v[v.length - 1] = kept;
    steps++;
    first = v[0];
  }
  return steps + " " + v;
}

// Every relation and equality branch between two int registers, and with a constant.
function relations(a:int, b:int):String {
  var taken:Array = [];
  if (a < b) taken.push("<");
  if (a <= b) taken.push("<=");
  if (a > b) taken.push(">");
  if (a >= b) taken.push(">=");
  if (a == b) taken.push("==");
  if (a != b) taken.push("!=");
  if (a === b) taken.push("===");
  if (a !== b) taken.push("!==");
  if (!(a < b)) taken.push("!<");
  if (!(a > b)) taken.push("!>");
  if (a < 3) taken.push("<3");
  if (a != -2) taken.push("!=-2");
  return taken.join(" ");
}

// The sums and differences of two int registers, which leave the int range at its ends.
function sumAndDifference(a:int, b:int):String {
  var sum:Number = a + b;
  var difference:Number = a - b;
  return sum + " " + difference;
}

// A register copied into another (through a coerce to int for the int) and a constant stored.
function copies(a:int, n:Number):String {
  var b:int = a;
  var c:Number = n;
  var d:int = -7;
  var e:int = 100;
  return [b, c, d, e].join(" ");
}

// Int steps of registers at the ends of the int range, which wrap, and a loop counted past the end.
function steps():String {
  var up:int = int.MAX_VALUE;
  var down:int = int.MIN_VALUE;
  up++;
  down--;
  var zero:int = 0;
  var count:int = 0;
  for (var m:int = int.MAX_VALUE - 2; m > zero; m++) count++;
  return up + " " + down + " " + count + " " + m;
}

function readAt(v:Vector.<int>, i:int):int {
  var element:int = v[i];
  return element;
}

function readFirst(v:Vector.<int>):int {
  var element:int = v[0];
  return element;
}

function writeAt(v:Vector.<int>, i:int, value:int):Vector.<int> {
  v[i] = value;
  return v;
}

function copyAt(from:Vector.<int>, i:int, to:Vector.<int>, j:int):Vector.<int> {
  to[j] = from[i];
  return to;
}

// Sums of products of Vector.<Number> elements read by int registers (kept in the frame's boxes).
function dot(v:Vector.<Number>, w:Vector.<Number>):Number {
  var sum:Number = 0;
  for (var j:int = 0; j < v.length; j++) sum += v[j] * w[j];
  return sum;
}

function numberAt(v:Vector.<Number>, i:int, j:int):Number {
  return v[i] * 2 + v[j];
}

var ints:Vector.<int> = new <int>[3, 1, 4, 1, 5, 9, 2, 6];
trace("reverse", String(reverse(ints, 8)), String(reverse(ints, 5)), String(reverse(ints, 1)), String(reverse(ints, 0)));
trace("copy", copy(new <int>[7, 8, 9], new <int>[0, 0, 0, 0], 3));
trace("rotations", firstAfterRotations(new <int>[2, 1, 0, 3]), firstAfterRotations(new <int>[0, 1]));
var cases:Array = [[1, 2], [2, 1], [2, 2], [-2, -2], [int.MIN_VALUE, int.MAX_VALUE], [int.MAX_VALUE, int.MIN_VALUE]];
for each (var pair:Array in cases) {
  trace("relations", pair[0], pair[1], relations(pair[0], pair[1]));
  trace("sum and difference", pair[0], pair[1], sumAndDifference(pair[0], pair[1]));
}
trace("steps", steps());
trace("copies", copies(-3, 2.5), copies(int.MAX_VALUE, -0.25));
trace("dot", dot(new <Number>[0.5, 1.5, -2], new <Number>[2, 4, 0.25]), numberAt(new <Number>[1.25, 3], 0, 1));

var few:Vector.<int> = new <int>[4, 5, 6];
attempt("read", function():* { return readAt(few, 2); });
attempt("read at length", function():* { return readAt(few, 3); });
attempt("read below zero", function():* { return readAt(few, -1); });
attempt("read of null", function():* { return readAt(null, 0); });
attempt("read by constant", function():* { return readFirst(few); });
attempt("read by constant of empty", function():* { return readFirst(new Vector.<int>()); });
attempt("write", function():* { return writeAt(few, 1, -5); });
attempt("write at length", function():* { return writeAt(few, 3, 7); });
attempt("write past length", function():* { return writeAt(few, 9, 7); });
attempt("write of null", function():* { return writeAt(null, 0, 7); });
attempt("copy", function():* { return copyAt(few, 0, new <int>[0, 0], 1); });
attempt("copy from past length", function():* { return copyAt(few, 8, new <int>[0, 0], 1); });
attempt("copy to past length", function():* { return copyAt(few, 0, new <int>[0, 0], 5); });
attempt("copy from null", function():* { return copyAt(null, 0, few, 0); });
attempt("copy to null", function():* { return copyAt(few, 0, null, 0); });
attempt("Number read past length", function():* { return numberAt(new <Number>[1, 2], 0, 2); });

var total:int = 0;
for (var k:int = -1; k <= 4; k++) {
  try {
    total += readAt(few, k);
  } catch (e:RangeError) {
    total += 100;
  }
}
trace("total", total);

// Swaps v[i] and v[j] through a register: a key outside the elements, or a null vector, throws at
// the access that reads or writes there, with the register as the read before it left it.
function swapAt(v:Vector.<int>, i:int, j:int):String {
  var held:int = -1;
  try {
    held = v[i];
    v[i] = v[j];
    v[j] = held;
  } catch (e:Error) {
    return "threw " + e.errorID + " held " + held + " " + v;
  }
  return held + " " + v;
}

var swapped:Vector.<int> = new <int>[4, 5, 6];
trace("swap", swapAt(swapped, 0, 2), swapAt(swapped, 1, 1), swapAt(swapped, 2, 3), swapAt(swapped, 3, 0),
      swapAt(swapped, -1, 0), swapAt(null, 0, 1));

// Typed vectors grown by a write at their length between in-place accesses of one straight run (the
// compiled code keeps a vector's storage and length in registers across such a run): the accesses
// after the append read and write the grown vector, also once its entries have moved to a larger
// block, a fixed vector refuses the append at that access, and a read past the new length fails
// there with the vector's own error.
function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "->", e.errorID, e.message);
  }
}

// Each iteration appends one entry (i + 1 is the length) and reads it back with the first one.
function growNumbers(v:Vector.<Number>, n:int):Number {
  var sum:Number = 0;
  for (var i:int = 0; i < n; i++) {
    sum += v[i];
    v[i + 1] = v[i] * 0.5 + v[0];
    sum += v[i + 1] + v[0];
    v[0] = v[0] + 1;
  }
  return sum;
}

function growInts(v:Vector.<int>, n:int):int {
  var sum:int = 0;
  for (var i:int = 0; i < n; i++) {
    var at:int = v.length;
    sum += v[at - 1];
    v[at] = v[at - 1] + v[0];
    sum += v[at] - v[0];
    v[0] = v[0] + 1;
  }
  return sum;
}

var numbers:Vector.<Number> = new <Number>[1.5];
trace("numbers grown", growNumbers(numbers, 40), numbers.length, numbers[0], numbers[20], numbers[40]);
var ints:Vector.<int> = new <int>[2];
trace("ints grown", growInts(ints, 30), ints.length, ints[0], ints[15], ints[30]);

var fixed:Vector.<Number> = new Vector.<Number>(3, true);
fixed[0] = 4;
attempt("fixed append", function():* { return growNumbers(fixed, 5); });
trace("fixed kept", fixed, fixed.length);

// A read one past the new length, in the same run as the append before it.
function pastTheEnd(v:Vector.<Number>):Number {
  var at:int = v.length;
  v[at] = 2;
  return v[at] + v[at + 1];
}
var short:Vector.<Number> = new <Number>[1, 2];
attempt("read past the grown length", function():* { return pastTheEnd(short); });
trace("short kept", short, short.length);

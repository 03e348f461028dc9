// Element reads and writes of typed Vector.<int> and Vector.<Number> receivers by int keys, where the
// receiver is null or the key lies outside the elements: each throws the error an untyped access
// throws, from the line of the access (typed_access_errors.debug.out), and the loop around it goes on
// with in-place accesses afterwards. Sums of typed Numbers that are whole keep their values.
function readInt(v:Vector.<int>, i:int):int {
  return v[i];
}

function writeNumber(v:Vector.<Number>, i:int, value:Number):void {
  v[i] = value;
}

function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "threw", e.errorID);
    trace(e.getStackTrace());
  }
}

var ints:Vector.<int> = new <int>[4, 5, 6];
var numbers:Vector.<Number> = new <Number>[0.5, 1.5];
attempt("int read", function():* { return readInt(ints, 2); });
attempt("int read at length", function():* { return readInt(ints, 3); });
attempt("int read below zero", function():* { return readInt(ints, -1); });
attempt("int read of null", function():* { return readInt(null, 0); });
attempt("Number write", function():* { writeNumber(numbers, 1, 2.25); return numbers; });
attempt("Number write past length", function():* { writeNumber(numbers, 5, 1); return numbers; });
attempt("Number write of null", function():* { writeNumber(null, 0, 1); return numbers; });

var total:int = 0;
for (var k:int = -1; k <= 3; k++) {
  try {
    total += readInt(ints, k);
  } catch (e:RangeError) {
    total += 100;
  }
}
trace("total", total);

var whole:Number = 3;
var half:Number = 0.5;
var sums:Array = [whole + whole, whole * whole, whole - half, whole / half, half + half, whole / 0, -whole * 0];
trace("sums", sums.join(" "), 1 / sums[6]);

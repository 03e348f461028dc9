// Elements of Vector.<int>, Vector.<uint> and Vector.<Number> read and written by index, from typed
// and untyped code: below the length (where the interpreter reads and stores numbers in place), at
// the length (an append, refused when fixed) and past it, with values that need no conversion and
// values that do.
function show(value:*):String {
  if (value is Number && value == 0) return 1 / value < 0 ? "-0" : "0";
  return typeof value + " " + value;
}

function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "threw", e.errorID);
  }
}

// One store and read back of each value into each kind, by an untyped receiver and index.
var values:Array = [7, -7, 2147483647, -2147483648, 2147483648, 4294967295, 4294967301, -4294967301,
                    1099511627776, 1.5, -1.5, -0, NaN, Infinity, "12", " 3 ", "x", true, null, undefined];
var kinds:Array = [new Vector.<int>(2), new Vector.<uint>(2), new Vector.<Number>(2)];
var names:Array = ["int", "uint", "Number"];
for (var k:int = 0; k < kinds.length; k++) {
  var vector:* = kinds[k];
  var line:Array = [];
  for (var v:int = 0; v < values.length; v++) {
    var index:* = v % 2;
    vector[index] = values[v];
    line.push(show(vector[index]));
  }
  trace(names[k], line.join(", "));
}

// Typed code: the same stores through typed receivers and int indexes, read back into typed locals.
var ints:Vector.<int> = new <int>[1, 2, 3];
var uints:Vector.<uint> = new <uint>[1, 2, 3];
var numbers:Vector.<Number> = new <Number>[1, 2, 3];
var big:Number = 4294967301;
var half:Number = 2.5;
var i:int = 1;
ints[i] = big;
uints[i] = -1;
numbers[i] = half;
ints[i + 1] = ints[i] + 1;
uints[i + 1] = uints[i] - 1;
numbers[i + 1] = numbers[i] * numbers[i];
trace("typed", ints, uints, numbers);
var sum:Number = 0;
for (var j:int = 0; j < 3; j++) sum += ints[j] + uints[j] + numbers[j];
trace("typed sum", sum);
var u:uint = uints[1];
var n:Number = numbers[2];
trace("typed reads", u, u + 1, n, n / 2);
numbers[0] = -0;
trace("negative zero", show(numbers[0]), 1 / numbers[0]);

// At the length: an append; past it, or at it when fixed: RangeError.
attempt("append int", function():* { ints[ints.length] = 4; return ints; });
attempt("append Number", function():* { numbers[numbers.length] = 0.25; return numbers; });
attempt("write past length", function():* { uints[uints.length + 1] = 1; return uints; });
attempt("read past length", function():* { return ints[ints.length]; });
attempt("read far past length", function():* { var far:int = 1000; return numbers[far]; });
var fixed:Vector.<Number> = new Vector.<Number>(2, true);
attempt("write fixed below length", function():* { fixed[1] = 0.5; return fixed; });
attempt("append to fixed", function():* { fixed[2] = 0.5; return fixed; });

// A value whose conversion runs script code is converted before the store.
var counted:Object = {valueOf: function():Number { trace("valueOf"); return 41.75; }};
attempt("converted store", function():* { ints[0] = counted; numbers[0] = counted; return ints[0] + " " + numbers[0]; });

// Stores and reads in a loop, the Numbers made by arithmetic on elements.
var series:Vector.<Number> = new Vector.<Number>(64);
series[0] = 0.5;
for (var s:int = 1; s < 64; s++) series[s] = series[s - 1] * 1.5 + s / 3;
var counts:Vector.<uint> = new Vector.<uint>(8);
for (var c:int = 0; c < 1000; c++) counts[c & 7] = counts[c & 7] + c * 65537;
trace("series", series[63], series[17], "counts", counts);

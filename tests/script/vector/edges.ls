// Length-changing methods on fixed vectors, index errors from typed and untyped code, element
// coercion of the kinds and of nested vectors, and sorting options.
function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    // Coercion messages name the value with its address: only the number is stable.
    trace(label, "threw", e.errorID, e.errorID == 1034 ? "" : e.message);
  }
}

// Every native that changes the length refuses a fixed vector, before converting nothing.
var fixed:Vector.<uint> = new Vector.<uint>(3, true);
attempt("unshift on fixed", function():* { return fixed.unshift(1); });
attempt("shift on fixed", function():* { return fixed.shift(); });
attempt("insertAt on fixed", function():* { fixed.insertAt(0, 1); return fixed.length; });
attempt("removeAt on fixed", function():* { return fixed.removeAt(0); });
attempt("length to the same on fixed", function():* { fixed.length = 3; return fixed.length; });
trace("fixed unchanged", fixed, fixed.length);
// Element writes below the length, reversing and sorting stay allowed.
fixed[0] = 3;
fixed[2] = 1;
trace("fixed writes", fixed.reverse().join(), fixed.sort(Array.NUMERIC).join());

// Index errors: typed code, untyped names and numbers without an index.
var ints:Vector.<int> = new <int>[10, 20, 30];
attempt("typed read past length", function():* { var i:int = ints[3]; return i; });
attempt("typed write past length", function():* { ints[4] = 1; return ints.length; });
attempt("negative int index", function():* { var k:int = -1; return ints[k]; });
attempt("fractional number index", function():* { var k:Number = 1.5; return ints[k]; });
attempt("integral number index", function():* { var k:Number = 2; return ints[k]; });
attempt("uint index", function():* { var k:uint = 4000000000; return ints[k]; });
// Writes by numeric names without an index are range errors too (the index-error switch is set),
// from untyped and typed code, by text and by number; other names still cannot be created.
var writable:* = ints;
attempt("write fractional name", function():* { writable["2.5"] = 1; return ints; });
attempt("write negative name", function():* { writable["-1"] = 1; return ints; });
attempt("write name past uint", function():* { writable["4294967295"] = 1; return ints; });
attempt("write fractional number", function():* { writable[2.5] = 1; return ints; });
attempt("write typed negative", function():* { ints["-1"] = 1; return ints; });
attempt("write typed number", function():* { var k:Number = 0.5; ints[k] = 1; return ints; });
attempt("write index name", function():* { writable["1"] = 21; writable["0x2"] = 31; return ints; });
attempt("write word", function():* { writable.extra = 1; return ints; });

// Element coercion of each kind.
var bools:Vector.<Boolean> = new <Boolean>[0, 1, "", "x", null, undefined];
trace("Boolean elements", bools);
var numbers:Vector.<Number> = new <Number>["1e3", "0x10", " 7 ", "x", true, null];
trace("Number elements", numbers);
var uints:Vector.<uint> = new <uint>[-1, 4294967296, 1.9, -1.9, NaN, Infinity];
trace("uint elements", uints);
var signed:Vector.<int> = new <int>[2147483648, 4294967295, -2147483649, 1e10];
trace("int elements", signed);
var objects:Vector.<Object> = new <Object>[undefined, null, 1];
trace("Object elements", objects[0], objects[1], objects[2]);

// Nested vectors: the element type is the inner vector class, and nothing else converts to it.
var grid:Vector.<Vector.<Number>> = new Vector.<Vector.<Number>>(2, true);
grid[0] = new <Number>[1, 2];
grid[1] = new Vector.<Number>(2);
grid[1][1] = 5;
trace("grid", grid[0], grid[1], grid.length, grid.fixed, grid[1] is Vector.<Number>);
attempt("array into nested", function():* { var o:* = grid; o[0] = [1, 2]; return o[0]; });
attempt("int vector into nested", function():* { var o:* = grid; o[0] = new <int>[1]; return o[0]; });
attempt("null into nested", function():* { var o:* = grid; o[0] = null; return o[0]; });
attempt("convert nested", function():* { return Vector.<Vector.<int>>([new <int>[1], null]).length; });
attempt("convert nested from arrays", function():* { return Vector.<Vector.<int>>([[1]]); });

// Sorting options and comparison functions on each kind.
trace("sort descending", new <Number>[1.5, -2, 10, 3].sort(Array.NUMERIC | Array.DESCENDING));
trace("sort text", new <uint>[10, 9, 100].sort(0), new <String>["b", "B", "a"].sort(Array.CASEINSENSITIVE));
trace("sort compare", new <String>["ccc", "a", "bb"].sort(function(x:String, y:String):Number {
  return x.length - y.length;
}));
attempt("sort with a string", function():* { return new <int>[2, 1].sort("x"); });
var unique:Vector.<int> = new <int>[2, 1, 2];
trace("unique sort fails and keeps", unique.sort(Array.UNIQUESORT | Array.NUMERIC), unique);

// Elements of Arrays and typed Vectors (of numbers and of objects) by int, uint and Number indices: in range, at and beyond the
// length, negative and fractional indices, fixed vectors, conversions of the stored value, and null
// objects. The interpreter's output is the reference for both modes.

function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "->", e.errorID, e.message);
  }
}

function numbers():void {
  var v:Vector.<Number> = new Vector.<Number>();
  var i:int;
  for (i = 0; i < 5; i++) v[i] = i * 1.5;
  var u:uint = 2;
  var d:Number = 3;
  trace("numbers", v, v[0], v[u], v[d], v.length);
  v[u] = -0.25;
  v[d] = 7;
  trace("written", v);
  attempt("past the end", function():* { var k:int = 9; return v[k]; });
  attempt("negative", function():* { var k:int = -1; return v[k]; });
  attempt("fraction", function():* { var k:Number = 1.5; return v[k]; });
  attempt("write past the end", function():* { var k:int = 7; v[k] = 1; return v.length; });
  var fixed:Vector.<Number> = new Vector.<Number>(2, true);
  attempt("fixed append", function():* { var k:int = 2; fixed[k] = 1; return fixed.length; });
  var total:Number = 0;
  for (i = 0; i < v.length; i++) total += v[i];
  trace("total", total);
}

function integers():void {
  var ints:Vector.<int> = new Vector.<int>(3);
  var uints:Vector.<uint> = new Vector.<uint>(3);
  var big:Number = 4294967298.5;
  var minus:int = -3;
  for (var i:int = 0; i < 3; i++) {
    ints[i] = big * i;
    uints[i] = minus * i;
  }
  var d:Number = 1;
  trace("ints", ints, ints[d], "uints", uints, uints[2]);
  attempt("uint past the end", function():* { var k:uint = 3; return uints[k]; });
  ints[ints.length] = 42;
  trace("appended", ints);
}

function arrays():void {
  var a:Array = [10, "x", null];
  var minus:int = -1;
  var u:uint = 1;
  var half:Number = 0.5;
  a[minus] = "minus one";
  a[half] = "half";
  a[5] = true;
  trace("array", a[0], a[u], a[2], a[3], a[5], a[minus], a[half], a.length);
  var sum:int = 0;
  var list:Array = [];
  for (var i:int = 0; i < 100; i++) list[i] = i;
  for (i = 0; i < list.length; i++) sum += list[i];
  trace("sum", sum);
}

class Cell {
  public var n:int;
  public function Cell(n:int) { this.n = n; }
  public function toString():String { return "cell " + n; }
}

// Vectors of objects: in place below the length, entries never written read as null, anything
// else by the vector's own rules.
function objects():void {
  var cells:Vector.<Cell> = new Vector.<Cell>(3);
  cells[1] = new Cell(1);
  var any:Vector.<*> = new Vector.<*>();
  any.push("text", 2.5, undefined);
  var u:uint = 1;
  var total:int = 0;
  for (var i:int = 0; i < cells.length; i++) {
    var c:Cell = cells[i];
    if (c != null) total += c.n;
  }
  trace("cells", cells[0], cells[u], cells[2], total);
  trace("any", any[0], any[u], any[2]);
  attempt("object past the end", function():* { var k:int = 3; return cells[k]; });
  attempt("object negative", function():* { var k:int = -1; return cells[k]; });
  attempt("object uint past the end", function():* { var k:uint = 4; return any[k]; });
  var none:Vector.<Cell> = null;
  attempt("null object vector", function():* { var k:int = 0; return none[k]; });
}

function nulls():void {
  var v:Vector.<Number> = null;
  var a:Array = null;
  attempt("null vector", function():* { var k:int = 0; return v[k]; });
  attempt("null array", function():* { var k:int = 0; a[k] = 1; return a; });
}

numbers();
integers();
arrays();
objects();
nulls();

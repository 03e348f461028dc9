// Elements of vectors of objects, strings, untyped values and vectors read by index from typed and
// untyped code: below the length (where the interpreter reads them in place), never written, grown
// and cut by the length, emptied by their methods, at and past the length, by indexes that are no
// element index, and while the collector runs (the vector the only holder of its elements).
class Cell {
  public var value:int;
  public function Cell(value:int) { this.value = value; }
  public function toString():String { return "Cell " + value; }
}
class Special extends Cell {
  public function Special(value:int) { super(value); }
  override public function toString():String { return "Special " + value; }
}

function show(value:*):String {
  return value === undefined ? "undefined" : value === null ? "null" : typeof value + " " + value;
}

function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "threw", e.errorID);
  }
}

function readAll(vector:*, count:int):String {
  var line:Array = [];
  for (var i:int = 0; i < count; i++) line.push(show(vector[i]));
  return line.join(", ");
}

// Each element kind, with a written element, one never written and one written null.
var cells:Vector.<Cell> = new Vector.<Cell>(3);
cells[0] = new Special(1);
cells[2] = null;
var texts:Vector.<String> = new Vector.<String>(3);
texts[0] = "a";
texts[2] = null;
var anything:Vector.<*> = new Vector.<*>(4);
anything[0] = 1.5;
anything[1] = undefined;
anything[3] = "x";
var objects:Vector.<Object> = new Vector.<Object>(3);
objects[0] = {k: 1};
objects[1] = undefined;
var nested:Vector.<Vector.<int>> = new Vector.<Vector.<int>>(2);
nested[1] = new <int>[4, 5];
var kinds:Array = [cells, texts, anything, objects, nested];
var names:Array = ["Cell", "String", "*", "Object", "Vector.<int>"];
for (var k:int = 0; k < kinds.length; k++) trace(names[k], readAll(kinds[k], kinds[k].length));

// Typed reads into typed locals, through int expressions.
var i:int = 0;
var first:Cell = cells[i];
var second:Cell = cells[i + 1];
trace("typed", first, first.value, second, texts[i] + texts[i + 2], nested[i + 1][1]);

// The length grown (new elements null), cut, and the elements moved by the vector's methods.
cells.length = 5;
trace("grown", readAll(cells, 5));
cells.length = 1;
cells.push(new Cell(7));
cells.unshift(new Cell(6));
trace("moved", readAll(cells, cells.length));
trace("shifted", cells.shift(), cells.pop(), readAll(cells, cells.length));
cells.pop();
attempt("read of emptied", function():* { return cells[0]; });

// At and past the length, and indexes that are no element index.
attempt("read at length", function():* { return texts[texts.length]; });
attempt("read past length", function():* { var far:int = 1000; return anything[far]; });
attempt("read at -1", function():* { var minus:int = -1; return texts[minus]; });
attempt("read at 1.5", function():* { return texts[1.5]; });
attempt("read at \"0\"", function():* { return texts["0"]; });
var fixed:Vector.<Cell> = new Vector.<Cell>(2, true);
attempt("read fixed", function():* { return show(fixed[1]) + " " + show(fixed[0]); });

// Reads in a loop while the loop makes garbage: the vector alone holds its cells.
var ring:Vector.<Cell> = new Vector.<Cell>();
for (var n:int = 0; n < 64; n++) ring.push(n % 3 == 0 ? new Special(n) : new Cell(n));
var total:int = 0;
var specials:int = 0;
for (var round:int = 0; round < 200; round++) {
  for (var r:int = 0; r < ring.length; r++) {
    var cell:Cell = ring[(r + round) % ring.length];
    total += cell.value;
    if (cell is Special) specials++;
    var garbage:Array = [cell, String(r)];
  }
  ring[round % ring.length] = new Cell(round);
}
trace("ring", total, specials, ring[5], ring[63]);

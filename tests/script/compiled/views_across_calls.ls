// Loops over typed Vectors that call methods of the block by name each iteration. Compiled code
// keeps its view of a vector (where its entries are and its length) across a call whose callees
// only read and store fields, and must read the vector again after a callee that pushes, shifts or
// cuts the loop's vector, replaces the field the loop reads it from, or throws into the loop's
// handler. The interpreter's output is the reference for both modes.

class Cell {
  public var value:Number;
  public var next:Cell;
  public function Cell(value:Number) { this.value = value; }
}

// A plan's steps: each override only reads and stores Number fields.
class Step {
  public var from:Cell;
  public var to:Cell;
  public function Step(from:Cell, to:Cell) {
    this.from = from;
    this.to = to;
  }
  public function run():void {}
}
class Copy extends Step {
  public function Copy(from:Cell, to:Cell) { super(from, to); }
  override public function run():void { to.value = from.value; }
}
class Scale extends Step {
  public var by:Number;
  public function Scale(from:Cell, to:Cell, by:Number) {
    super(from, to);
    this.by = by;
  }
  override public function run():void { to.value = from.value * by + 1; }
}

class Plan {
  public var steps:Vector.<Step> = new Vector.<Step>();
  public function execute():void {
    for (var i:int = 0; i < steps.length; i++) steps[i].run();
  }
}

// A chain of cells, each step from one to the next (one step that does nothing); the plan runs it
// again for each new first value.
function chain():void {
  var cells:Vector.<Cell> = new Vector.<Cell>();
  for (var k:int = 0; k < 12; k++) cells.push(new Cell(0));
  var plan:Plan = new Plan();
  for (k = 0; k < 11; k++) {
    plan.steps.push(k == 5 ? new Step(cells[k], cells[k + 1]) : k % 2 == 0 ? new Scale(cells[k], cells[k + 1], 2)
                                                                           : new Copy(cells[k], cells[k + 1]));
  }
  var total:Number = 0;
  for (var round:int = 0; round < 5; round++) {
    cells[0].value = round;
    plan.execute();
    for (k = 0; k < 12; k++) total += cells[k].value;
  }
  trace("chain", total, cells[11].value);
}

// Changes whose own methods change the list the plan's loop walks: appends, removals from the
// front and a length cut; and, among visits whose methods only store fields, one that replaces the
// field that holds the list.
class Change {
  public var plan:ChangingPlan;
  public var cell:Cell;
  public function Change(plan:ChangingPlan, cell:Cell) {
    this.plan = plan;
    this.cell = cell;
  }
  public function run():void {}
}
class Growing extends Change {
  public function Growing(plan:ChangingPlan, cell:Cell) { super(plan, cell); }
  override public function run():void {
    if (plan.changes.length < 9) plan.changes.push(new Growing(plan, new Cell(plan.changes.length)));
  }
}
class Shifting extends Change {
  public function Shifting(plan:ChangingPlan, cell:Cell) { super(plan, cell); }
  override public function run():void { plan.changes.shift(); }
}
class Cutting extends Change {
  public function Cutting(plan:ChangingPlan, cell:Cell) { super(plan, cell); }
  override public function run():void { plan.changes.length = 2; }
}

class ChangingPlan {
  public var changes:Vector.<Change> = new Vector.<Change>();
  // The cells of the changes the loop reached, in order.
  public function walk():String {
    var seen:String = "";
    for (var i:int = 0; i < changes.length; i++) {
      seen += changes[i].cell.value + " ";
      changes[i].run();
    }
    return seen + "| " + changes.length;
  }
}

class Visit {
  public var cell:Cell;
  public var count:int = 0;
  public function Visit(cell:Cell) { this.cell = cell; }
  public function run():void { count++; }
}
class Redirecting extends Visit {
  public var tour:Tour;
  public var other:Vector.<Visit>;
  public function Redirecting(tour:Tour, cell:Cell, other:Vector.<Visit>) {
    super(cell);
    this.tour = tour;
    this.other = other;
  }
  override public function run():void {
    tour.visits = other;
    other = null;
  }
}
class Tour {
  public var visits:Vector.<Visit> = new Vector.<Visit>();
  public var total:Number = 0;
  public function walk():void {
    for (var i:int = 0; i < visits.length; i++) {
      total = total * 10 + visits[i].cell.value;
      visits[i].run();
    }
  }
}

function changedByTheCallee():void {
  var plan:ChangingPlan = new ChangingPlan();
  plan.changes.push(new Growing(plan, new Cell(0)));
  trace("pushed", plan.walk());
  plan = new ChangingPlan();
  for (var k:int = 0; k < 8; k++) plan.changes.push(k % 2 == 0 ? new Shifting(plan, new Cell(k)) : new Change(plan, new Cell(k)));
  trace("shifted", plan.walk());
  plan = new ChangingPlan();
  for (k = 0; k < 6; k++) plan.changes.push(k == 3 ? new Cutting(plan, new Cell(k)) : new Change(plan, new Cell(k)));
  trace("cut", plan.walk());
  var other:Vector.<Visit> = new Vector.<Visit>();
  for (k = 0; k < 4; k++) other.push(new Visit(new Cell(5 + k)));
  var tour:Tour = new Tour();
  for (k = 0; k < 6; k++) tour.visits.push(k == 1 ? new Redirecting(tour, new Cell(k), other) : new Visit(new Cell(k)));
  tour.walk();
  trace("redirected", tour.total, tour.visits.length, other[0].count, other[3].count);
}

// A final class's methods, called by name: one that only stores fields, one that swaps the vector
// its owner holds between two of different lengths (a store of a field, which changes no vector),
// and one that takes the first entry off the vector.
final class Ring {
  public var cells:Vector.<Cell>;
  public var spare:Vector.<Cell>;
  public var sum:Number = 0;
  public function add(c:Cell):void { sum += c.value; }
  public function swap():void {
    var was:Vector.<Cell> = cells;
    cells = spare;
    spare = was;
  }
  public function drop():void { cells.shift(); }
}

function cellsFrom(first:Number, count:int):Vector.<Cell> {
  var v:Vector.<Cell> = new Vector.<Cell>();
  for (var k:int = 0; k < count; k++) v.push(new Cell(first + k));
  return v;
}

function finalCalls():void {
  var ring:Ring = new Ring();
  ring.cells = cellsFrom(1, 10);
  for (var i:int = 0; i < ring.cells.length; i++) ring.add(ring.cells[i]);
  trace("added", ring.sum);
  ring.spare = cellsFrom(50, 3);
  var seen:String = "";
  for (i = 0; i < ring.cells.length; i++) {
    seen += ring.cells[i].value + " ";
    ring.swap();
  }
  trace("swapped", seen, ring.cells.length, ring.spare.length);
  ring.cells = cellsFrom(20, 7);
  seen = "";
  for (i = 0; i < ring.cells.length; i++) {
    seen += ring.cells[i].value + " ";
    ring.drop();
  }
  trace("dropped", seen, ring.cells.length);
}

// A callee that throws (a null field read) into the loop's own handler, which cuts the vector.
class Reader {
  public var cell:Cell;
  public function read():Number { return cell.value; }
}
final class Readers {
  public var all:Vector.<Reader> = new Vector.<Reader>();
}
function thrownIntoTheLoop():void {
  var readers:Readers = new Readers();
  for (var k:int = 0; k < 6; k++) {
    var r:Reader = new Reader();
    if (k != 2) r.cell = new Cell(k * 10);
    readers.all.push(r);
  }
  var seen:String = "";
  for (var i:int = 0; i < readers.all.length; i++) {
    try {
      seen += readers.all[i].read() + " ";
    } catch (e:TypeError) {
      seen += "caught(" + e.errorID + ") ";
      readers.all.length = 4;
    }
  }
  trace("thrown", seen, readers.all.length);
}

chain();
changedByTheCallee();
finalCalls();
thrownIntoTheLoop();

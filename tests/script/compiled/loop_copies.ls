// Loops over a vector held in a field whose body calls an overridden method on each entry: compiled
// code runs them in a copy of the body that keeps the field's vector and its view from one iteration
// to the next, and leaves for the original body where something may have changed them. Each case is
// one the copy must let through or leave at: every entry of a class whose method is inlined, an
// entry whose method runs out of line and pushes to the vector, replaces the field's vector or
// empties it, a small inlined method that replaces the field's vector itself, a null entry or one
// never written, an error thrown by an inlined method, and a limit read before the loop that runs
// past the vector's end. The interpreter's output is the reference for both modes. Then what the copy takes as true from its
// entry on: a counter at or above zero (one that starts below, one that steps by two), and no
// observer of calls (once the sampler watches, the loop's every call is observed and counted).

import lumio.sampler.*;

function report(label:String, e:Error):void { trace(label, "->", e.errorID, e.message); }

class Cell {
  public var value:Number = 0;
  public function Cell(value:Number) { this.value = value; }
}

class Step {
  public var cell:Cell;
  public function Step(cell:Cell) { this.cell = cell; }
  public function run(list:List):void {}
  public function bump():void {}
}

// Small bodies that store numbers only: inlined into the loop.
class Twice extends Step {
  public function Twice(cell:Cell) { super(cell); }
  override public function run(list:List):void { cell.value = cell.value * 2; }
}
class Plus extends Step {
  public var by:Number;
  public function Plus(cell:Cell, by:Number) { super(cell); this.by = by; }
  override public function run(list:List):void { cell.value = cell.value + by; }
  override public function bump():void { cell.value = cell.value + by; }
}



// Small, inlined, and it stores the list's vector field itself.
class Replace extends Step {
  public var replacement:Vector.<Step>;
  public function Replace(cell:Cell, replacement:Vector.<Step>) { super(cell); this.replacement = replacement; }
  override public function run(list:List):void { list.steps = replacement; }
}

// Small, inlined, and it throws where its cell is null.
class Fragile extends Step {
  public function Fragile(cell:Cell) { super(cell); }
  override public function run(list:List):void { cell.value = cell.value + 1; }
}

class List {
  public var steps:Vector.<Step> = new Vector.<Step>();
  public var ran:int = 0;
  public function runAll():void {
    for (var i:int = 0; i < steps.length; i++) steps[i].run(this);
  }
  // A method without arguments called on each entry: the entry's null test is the call's.
  public function bumpAll():void {
    for (var i:int = 0; i < steps.length; i++) steps[i].bump();
  }
  public function runCounted():void {
    for (var i:int = 0; i < steps.length; i++) {
      ran = i;
      steps[i].run(this);
    }
  }
  // From a start that may lie below zero: the entries from 0 on run.
  public function runFrom(start:int):void {
    for (var i:int = start; i < steps.length; i++) {
      ran++;
      if (i >= 0) steps[i].run(this);
    }
  }
  public function runEven():void {
    for (var i:int = 0; i < steps.length; i += 2) steps[i].run(this);
  }
  // The limit read once, before the loop: entries past the vector's end are an error.
  public function runTo(limit:int):void {
    for (var i:int = 0; i < limit; i++) {
      ran = i;
      steps[i].run(this);
    }
  }
}

// A second family (a call names at most four overrides), whose methods with loops run out of line.
class Task {
  public var cell:Cell;
  public function Task(cell:Cell) { this.cell = cell; }
  public function run(list:TaskList):void {}
}
class Add extends Task {
  public var by:Number;
  public function Add(cell:Cell, by:Number) { super(cell); this.by = by; }
  override public function run(list:TaskList):void { cell.value = cell.value + by; }
}

// Out of line: empties the vector it runs from.
class Clear extends Task {
  public function Clear(cell:Cell) { super(cell); }
  override public function run(list:TaskList):void {
    for (var i:int = 0; i < 1; i++) cell.value = -cell.value;
    list.tasks.length = 0;
  }
}



// A body with a loop of its own runs out of line; it pushes to the list's vector once.
class Grow extends Task {
  public var done:Boolean = false;
  public function Grow(cell:Cell) { super(cell); }
  override public function run(list:TaskList):void {
    for (var i:int = 0; i < 3; i++) cell.value += i;
    if (!done) {
      done = true;
      list.tasks.push(new Add(cell, 1000));
    }
  }
}

// Out of line: replaces the list's vector with another (the loop goes on over the new one).
class Swap extends Task {
  public var next:Vector.<Task>;
  public function Swap(cell:Cell, next:Vector.<Task>) { super(cell); this.next = next; }
  override public function run(list:TaskList):void {
    for (var i:int = 0; i < 2; i++) cell.value -= 1;
    if (next != null) {
      list.tasks = next;
      next = null;
    }
  }
}

class TaskList {
  public var tasks:Vector.<Task> = new Vector.<Task>();
  public function runAll():void {
    for (var i:int = 0; i < tasks.length; i++) tasks[i].run(this);
  }
}

// A third family, whose small inlined methods store into the list's String fields: the copy must
// read the list's name again after one of them renames it.
class Tag {
  public function tag(list:Tags, name:String):void {}
}
class Count extends Tag {
  override public function tag(list:Tags, name:String):void {
    list.seen++;
    list.last = name;
  }
}
class Rename extends Tag {
  override public function tag(list:Tags, name:String):void {
    list.name = "renamed";
    list.last = name;
  }
}
class Tags {
  public var tags:Vector.<Tag> = new Vector.<Tag>();
  public var name:String = "start";
  public var last:String = null;
  public var seen:int = 0;
  public function runAll():void {
    for (var i:int = 0; i < tags.length; i++) tags[i].tag(this, name);
  }
}

function values(cells:Vector.<Cell>):String {
  var text:String = "";
  for (var i:int = 0; i < cells.length; i++) text += (i > 0 ? " " : "") + cells[i].value;
  return text;
}

function cells(count:int):Vector.<Cell> {
  var made:Vector.<Cell> = new Vector.<Cell>();
  for (var i:int = 0; i < count; i++) made.push(new Cell(i + 1));
  return made;
}

function attempt(label:String, run:Function, progress:Function, cs:Vector.<Cell>):void {
  try {
    run();
    trace(label, "ran", progress(), values(cs));
  } catch (e:Error) {
    report(label + " at " + progress() + " " + values(cs), e);
  }
}

// Many entries of the inlined classes: the copy runs them all (past the poll's count, too).
var c:Vector.<Cell> = cells(3);
var list:List = new List();
for (var k:int = 0; k < 3000; k++) list.steps.push(k % 3 == 0 ? new Twice(c[k % 3]) : new Plus(c[k % 3], 0.5));
for (var r:int = 0; r < 3; r++) list.runAll();
trace("inlined", list.steps.length, values(c));

// An out-of-line entry that pushes: the pushed entry runs in the same loop.
c = cells(2);
var tasks:TaskList = new TaskList();
tasks.tasks.push(new Add(c[0], 1), new Grow(c[1]), new Add(c[0], 1));
tasks.runAll();
trace("grown", tasks.tasks.length, values(c));
tasks.runAll();
trace("grown again", tasks.tasks.length, values(c));

// An out-of-line entry that replaces the vector: the loop goes on at its index in the new one.
c = cells(2);
tasks = new TaskList();
var other:Vector.<Task> = new <Task>[new Add(c[1], 10), new Add(c[1], 20), new Add(c[1], 30), new Add(c[1], 40)];
tasks.tasks.push(new Add(c[0], 1), new Swap(c[0], other), new Add(c[0], 100), new Add(c[0], 200));
tasks.runAll();
trace("swapped", tasks.tasks == other, tasks.tasks.length, values(c));

// An out-of-line entry that empties the vector: the loop ends there.
c = cells(1);
tasks = new TaskList();
tasks.tasks.push(new Add(c[0], 1), new Clear(c[0]), new Add(c[0], 1), new Add(c[0], 1));
tasks.runAll();
trace("cleared", tasks.tasks.length, values(c));

// An inlined entry that replaces the vector: the next entries come from the new one.
c = cells(2);
list = new List();
var shorter:Vector.<Step> = new <Step>[new Plus(c[1], 1), new Plus(c[1], 2), new Plus(c[1], 4)];
list.steps.push(new Plus(c[0], 1), new Replace(c[0], shorter), new Plus(c[0], 8), new Plus(c[0], 16), new Plus(c[0], 32));
list.runAll();
trace("replaced", list.steps == shorter, values(c));
list = new List();
var longer:Vector.<Step> = new <Step>[new Plus(c[1], 1), new Plus(c[1], 2), new Plus(c[1], 4), new Plus(c[1], 8)];
list.steps.push(new Replace(c[0], longer), new Plus(c[0], 100));
list.runAll();
trace("replaced longer", list.steps == longer, values(c));

// A null entry, and an inlined body that fails on its null cell, after some entries ran.
c = cells(1);
list = new List();
list.steps.push(new Plus(c[0], 1), new Plus(c[0], 2), null, new Plus(c[0], 4));
attempt("null entry", list.runCounted, function():String { return list.ran + " " + list.steps.length; }, c);
list = new List();
list.steps.push(new Fragile(c[0]), new Fragile(c[0]), new Fragile(null), new Fragile(c[0]));
attempt("null cell", list.runCounted, function():String { return list.ran + " " + list.steps.length; }, c);
// Entries never written (a vector made longer): the same error as a null entry, at the first of them.
list = new List();
list.steps.push(new Plus(c[0], 1), new Plus(c[0], 2));
list.steps.length = 4;
attempt("unwritten entry", list.runCounted, function():String { return list.ran + " " + list.steps.length; }, c);
attempt("unwritten entry of runAll", list.runAll, function():String { return String(list.steps.length); }, c);
attempt("unwritten entry of bumpAll", list.bumpAll, function():String { return String(list.steps.length); }, c);
list.steps[2] = null;
attempt("null entry of bumpAll", list.bumpAll, function():String { return String(list.steps.length); }, c);

// A limit past the end: the entries below the length run, the first read past it fails.
c = cells(1);
list = new List();
list.steps.push(new Plus(c[0], 1), new Twice(c[0]));
attempt("to 2", function():void { list.runTo(2); }, function():String { return list.ran + " " + list.steps.length; }, c);
attempt("to 5", function():void { list.runTo(5); }, function():String { return list.ran + " " + list.steps.length; }, c);

// A counter from below zero (the entries from 0 on run), past the poll's count, and one that steps by two.
c = cells(2);
list = new List();
for (k = 0; k < 2500; k++) list.steps.push(new Plus(c[k % 2], 1));
list.runFrom(-3);
trace("from -3", list.ran, values(c));
list.ran = 0;
list.runFrom(-2000);
trace("from -2000", list.ran, values(c));
list.runFrom(2400);
trace("from 2400", list.ran, values(c));
list.runEven();
trace("even", values(c));

// Last, as the sampler then watches every call to the end: once it watches, each call of the loop is
// observed.
const counted:Plus = new Plus(c[0], 1);
const before:int = getInvocationCount(counted, new QName("", "run"));
list = new List();
for (k = 0; k < 1500; k++) list.steps.push(k % 2 == 0 ? counted : new Twice(c[1]));
list.runAll();
trace("watched", getInvocationCount(counted, new QName("", "run")) - before, values(c));

// An inlined entry that renames the list: the entries after it read the new name.
var tagged:Tags = new Tags();
tagged.tags.push(new Count(), new Rename(), new Count(), new Count());
tagged.runAll();
trace("renamed", tagged.name, tagged.last, tagged.seen);

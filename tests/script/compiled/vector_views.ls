// Typed Vectors indexed in loops while something changes them between accesses: a call that
// resizes, replaces or fixes the vector, its own push, a store to the register that holds it, a
// second register holding the same vector, growth out of its first small storage, a value whose
// conversion changes the vector, and an error caught inside the loop. Compiled code keeps where a
// vector's entries are and its length between accesses in a loop that calls nothing and must read
// them again after each of these; the interpreter's output is the reference for both modes. Vectors
// of objects are kept so for their reads, also while a getter takes entries off their front.

class Holder {
  public var numbers:Vector.<Number>;
  public var ints:Vector.<int>;
  public function Holder() {
    numbers = new <Number>[1.5, 2.5, 3.5, 4.5];
    ints = new <int>[1, 2, 3, 4, 5, 6];
  }
}

// Changes the vector it is given: shrinks, grows, clears, fixes or replaces a holder's vector.
function shrink(v:Vector.<Number>):void { v.length = v.length - 1; }
function grow(v:Vector.<int>, by:int):void { for (var k:int = 0; k < by; k++) v.push(k * 100); }
function clear(v:Vector.<uint>):void { v.length = 0; }
function fix(v:Vector.<Number>):void { v.fixed = true; }
function replace(h:Holder):void { h.numbers = new <Number>[10, 20, 30, 40, 50, 60]; }
function report(label:String, e:Error):void { trace(label, "->", e.errorID, e.message); }

// A call shrinks the vector inside the loop: each read after it sees the new length, and the read
// past the end fails as it would have without the earlier reads.
function shrunkByACall():void {
  var v:Vector.<Number> = new <Number>[1, 2, 3, 4, 5, 6, 7, 8];
  var seen:String = "";
  try {
    for (var i:int = 0; i < 8; i++) {
      seen += v[i] + " ";
      shrink(v);
    }
  } catch (e:RangeError) {
    report("shrunk after " + seen, e);
  }
  trace("shrunk", v.length, v);
}

// A call grows the vector (past its first small storage, which moves the entries) while the loop
// writes and reads through it.
function grownByACall():void {
  var v:Vector.<int> = new <int>[1, 2];
  var sum:int = 0;
  for (var i:int = 0; i < 40; i++) {
    v[i % v.length] = v[i % v.length] + i;
    if (i % 7 == 0) grow(v, 3);
    sum += v[v.length - 1] + v[0];
  }
  trace("grown", v.length, sum, v[0], v[1], v[v.length - 1]);
}

// The vector's own push inside the loop, the loop bound read from its length each time.
function ownPush():void {
  var v:Vector.<uint> = new <uint>[3, 1, 4];
  var i:int = 0;
  while (i < v.length && v.length < 30) {
    if (v[i] % 2 == 1) v.push(v[i] * 3 + 1);
    else v.push(v[i] / 2);
    i++;
  }
  trace("pushed", v.length, v[i - 1], v);
  clear(v);
  try {
    trace(v[0]);
  } catch (e:RangeError) {
    report("cleared", e);
  }
}

// A call fixes the vector: the append at the length that follows fails, then the loop goes on.
function fixedByACall():void {
  var v:Vector.<Number> = new <Number>[0.5];
  for (var i:int = 0; i < 6; i++) {
    try {
      v[v.length] = i;
      if (i == 2) fix(v);
    } catch (e:RangeError) {
      report("fixed at " + i, e);
      v[i % v.length] = -i;
    }
  }
  trace("fixed", v.fixed, v.length, v);
}

// A call replaces the vector a field holds; the loop reads the field into its register each time.
function replacedByACall():void {
  var h:Holder = new Holder();
  var out:String = "";
  for (var i:int = 0; i < 6; i++) {
    var v:Vector.<Number> = h.numbers;
    out += (i < v.length ? v[i] : -1) + " ";
    if (i == 1) replace(h);
  }
  trace("replaced", out);
}

// Stores to the register: two vectors taking turns in one register, as a merge sort swaps its from
// and to vectors, and a register given a shorter vector in the middle of a loop.
function storedToTheRegister():void {
  var from:Vector.<int> = new <int>[5, 3, 8, 1, 9, 2, 7];
  var to:Vector.<int> = new Vector.<int>(7);
  for (var pass:int = 0; pass < 3; pass++) {
    for (var i:int = 0; i < 7; i++) to[i] = from[6 - i] + pass;
    var swap:Vector.<int> = from;
    from = to;
    to = swap;
  }
  trace("swapped", from, to);
  var v:Vector.<Number> = new <Number>[1, 2, 3, 4, 5];
  var short:Vector.<Number> = new <Number>[9];
  var read:String = "";
  try {
    for (i = 0; i < 5; i++) {
      read += v[i] + " ";
      if (i == 2) v = short;
    }
  } catch (e:RangeError) {
    report("stored after " + read, e);
  }
}

// One vector in two registers: a write and a resize through one, reads through the other.
function aliased():void {
  var a:Vector.<Number> = new <Number>[1, 2, 3, 4, 5, 6];
  var b:Vector.<Number> = a;
  var text:String = "";
  for (var i:int = 0; i < 6; i++) {
    a[i] = a[i] * 10;
    text += b[i] + " ";
    if (i == 3) a.length = 8;
  }
  trace("aliased", text, b.length, b[7]);
  var h:Holder = new Holder();
  var x:Vector.<int> = h.ints;
  var y:Vector.<int> = h.ints;
  var total:int = 0;
  for (i = 0; i < 5; i++) {
    total += x[i] * 1000 + y[4 - i];
    y[4 - i] = i;
    if (i == 2) x.splice(0, 1);
  }
  trace("aliased ints", total, x, y == x);
  // The loop's bound is the length, read through the view; the other register sets it.
  var c:Vector.<int> = new <int>[1, 2, 3, 4, 5, 6, 7, 8];
  var d:Vector.<int> = c;
  var visited:int = 0;
  for (i = 0; i < c.length; i++) {
    visited += c[i];
    if (i == 2) d.length = 5;
  }
  trace("bound by the length", visited, c.length, i);
}

// A value whose conversion to Number runs script code that changes the vector being stored into.
class Sneaky {
  public var target:Vector.<Number>;
  public function valueOf():Number {
    target.length = 2;
    return 99;
  }
}
function convertedValue():void {
  var v:Vector.<Number> = new <Number>[1, 2, 3, 4];
  var s:Sneaky = new Sneaky();
  s.target = v;
  var value:* = s;
  var sum:Number = 0;
  for (var i:int = 0; i < 4; i++) {
    try {
      sum += v[i];
      if (i == 0) v[3] = value;
      trace("converted", i, v.length, v);
    } catch (e:RangeError) {
      report("converted at " + i, e);
    }
  }
  trace("converted sum", sum);
}

// Loops that call no function but still change the vector they index: through a getter and
// setters (the length, fixed), and by the conversion of a value stored into it.
class Shrinking {
  public var v:Vector.<Number>;
  public function get shrunk():int {
    v.length = v.length - 1;
    return v.length;
  }
}
function changedWithoutACall():void {
  var v:Vector.<Number> = new <Number>[1, 2, 3, 4, 5, 6, 7, 8];
  var s:Shrinking = new Shrinking();
  s.v = v;
  var read:String = "";
  var i:int = 0;
  try {
    for (i = 0; i < 8; i++) read += v[i] + "/" + s.shrunk + " ";
  } catch (e:RangeError) {
    report("getter after " + read, e);
  }
  var w:Vector.<int> = new <int>[7, 8, 9];
  try {
    for (i = 0; i < 6; i++) {
      w[w.length] = w[i] * 2;
      w.fixed = i == 2;
    }
  } catch (e:RangeError) {
    report("setter at " + i + " " + w, e);
  }
  for (i = 0; i < 6; i++) {
    w.fixed = false;
    w.length = i + 1;
    w[i] = w[0] + i;
  }
  trace("setters", w);
  var u:Vector.<Number> = new <Number>[1, 2, 3, 4];
  var sneaky:Sneaky = new Sneaky();
  sneaky.target = u;
  var value:* = sneaky;
  var sum:Number = 0;
  try {
    for (i = 0; i < 4; i++) {
      sum += u[i];
      if (i == 0) u[1] = value;
    }
  } catch (e:RangeError) {
    report("converted in a loop at " + i + " sum " + sum + " " + u, e);
  }
}

// Number indices, whole (the sum of ints as a Number) and not, through the same views.
function numberIndices():void {
  var v:Vector.<Number> = new <Number>[0, 1, 2, 3, 4, 5];
  var total:Number = 0;
  for (var i:int = 1; i < 6; i++) total += v[i - 1] * v[i];
  var half:Number = 0.5;
  try {
    trace(v[half]);
  } catch (e:RangeError) {
    report("fractional index", e);
  }
  v[(v.length - 1) + 1] = 6;
  trace("number indices", total, v.length, v[6]);
}

// Vectors of objects read through views in loops that call nothing, while the loop changes them
// between reads: a getter that takes entries off the front (the entries' place moves) or puts them
// back, stores and appends that grow the vector out of its first small storage, the length set
// shorter, two vectors taking turns in one register, entries never written (null), Number indices
// and a read past the end.
class Job {
  public var id:int;
  public function Job(id:int) { this.id = id; }
}
class Line {
  public var jobs:Vector.<Job>;
  public function get taken():int { return jobs.shift().id; }
  public function set putBack(id:int):void { jobs.unshift(new Job(id)); }
}
function jobs(count:int, from:int):Vector.<Job> {
  var v:Vector.<Job> = new Vector.<Job>();
  for (var k:int = 0; k < count; k++) v.push(new Job(from + k));
  return v;
}
function objectElements():void {
  var line:Line = new Line();
  line.jobs = jobs(12, 0);
  var v:Vector.<Job> = line.jobs;
  var read:String = "";
  var i:int = 0;
  try {
    for (i = 0; i < 12; i++) read += v[i].id + "/" + line.taken + " ";
  } catch (e:RangeError) {
    report("shifted after " + read, e);
  }
  read = "";
  for (i = 0; i < 4; i++) {
    read += v[0].id + " ";
    line.putBack = 100 + i;
  }
  trace("put back", read, v.length, v[0].id, v[v.length - 1].id);
  var grown:Vector.<Job> = jobs(2, 0);
  var sum:int = 0;
  for (i = 0; i < 30; i++) {
    grown[grown.length] = new Job(grown[i].id + grown[i + 1].id);
    grown[i] = grown[grown.length - 1];
    sum += grown[i].id;
  }
  trace("grown", grown.length, sum, grown[0].id, grown[grown.length - 1].id);
  var cut:Vector.<Job> = jobs(8, 10);
  read = "";
  try {
    for (i = 0; i < 8; i++) {
      read += cut[i].id + " ";
      if (i == 3) cut.length = 5;
    }
  } catch (e:RangeError) {
    report("cut after " + read, e);
  }
  var from:Vector.<Job> = jobs(5, 1);
  var to:Vector.<Job> = jobs(5, 50);
  for (var pass:int = 0; pass < 3; pass++) {
    for (i = 0; i < 5; i++) to[i] = from[4 - i];
    var swap:Vector.<Job> = from;
    from = to;
    to = swap;
  }
  read = "";
  for (i = 0; i < 5; i++) read += from[i].id + "," + to[i].id + " ";
  trace("swapped", read);
  var sparse:Vector.<Job> = new Vector.<Job>(4);
  sparse[2] = new Job(7);
  read = "";
  for (i = 0; i < 4; i++) read += (sparse[i] == null ? "null" : String(sparse[i].id)) + " ";
  var pairs:int = 0;
  for (i = 1; i < 4; i++) pairs += (sparse[i - 1] == null ? 0 : 1) + (sparse[i] == null ? 0 : 10);
  trace("sparse", read, pairs);
  try {
    for (i = 0; i < 6; i++) sum += sparse[i] == null ? 1 : 2;
  } catch (e:RangeError) {
    report("past the end at " + i + " sum " + sum, e);
  }
}

shrunkByACall();
grownByACall();
ownPush();
fixedByACall();
replacedByACall();
storedToTheRegister();
aliased();
convertedValue();
changedWithoutACall();
numberIndices();
objectElements();

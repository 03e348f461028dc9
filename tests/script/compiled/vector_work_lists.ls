// Vectors of objects used as work lists: shifted from the front while the loop pushes onto them
// (the same vector, another one, or one that may be either), grown past their first storage, and
// emptied. Compiled code shifts a vector that is neither fixed nor empty in place and takes the
// element of a Vector.<C> as a C without a check where it is coerced to C or a base of it; an
// empty vector's shift gives undefined (null once coerced), a fixed vector's shift throws, and an
// element coerced to a subclass is checked (TypeError #1034 for one of another class).
class Job {
  public var name:String;
  public var children:Vector.<Job> = new Vector.<Job>();
  public function Job(name:String) { this.name = name; }
  public function toString():String { return name; }
}

class Urgent extends Job {
  public function Urgent(name:String) { super(name); }
  override public function toString():String { return name + "!"; }
}

function tree(name:String, depth:int):Job {
  var job:Job = depth % 2 == 0 ? new Job(name) : new Urgent(name);
  if (depth > 0) {
    for (var i:int = 0; i < 3; i++) job.children.push(tree(name + i, depth - 1));
  }
  return job;
}

// Breadth first over one queue: each shift is followed by pushes onto the same vector.
function breadthFirst(root:Job):String {
  var todo:Vector.<Job> = new Vector.<Job>();
  var out:String = "";
  var longest:int = 0;
  todo.push(root);
  while (todo.length > 0) {
    var job:Job = todo.shift();
    out += job + " ";
    for (var i:int = 0; i < job.children.length; i++) todo.push(job.children[i]);
    if (todo.length > longest) longest = todo.length;
  }
  return out + "(longest " + longest + ", left " + todo.length + ")";
}

// The children's vector is read while another vector grows, or the same one when the caller passes
// a job's own children as the collection: the loop then reads what it pushed, until it stops.
function collect(job:Job, into:Vector.<Job>):int {
  var added:int = 0;
  for (var i:int = 0; i < job.children.length; i++) {
    var child:Job = job.children[i];
    if (child.name.length < 4) {
      into.push(child);
      added++;
    }
    if (added > 20) break;
  }
  return added;
}

// Shifted elements coerced to a base class, to the untyped and to a subclass.
function shiftAsBase(v:Vector.<Urgent>):Job { var j:Job = v.shift(); return j; }
function shiftUntyped(v:Vector.<Job>):* { var x:* = v.shift(); return x; }
function shiftAsSub(v:Vector.<Job>):Urgent { var u:Urgent = Urgent(v.shift()); return u; }
function shiftImplicitSub(v:Vector.<Job>):Urgent { var u:Urgent = v.shift() as Urgent; return u; }
// A value that is the shift's on one path and another's on the other, joined before the coerce.
function shiftOrKeep(v:Vector.<Job>, keep:Job, shift:Boolean):Job {
  var j:Job = shift ? v.shift() : keep;
  return j;
}

// A shift inside a loop whose body throws half way: the vector keeps what it held.
function drainUntil(v:Vector.<Job>, stop:String):String {
  var out:String = "";
  try {
    while (v.length > 0) {
      var j:Job = v.shift();
      if (j.name == stop) throw new Error("stopped at " + j.name);
      out += j.name + " ";
    }
  } catch (e:Error) {
    out += "[" + e.message + "] ";
  }
  return out + "left " + v.length;
}

trace(breadthFirst(tree("r", 3)));

var root:Job = tree("c", 2);
var other:Vector.<Job> = new Vector.<Job>();
trace("collect other", collect(root, other), other.join(" "), root.children.length);
var first:Job = root.children[0];
trace("collect self", collect(first, first.children), first.children.length, first.children.join(" "));

var urgent:Vector.<Urgent> = new Vector.<Urgent>();
urgent.push(new Urgent("u1"));
urgent.push(null);
trace("as base", shiftAsBase(urgent), shiftAsBase(urgent), shiftAsBase(urgent), urgent.length);
var jobs:Vector.<Job> = new Vector.<Job>();
jobs.push(new Job("j1"));
trace("untyped", shiftUntyped(jobs), shiftUntyped(jobs), typeof shiftUntyped(jobs));
jobs.push(new Urgent("u2"));
jobs.push(new Job("j2"));
jobs.push(new Job("j3"));
trace("as sub", shiftAsSub(jobs), shiftImplicitSub(jobs));
try {
  trace(shiftAsSub(jobs));
} catch (e:TypeError) {
  trace("as sub refused", e.errorID, jobs.length);
}
trace("as sub empty", shiftAsSub(jobs), shiftImplicitSub(jobs));
jobs.push(new Job("j4"));
var kept:Job = new Job("kept");
trace("joined", shiftOrKeep(jobs, kept, false), shiftOrKeep(jobs, kept, true), shiftOrKeep(jobs, kept, true));

var sized:Vector.<Job> = new Vector.<Job>(3);
sized[1] = new Job("middle");
trace("sized", sized.shift(), sized.shift(), sized.shift(), sized.length);

var fixed:Vector.<Job> = new Vector.<Job>(2, true);
fixed[0] = new Job("f0");
try {
  var f:Job = fixed.shift();
  trace("fixed shifted", f);
} catch (e:RangeError) {
  trace("fixed refused", e.errorID, fixed.length, fixed[0]);
}

var line:Vector.<Job> = new Vector.<Job>();
for (var k:int = 0; k < 9; k++) line.push(new Job("l" + k));
trace(drainUntil(line, "l6"), line.join(" "));
trace(drainUntil(line, "none"), line.length);

// A long queue: shifted and refilled past its first storage many times over.
var queue:Vector.<Job> = new Vector.<Job>();
var count:int = 0;
var names:int = 0;
for (var round:int = 0; round < 50; round++) {
  for (var p:int = 0; p < round % 7 + 1; p++) queue.push(new Job("q" + names++));
  for (var q:int = 0; q < round % 5 && queue.length > 0; q++) {
    var done:Job = queue.shift();
    count += done.name.length;
  }
}
trace("queue", count, queue.length, queue[0], queue[queue.length - 1]);

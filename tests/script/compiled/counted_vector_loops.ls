// Loops that step an int counter up to a limit and read typed vectors at the counter plus a constant:
// compiled code tests once, at the back edge, that the remaining iterations' reads lie inside their
// vectors, and then runs them without a bounds test each. Each case is one the test must let through
// or stop: reads to the last entry, strides with an early break and a continue, a limit past the end
// (the error comes at the first read beyond it, with its index), a counter starting below 0, a null
// vector, two vectors of different lengths, a limit that is the length of a vector the loop does not
// read, a fixed-length vector, int, uint and object vectors, a store into the vector in the loop, a
// vector a callee or a getter pushes to and pops from inside the loop, and records whose loop reads
// past its step (the next record's first entries) under a limit that is not the length, from a start
// the stride does not divide, to the last entry or one past it, and with a callee that cuts the
// vector. The interpreter's output is the reference for both modes.

function report(label:String, e:Error):void { trace(label, "->", e.errorID, e.message); }

function numbers(count:int):Vector.<Number> {
  var v:Vector.<Number> = new Vector.<Number>();
  for (var i:int = 0; i < count; i++) v.push(i * 0.5 + 1);
  return v;
}

// Every entry, by the length and by a limit read once before the loop.
function sums(v:Vector.<Number>):void {
  var all:Number = 0;
  for (var i:int = 0; i < v.length; i++) all += v[i];
  var pairs:Number = 0;
  var last:int = v.length - 1;
  for (var j:int = 0; j < last; j++) pairs += v[j] * v[int(j + 1)];
  trace("sums", v.length, all, pairs);
}

// Five entries a record, the last record's fifth entry the vector's last: a scan that stops early.
function strided(v:Vector.<Number>, stopAt:Number):void {
  var seen:int = 0;
  var total:Number = 0;
  var end:int = v.length - 4;
  for (var at:int = 0; at < end; at += 5) {
    if (v[at] == 3.5) continue;
    total += v[at] + v[int(at + 4)];
    seen++;
    if (v[int(at + 1)] >= stopAt) break;
  }
  trace("strided", v.length, stopAt, seen, total);
}

// What a loop that may fail got to: its counter and its sum. The loops below catch nothing (a body
// with a handler keeps every bounds test); their callers catch the errors.
final class Progress {
  public var at:int = 0;
  public var total:Number = 0;
}

function attempt(label:String, loop:Function):void {
  var p:Progress = new Progress();
  try {
    loop(p);
    trace(label, "ran", p.at, p.total);
  } catch (e:Error) {
    report(label + " at " + p.at + " " + p.total, e);
  }
}

// A limit past the end: the iterations below the length run, the first read past it fails.
function pastTheEnd(v:Vector.<Number>, limit:int, p:Progress):void {
  for (var i:int = 0; i < limit; i++) {
    p.at = i;
    p.total += v[int(i + 2)] - v[i];
  }
}

// A counter starting below 0, and a vector that is null.
function belowZero(v:Vector.<Number>, p:Progress):void {
  for (var i:int = -2; i < v.length; i++) {
    p.at = i;
    p.total += v[i];
  }
}
function nullVector(v:Vector.<Number>, p:Progress):void {
  var n:int = 3;
  for (var i:int = 0; i < n; i++) {
    p.at = i;
    p.total += v[i];
  }
}

// Two vectors at one index: the shorter one ends the loop with its error.
function twoVectors(a:Vector.<Number>, b:Vector.<Number>, p:Progress):void {
  for (var i:int = 0; i < a.length; i++) {
    p.at = i;
    p.total += a[i] * b[i];
  }
}

// The length of a vector the loop does not read bounds the reads of another.
function otherLength(a:Vector.<Number>, b:Vector.<Number>, p:Progress):void {
  for (var i:int = 0; i < a.length; i++) {
    p.at = i;
    p.total += b[i];
  }
}

// Other kinds: a fixed-length Number vector, int, uint and object vectors.
function kinds(fixed:Vector.<Number>, p:Progress):void {
  var ints:Vector.<int> = new <int>[3, -4, 5, 7];
  var uints:Vector.<uint> = new <uint>[4000000000, 1, 2];
  var names:Vector.<String> = new <String>["a", "b", null, "d"];
  var intSum:int = 0;
  for (var i:int = 0; i < ints.length; i++) intSum += ints[i];
  var uintSum:Number = 0;
  for (var u:int = 0; u < uints.length; u++) uintSum += uints[u];
  var text:String = "";
  for (var n:int = 0; n < names.length; n++) text += names[n] + ",";
  var fixedSum:Number = 0;
  for (var g:int = 0; g < fixed.length; g++) fixedSum += fixed[g];
  trace("kinds", fixedSum, fixed.fixed, intSum, uintSum, text);
  var over:int = fixed.length + 2;
  for (var h:int = 0; h < over; h++) {
    p.at = h;
    p.total += fixed[h];
  }
}

function fixedNumbers():Vector.<Number> {
  var fixed:Vector.<Number> = new Vector.<Number>(4, true);
  for (var f:int = 0; f < 4; f++) fixed[f] = f * 1.25;
  return fixed;
}

// A store into the vector in the loop, below its length and at it (which appends).
function stores(v:Vector.<Number>):void {
  var n:int = v.length;
  for (var i:int = 0; i < n; i++) v[i] = v[i] * 2;
  for (var j:int = 0; j < v.length && j < 12; j++) {
    if (j == v.length - 1) v[v.length] = -1;
  }
  trace("stores", v.length, v[0], v[n - 1], v[v.length - 1]);
}

// A callee that pushes to and pops from the vector, and a getter that pops, inside the loop.
class Resizer {
  public var v:Vector.<Number>;
  public function Resizer(v:Vector.<Number>) { this.v = v; }
  public function grow():void { v.push(100); }
  public function cut():void { v.pop(); }
  public function get popped():Number { return v.pop(); }
}

function resizedInside(v:Vector.<Number>, p:Progress):void {
  var r:Resizer = new Resizer(v);
  var steps:int = 0;
  for (var i:int = 0; i < v.length; i++) {
    p.total += v[i];
    steps++;
    if (i == 1) r.grow();
    if (i == 2) { r.cut(); r.cut(); }
  }
  trace("resized", steps, p.total, v.length);
  var last:int = v.length;
  for (var j:int = 0; j < last; j++) {
    p.at = j;
    p.total += v[j] + (j == 0 ? r.popped : 0);
  }
}

// Five entries a record and the next record's first two: the limit counts the records, the vector
// holds two entries more (or fewer), and the loop may start inside the first record.
function nextRecords(v:Vector.<Number>, first:int, records:int, p:Progress):void {
  var end:int = records * 5;
  for (var at:int = first; at < end; at += 5) {
    p.at = at;
    p.total += v[int(at + 5)] - v[at] + v[int(at + 6)] * v[int(at + 2)];
  }
}

// The same records, a callee cutting the vector at a given record: the reads that pass its new end fail.
function nextRecordsCut(v:Vector.<Number>, records:int, cutAt:int, p:Progress):void {
  var r:Resizer = new Resizer(v);
  var end:int = records * 5;
  for (var at:int = 0; at < end; at += 5) {
    p.at = at;
    if (at == cutAt) r.cut();
    p.total += v[int(at + 5)] - v[at] + v[int(at + 6)] * v[int(at + 2)];
  }
}

sums(numbers(1));
sums(numbers(7));
sums(new Vector.<Number>());
strided(numbers(20), 100);
strided(numbers(20), 3);
strided(numbers(19), 100);
attempt("past the end 3", function(p:Progress):void { pastTheEnd(numbers(5), 3, p); });
attempt("past the end 4", function(p:Progress):void { pastTheEnd(numbers(5), 4, p); });
attempt("past the end 9", function(p:Progress):void { pastTheEnd(numbers(5), 9, p); });
attempt("below zero", function(p:Progress):void { belowZero(numbers(3), p); });
attempt("null", function(p:Progress):void { nullVector(null, p); });
attempt("two same", function(p:Progress):void { twoVectors(numbers(4), numbers(4), p); });
attempt("two shorter", function(p:Progress):void { twoVectors(numbers(5), numbers(3), p); });
attempt("other length", function(p:Progress):void { otherLength(numbers(3), numbers(4), p); });
attempt("other length longer", function(p:Progress):void { otherLength(numbers(6), numbers(4), p); });
attempt("other length null", function(p:Progress):void { otherLength(null, numbers(4), p); });
attempt("kinds", function(p:Progress):void { kinds(fixedNumbers(), p); });
stores(numbers(3));
attempt("resized", function(p:Progress):void { resizedInside(numbers(5), p); });
attempt("records to the last", function(p:Progress):void { nextRecords(numbers(17), 0, 3, p); });
attempt("records one short", function(p:Progress):void { nextRecords(numbers(16), 0, 3, p); });
attempt("records from 2 to the last", function(p:Progress):void { nextRecords(numbers(19), 2, 3, p); });
attempt("records from 2 one short", function(p:Progress):void { nextRecords(numbers(18), 2, 3, p); });
attempt("records cut", function(p:Progress):void { nextRecordsCut(numbers(17), 3, 10, p); });
attempt("records cut early", function(p:Progress):void { nextRecordsCut(numbers(12), 3, 5, p); });

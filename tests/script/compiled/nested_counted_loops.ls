// Short counted loops inside outer loops, as a separating-axis search writes them: an outer loop over
// records of one vector runs, for each, an inner loop that steps an int counter below an int limit
// and reads another vector at the counter. Compiled code runs such inner loops as copies that read
// without bounds tests and count their interrupt polls down. Each case is one that must come out as
// interpreted: inner loops ended early by a break, trip counts from one to past the poll's budget,
// many short loops that run the budget out in the middle of one, a limit the body changes, a vector a
// callee resizes inside the inner loop, a vector resized or replaced by the outer loop between its
// inner loops, a vector both loops read, and limits past the vectors' ends (the error at the first
// read beyond one). The interpreter's output is the reference for both modes.

function report(label:String, e:Error):void { trace(label, "->", e.errorID, e.message); }

function numbers(count:int, scale:Number):Vector.<Number> {
  var v:Vector.<Number> = new Vector.<Number>();
  for (var i:int = 0; i < count; i++) v.push(((i * 7) % 11 - 5) * scale);
  return v;
}

// For each of the first `records` records of `lines` (five entries: a normal, a projection), the
// smallest projection of the points of `points` (five entries a point) on it, stopping once it is
// below `stop`: the sum of the minima and how many points were read.
function search(lines:Vector.<Number>, points:Vector.<Number>, records:int, stop:Number):String {
  var end:int = records * 5;
  var last:int = points.length - 2;
  var total:Number = 0;
  var reads:int = 0;
  for (var at:int = 0; at < end; at += 5) {
    var nx:Number = lines[int(at + 2)];
    var ny:Number = lines[int(at + 3)];
    var projection:Number = lines[int(at + 4)];
    var min:Number = 1e100;
    for (var v:int = 0; v < last; v += 5) {
      var k:Number = nx * points[v] + ny * points[int(v + 1)];
      reads++;
      if (k < min) min = k;
      if (min - projection <= stop) break;
    }
    total += min - projection;
  }
  return total + " " + reads;
}

// Inner loops with stride one of a given trip count, many times over: sums of squares.
function repeated(rounds:int, trips:int):Number {
  var v:Vector.<Number> = numbers(trips, 0.5);
  var sum:Number = 0;
  for (var round:int = 0; round < rounds; round++) {
    for (var i:int = 0; i < trips; i++) sum += v[i] * v[i] + round;
  }
  return sum;
}

// A limit the body lowers: the loop ends where the new limit says.
function shrinkingLimit(v:Vector.<Number>):String {
  var n:int = v.length;
  var seen:int = 0;
  for (var i:int = 0; i < n; i++) {
    seen++;
    if (v[i] > 1) n = i;
  }
  return seen + " " + n;
}

final class Resizer {
  public var v:Vector.<Number>;
  public function Resizer(v:Vector.<Number>) { this.v = v; }
  public function cut():void { v.length = v.length - 3; }
}

// What a loop that may fail got to.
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

// A callee cuts the vector inside the inner loop: the reads past its new end fail.
function cutInside(v:Vector.<Number>, cutAt:int, p:Progress):void {
  var r:Resizer = new Resizer(v);
  var last:int = v.length;
  for (var round:int = 0; round < 3; round++) {
    for (var i:int = 0; i < last; i++) {
      p.at = round * 100 + i;
      if (round == 1 && i == cutAt) r.cut();
      p.total += v[i];
    }
  }
}

// The outer loop resizes the vector (or replaces it) between its inner loops, whose limit it keeps.
function resizedBetween(v:Vector.<Number>, grow:Boolean, p:Progress):void {
  var last:int = v.length;
  for (var round:int = 0; round < 4; round++) {
    for (var i:int = 0; i < last; i++) {
      p.at = round * 100 + i;
      p.total += v[i];
    }
    if (grow) v.push(round);
    else if (round < 2) v = numbers(last + round, 2);
    else v.length = v.length - 2;
  }
}

// An int limit past the vector's end, in the last of a few inner loops.
function pastTheEnd(v:Vector.<Number>, p:Progress):void {
  for (var round:int = 0; round < 3; round++) {
    var limit:int = v.length + round - 1;
    for (var i:int = 0; i < limit; i++) {
      p.at = round * 100 + i;
      p.total += v[i];
    }
  }
}

const lines:Vector.<Number> = numbers(40, 0.25);
trace("search", search(lines, numbers(35, 1), 8, -1e100));
trace("search early", search(lines, numbers(35, 1), 8, -2));
trace("search one point", search(numbers(10, 1), numbers(5, 1), 2, -1e100));
trace("search no points", search(numbers(10, 1), numbers(2, 1), 2, -1e100));
trace("search one vector", search(lines, lines, 7, -3));
try {
  trace("search past the end", search(lines, numbers(35, 1), 9, -2));
} catch (e:Error) {
  report("search past the end", e);
}
for each (var trips:int in [1, 7, 1023, 1024, 1025, 3000]) trace("repeated", trips, repeated(5, trips));
trace("repeated short", repeated(700, 3));
trace("shrinking limit", shrinkingLimit(numbers(20, 0.5)));
attempt("cut inside", function(p:Progress):void { cutInside(numbers(8, 1), 4, p); });
attempt("grown between", function(p:Progress):void { resizedBetween(numbers(6, 1), true, p); });
attempt("cut between", function(p:Progress):void { resizedBetween(numbers(6, 1), false, p); });
attempt("past the end", function(p:Progress):void { pastTheEnd(numbers(6, 1), p); });

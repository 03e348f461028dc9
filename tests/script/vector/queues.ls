// Vectors and arrays used as queues: elements taken off the front by shift (and by splice near
// the front) and put back by unshift, then every other edit on what remains, with
// the elements objects the queue alone holds while the collector runs.
class Job {
  public var id:int;
  public function Job(id:int) { this.id = id; }
  public function toString():String { return "j" + id; }
}

function ids(queue:*):String {
  var line:Array = [];
  for (var i:int = 0; i < queue.length; i++) line.push(queue[i] === null ? "null" : String(queue[i]));
  return line.join(" ");
}

function filled(count:int):Vector.<Job> {
  var queue:Vector.<Job> = new Vector.<Job>();
  for (var i:int = 0; i < count; i++) queue.push(new Job(i));
  return queue;
}

function filledArray(count:int):Array {
  var queue:Array = [];
  for (var i:int = 0; i < count; i++) queue.push(new Job(i));
  return queue;
}

// Each edit after three shifts of a queue of ten, for a vector and an array.
var edits:Array = [
  ["push", function (q:*):void { q.push(new Job(100), new Job(101)); }],
  ["unshift", function (q:*):void { q.unshift(new Job(200)); }],
  ["unshift past the gap", function (q:*):void { q.unshift(new Job(1), new Job(2), new Job(3), new Job(4)); }],
  ["splice near the front", function (q:*):void { q.splice(1, 1, new Job(300), new Job(301)); }],
  ["splice off the front", function (q:*):void { q.splice(0, 2); }],
  ["remove near the front", function (q:*):void { q.splice(2, 1); }],
  ["insert near the front", function (q:*):void { q.splice(1, 0, new Job(400)); }],
  ["shorter", function (q:*):void { q.length = 2; }],
  ["longer", function (q:*):void { q.length = 9; }],
  ["sort", function (q:*):void { q.sort(function (a:*, b:*):int { return b.id - a.id; }); }],
  ["reverse", function (q:*):void { q.reverse(); }],
  ["shift to empty, then push", function (q:*):void { while (q.length > 0) q.shift(); q.push(new Job(500)); }],
];
for each (var edit:Array in edits) {
  var queue:Vector.<Job> = filled(10);
  var array:Array = filledArray(10);
  var taken:Array = [];
  for (var s:int = 0; s < 3; s++) taken.push(String(queue.shift()) + "/" + String(array.shift()));
  edit[1](queue);
  edit[1](array);
  trace(edit[0] + ": " + taken.join(" ") + " | " + ids(queue) + " | " + ids(array));
  trace("  indexOf the last", queue.indexOf(queue.length > 0 ? queue[queue.length - 1] : null), "slice", ids(queue.slice(1, 3)),
        "concat", ids(queue.concat(filled(1))));
}

// A long queue of steady length: every shift answers the oldest job, and the jobs the collector
// could free are only those shifted out.
var line:Vector.<Job> = filled(300);
var lineArray:Array = filledArray(300);
var sum:int = 0;
var next:int = 300;
for (var round:int = 0; round < 20000; round++) {
  var first:Job = line.shift();
  var firstOfArray:Job = lineArray.shift();
  if (first.id != round || firstOfArray.id != round) trace("out of order at", round, first, firstOfArray);
  sum += first.id % 7;
  line.push(new Job(next));
  lineArray.push(new Job(next));
  next++;
  // Bursts of taking and putting back at the front.
  if (round % 1000 == 999) {
    var burst:Array = [];
    for (var b:int = 0; b < 50; b++) burst.push(line.shift());
    for (b = 49; b >= 0; b--) line.unshift(burst[b]);
  }
}
trace("long queue", line.length, lineArray.length, line[0], line[299], lineArray[0], lineArray[299], sum);
var total:int = 0;
for each (var job:Job in line) total += job.id;
trace("ids", total);

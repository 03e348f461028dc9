// The interpreter benchmark programs in JavaScript, the same work as programs.ls.

function fib(n) {
  return n < 2 ? n : fib(n - 1) + fib(n - 2);
}
function bench_fib() {
  return fib(20);
}

function bench_typedLoop() {
  var sum = 0;
  for (var i = 0; i < 100000; i++) {
    sum = (sum + i * i) & 0xFFFFFF;
  }
  return sum;
}

function Point(x, y) {
  this.x = x;
  this.y = y;
}
Point.prototype.lengthSquared = function() {
  return this.x * this.x + this.y * this.y;
};
function bench_properties() {
  var p = new Point(0, 0);
  var total = 0;
  for (var i = 0; i < 20000; i++) {
    p.x = i;
    p.y = p.x + 1;
    total += p.lengthSquared() - p.x * p.y;
  }
  return total;
}

function bench_strings() {
  var text = "";
  for (var i = 0; i < 2000; i++) {
    text += "item" + i + ";";
  }
  return text.length;
}

function difference(a, b) {
  return a - b;
}
function compareInts(a, b) {
  return difference(a, b);
}
// The values the sorts take, and the checksum of their order.
function sortInput() {
  var values = [];
  var x = 1;
  for (var i = 0; i < 3000; i++) {
    x = (x * 75 + 74) % 65537;
    values.push(x);
  }
  return values;
}
function weightedTotal(values) {
  var total = 0;
  for (var k = 0; k < 3000; k++) {
    total += values[k] * (k % 7);
  }
  return total;
}
function bench_sortComparator() {
  var values = sortInput();
  values.sort(compareInts);
  return weightedTotal(values);
}

function Cell(value) {
  this.value = value;
}
function bench_objectVectorRead() {
  var cells = [];
  for (var c = 0; c < 64; c++) cells.push(new Cell(c));
  var total = 0;
  for (var i = 0; i < 100000; i++) {
    total += cells[i & 63].value;
  }
  return total;
}

function Job() {}
Job.prototype.run = function(n) { return n; };
function AddJob() {}
AddJob.prototype = Object.create(Job.prototype);
AddJob.prototype.run = function(n) { return n + 1; };
function SubtractJob() {}
SubtractJob.prototype = Object.create(Job.prototype);
SubtractJob.prototype.run = function(n) { return n - 1; };
function DoubleJob() {}
DoubleJob.prototype = Object.create(Job.prototype);
DoubleJob.prototype.run = function(n) { return n + n; };
function HalfJob() {}
HalfJob.prototype = Object.create(Job.prototype);
HalfJob.prototype.run = function(n) { return n >> 1; };
function Runner(job) {
  this.job = job;
}
Runner.prototype.run = function(n) { return this.job.run(n) & 0xFFFF; };
function bench_overriddenCallsInTurn() {
  var runners = [new Runner(new AddJob()), new Runner(new SubtractJob()), new Runner(new DoubleJob()),
                 new Runner(new HalfJob())];
  var n = 1;
  for (var i = 0; i < 25000; i++) {
    n = runners[i & 3].run(n) + 3;
  }
  return n;
}

var STEP = 3;
var MASK = 0xFFFF;
function ConstantReader() {}
ConstantReader.prototype.sum = function(count) {
  var total = 0;
  for (var i = 0; i < count; i++) {
    total = (total + STEP) & MASK;
  }
  return total;
};
function bench_packageConstantRead() {
  return new ConstantReader().sum(50000);
}

function addStep(total, step) {
  return (total + step) & MASK;
}
function FunctionCaller() {}
FunctionCaller.prototype.sum = function(count) {
  var total = 0;
  for (var i = 0; i < count; i++) {
    total = addStep(total, i);
  }
  return total;
};
function bench_packageFunctionCall() {
  return new FunctionCaller().sum(50000);
}

function bench_mathSqrtCall() {
  var sum = 0;
  for (var i = 0; i < 100000; i++) {
    sum += Math.sqrt(i);
  }
  return Math.floor(sum);
}

function bench_scriptConstantRead() {
  var total = 0;
  for (var i = 0; i < 100000; i++) {
    total = (total + STEP) & MASK;
  }
  return total;
}

function bench_siblingFunctionCall() {
  var total = 0;
  for (var i = 0; i < 100000; i++) {
    total = addStep(total, i);
  }
  return total;
}

var generatorSeed = 1;
function nextGenerated() {
  generatorSeed = (generatorSeed * 16807) % 2147483647;
  return generatorSeed;
}
function bench_packageVariableStep() {
  generatorSeed = 1;
  var mixed = 0;
  for (var i = 0; i < 100000; i++) {
    mixed = mixed ^ (nextGenerated() & 0xFFFF);
  }
  return mixed;
}

function bench_differenceSort() {
  var values = sortInput();
  values.sort(function (a, b) { return a - b; });
  return weightedTotal(values);
}

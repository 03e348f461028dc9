// An int compared below a uint, as a branch, a value and a negated test: a negative int is below every
// uint, others compare as their numbers do (uints at and beyond 2^31 included); the same tests of
// Numbers beside them; and a loop up to a Vector's length from below zero, which reads only the
// entries at and above zero.
function below(i:int, u:uint):Boolean { return i < u; }
function branches(i:int, u:uint):String {
  if (i < u) return "below";
  return "not";
}
function notBelow(i:int, u:uint):Boolean { return !(i < u); }
function numberBranches(x:Number, y:Number):String {
  if (x < y) return "below";
  return "not";
}
function numberNotBelow(x:Number, y:Number):Boolean { return !(x < y); }

var cases:Array = [[0, 0], [0, 1], [1, 0], [-1, 0], [-1, 4294967295], [-2147483648, 0], [2147483647, 2147483648],
                   [2147483647, 2147483647], [5, 4294967295], [7, 7], [8, 7]];
for each (var c:Array in cases) {
  var i:int = c[0];
  var u:uint = c[1];
  trace(i, u, below(i, u), branches(i, u), notBelow(i, u), i < u, u > i);
}

for each (var pair:Array in [[0.25, 0.5], [0.5, 0.25], [-1, 0], [0, 0], [NaN, 1], [2, NaN]]) {
  trace(pair[0], pair[1], numberBranches(pair[0], pair[1]), numberNotBelow(pair[0], pair[1]));
}

var values:Vector.<int> = new <int>[10, 20, 30];
var sum:int = 0;
var steps:int = 0;
for (var k:int = -3; k < values.length; k++) {
  steps++;
  if (k >= 0) sum += values[k];
}
trace(steps, sum);
var walked:int = 0;
var n:int = -2;
while (!(n < values.length)) n = 0;
while (n < values.length) { walked += n; n++; }
trace(walked);

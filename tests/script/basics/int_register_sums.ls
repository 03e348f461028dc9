// Sums and differences of two registers typed int, at the ends of the 32-bit range and across
// zero: a result past the int range is the exact Number, one inside it an int; in a function's
// frame, in a loop, and kept in a Number register.
function sum(i:int, j:int):Number {
  return i + j;
}
function difference(i:int, j:int):Number {
  return i - j;
}
function keptSum(i:int, j:int):Number {
  var kept:Number = i + j;
  var twice:Number = i + j + (i - j);
  return kept + twice;
}

var cases:Array = [
  [2147483647, 2147483647], [-2147483648, -2147483648], [2147483647, -2147483648],
  [-2147483648, 2147483647], [0, -2147483648], [-1, -2147483648], [1, 2147483647],
  [2147483647, 1], [-2147483648, 1], [0, 0], [-7, 3], [5, -5]
];
for each (var pair:Array in cases) {
  var i:int = pair[0];
  var j:int = pair[1];
  var s:Number = sum(i, j);
  var d:Number = difference(i, j);
  trace(i, j, s, s is int, d, d is int, keptSum(i, j));
}

// A loop whose int counters are added and subtracted every step, past the int range at its end.
function spread(from:int, steps:int):Number {
  var total:Number = 0;
  for (var k:int = 0; k < steps; k++) {
    var high:int = from + k;
    total += high + high;
    total -= high - k;
  }
  return total;
}
trace(spread(2147483600, 40), spread(-2147483648, 40), spread(-5, 10));

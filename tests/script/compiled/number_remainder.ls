// The remainder of Numbers, which compiled code computes in integers when both hold integers of at
// most 2^53 in magnitude and fmod otherwise: the sign of the dividend (-0 for a zero remainder of a
// negative dividend or of -0), NaN for a zero divisor or an infinite dividend, the dividend for an
// infinite divisor, fractions, integers outside int range (a seeded generator's product, 2^53 and
// the integers past it). The table's results are Node's.
function show(value:Number):String {
  return value == 0 && 1 / value < 0 ? "-0" : String(value);
}

var pairs:Vector.<Number> = new <Number>[7, 3, -7, 3, 7, -3, -7, -3, -4, 2, 4, -2, -0, 5, 0, -5, -5, 5, 5, 0, 5, -0,
    0, 0, 2147483647, 2, -2147483648, -1, -2147483648, 2147483647, 2147483648, 7, -2147483649, 10, 7, 2147483648,
    5.5, 2, -5.5, 2, 7, 2.5, -7, -2.5, NaN, 2, 2, NaN, Infinity, 3, -Infinity, 3, 3, Infinity, -3, -Infinity,
    1e300, 7, 4503599627370497, 10, -1, 1, 0.5, -1, 36097320816649, 2147483647, 9007199254740992, 3,
    -9007199254740992, 7, 9007199254740994, 3, 1e15, -97, -6442450944, 2147483648, 4294967296, 4294967297,
    12345678901234, -4294967296, 9007199254740992, 9007199254740992, 36028797018963970, 1000000007];
for (var k:int = 0; k < pairs.length; k += 2) {
  var x:Number = pairs[k];
  var y:Number = pairs[k + 1];
  trace(show(x), "%", show(y), show(x % y), show(x % 7), show(-x % y));
}
// A counter kept in a Number, and an int expression typed Number.
var sum:Number = 0;
var zeros:int = 0;
for (var i:int = 0; i < 300; i++) {
  var r:Number = (i - 100) % 7;
  sum += r;
  if (r == 0 && 1 / r < 0) zeros++;
}
trace("loop", sum, zeros);

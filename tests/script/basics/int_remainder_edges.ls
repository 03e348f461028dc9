// The remainder of two ints held in untyped variables, as a dictionary's generator takes it: 32-bit
// operands, a dividend beyond the int range (a product), zero divisors (NaN), negative operands
// (the dividend's sign), -1 divisors and a zero remainder of a negative dividend (-0).
function show(value:*):String {
  return value === 0 && 1 / value < 0 ? "-0" : String(value);
}
var pairs:Array = [[7, 3], [-7, 3], [7, -3], [-7, -3], [6, 3], [-6, 3], [6, -3], [0, 3], [0, -3],
                   [5, 0], [-5, 0], [0, 0], [5, -1], [-5, -1], [0, -1], [-2147483648, -1], [2147483647, -1],
                   [-2147483648, 2147483647], [2147483647, -2147483648], [-2147483648, -2147483648],
                   [2147483647, 2147483647], [1, 2147483647], [-1, -2147483648],
                   [36097320816649, 2147483647], [-36097320816649, 2147483647], [36097320816649, -1],
                   [-36097320816649, -1], [4294967296, 2147483648], [-4294967296, 2147483648],
                   [2147483648, 2147483647], [2147483647, 2147483648], [-2147483649, 3]];
for each (var pair:Array in pairs) {
  var x:* = pair[0];
  var y:* = pair[1];
  trace(x, "%", y, show(x % y));
}
var seed:* = 42;
var sum:* = 0;
for (var i:int = 0; i < 1000; i++) {
  seed = (seed * 16807) % 2147483647;
  sum += seed % 12 - seed % 7;
}
trace("generator", seed, sum);

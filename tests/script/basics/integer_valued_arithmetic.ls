// Arithmetic of int values whose sums the verifier types as Number: sums and differences of ints,
// their products by small constants and quotients of them give the exact Number (an int where it
// fits one) at the ends of the 32-bit range; a product past 2^53 rounds as a double; zero times a
// negative is -0; and a value that meets another path's (a conditional's) is not taken for a small
// integer, as each function's checksum line shows.
function cell(i:int, j:int):Number {
  return 1 / ((((i + j) * (i + j + 1)) >> 1) + i + 1);
}
function chain(i:int, j:int, k:int):Number {
  return (i + j) + k - (j - i) + (i + j) * 3 - 5 - j;
}
function scaled(i:int, j:int):Number {
  return (i + j) * 100 + (i - j) * -100 + 7;
}
function quotient(i:int, j:int):Number {
  return (i + j) / (i - j);
}
function zeroTimesNegative(i:int):Number {
  return 1 / ((i - i) * -3);
}
function wide(i:int, j:int, k:int, l:int):Number {
  var p:Number = (i + j) * (k + l);
  return p + 1 - p;
}
function meeting(c:Boolean, i:int, j:int, big:Number):Number {
  return (c ? i + j : big) + big;
}

var edges:Array = [0, 1, -1, 2, 46340, -46341, 65536, 94906265, -94906266, 1073741824, 2147483646,
                   2147483647, -2147483647, -2147483648];
for each (var i:int in edges) {
  var line:Array = [];
  for each (var j:int in edges) {
    line.push(cell(i, j), chain(i, j, i), scaled(i, j), quotient(i, j));
  }
  trace(i, line.join(" "));
}
trace(zeroTimesNegative(0), zeroTimesNegative(-5), zeroTimesNegative(2147483647));
trace(wide(94906265, 0, 94906266, 0), wide(94906266, 0, 94906266, 0), wide(2147483647, 2147483647, 2147483647, 1),
      wide(-2147483648, -2147483648, -2147483648, -2147483648), wide(67108864, 0, 67108864, 0));
// (2^26 squared is 2^52, an int; twice it is 2^53, one past the int atoms.)
var big:Number = wide(67108864, 0, 67108864, 0) - 1 + 67108864 * 67108864;
trace(meeting(true, 1, 2, big), meeting(false, 1, 2, big), meeting(false, -1, 1, big) is int);

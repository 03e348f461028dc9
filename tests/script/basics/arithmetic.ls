// Numbers: int fast paths, doubles, overflow into doubles, -0, NaN and the integer operators.
var a:int = 7;
var b:int = 2;
trace(a + b, a - b, a * b, a / b, a % b);
trace(-7 % 2, 7 % -2, 5.5 % 2);
var big:int = 2147483647;
trace(big + 1, big * 2);
var i:int = big;
i++;
trace(i);
var u:uint = 0;
u--;
trace(u);
trace(1 / 0, -1 / 0, 0 / 0);
var zero:Number = 0;
trace(1 / -zero);
trace(-(0) === 0, 1 / -(0));
trace(0.1 + 0.2, 1e21, 123456789012, 1.5e-7);
trace(5 << 2, -16 >> 2, -16 >>> 28, 6 & 3, 6 | 3, 6 ^ 3, ~5);
trace("3" + 4, 3 + "4", "3" * "4", "10" - 3, true + 1, null + 1);
trace(undefined + 1, "a" + null, "a" + undefined);
var x:Number = 10;
x += 0.5;
x -= 20;
trace(x, -x);
var d:Number = 3.7;
var truncated:int = d;
var negative:int = -d;
var wrapped:uint = -1;
trace(truncated, negative, wrapped);
// An int constant added, subtracted or and-ed: ints (at the ends of the 32-bit range too), numbers
// (every literal beyond 32 bits is one, those at -2^53 and 2^53 - 1 included) and values of other
// types.
function withConstants(x:*):String {
  return [x + 1, x - 1, x + 300, x - 100000, x & 0xFFFFFF, x & -2, (x + 1) & 255].join(" ");
}
for each (var v:* in [0, -1, 2147483647, -2147483648, 9007199254740991, -9007199254740992, 1099511627781, 1.5, NaN,
                      "7", null, undefined, true]) {
  trace(withConstants(v));
}
// Int constants on the whole numbers at the top and the bottom of the range kept unboxed (2^53 - 1
// and -2^53), made by int arithmetic: a result that leaves the range is the nearest number.
var top:* = 4194304 * 2147483647 + 4194303;
var bottom:* = -top - 1;
trace(top, top + 1, top + 2, top + 300, top - 1, top - -1, top - 4194303, top & 255, top & -2);
trace(bottom, bottom - 1, bottom - 2, bottom - 300, bottom + 1, bottom + -1, bottom + 4194303, bottom & 255);
trace(top + 1 == bottom - 1, top + 1 == -(bottom - 1), top - 1 + 1 == top, bottom + 1 - 1 == bottom);
// An int product added or subtracted at once: exact while the product and the result stay whole
// numbers of the range kept unboxed; a product or a result past it is the nearest number, and
// operands of other types take the general rules.
function productAddedAndSubtracted(x:*, y:*, z:*):String {
  return (x + y * z) + " " + (x - y * z);
}
for each (var row:Array in [[1, 2, 3], [-7, -3, 4], [5, -2147483648, 2], [1, 94906265, 94906265],
                            [200000000, 94906265, 94906265], [-200000000, -94906265, 94906265],
                            [-200000000, 94906265, 94906265], [1, 3037000499, 3037000499], ["s", 2, 3], [1.5, 2, 3],
                            [null, 2, 3], [undefined, 2, 3], [true, 2, 3], [1, 1.5, 2], [1, "2", 3]]) {
  trace(productAddedAndSubtracted(row[0], row[1], row[2]));
}
// Int loops: a sum of squares (past 32 bits from 46341 on) and-ed into an int at each step, its
// counter read after each increment.
function squares(count:int):int {
  var sum:int = 0;
  for (var k:int = 0; k < count; k++) {
    sum = (sum + k * k) & 0xFFFFFF;
  }
  return sum;
}
trace(squares(0), squares(46341), squares(100000));

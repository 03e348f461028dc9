// Returns reached from several paths whose values have different types (an int on one, a Number or
// a Boolean on another): each path converts its own value to the declared result type, as the
// conversion of the joined value would. Covers int, uint, Number and Boolean results, NaN, -0,
// values beyond 32 bits, and returns inside a try block. Conditional expressions with a constant arm
// beside a Number arm, in either order and nested, join as Numbers.

function show(x:*):String { return (x === 0 && 1 / x < 0) ? "-0" : String(x); }

function intOf(n:int, x:Number):int { return n < 0 ? n : x; }
function uintOf(n:int, x:Number):uint { return n < 0 ? n : x; }
function numberOf(n:int, x:Number):Number { return n < 0 ? n : x; }
function booleanOf(n:int, x:Number):Boolean { return n < 0 ? n : x; }
function sumOrFlag(n:int, a:int, b:int):int { return n == 0 ? n > 0 : a + b; }
function inTry(n:int, x:Number):int {
  try {
    return n < 0 ? n : x * 2;
  } catch (e:Error) {
    return -1;
  }
  return 0;
}
function recursive(n:int):int { return n < 2 ? n : recursive(n - 1) + recursive(n - 2); }
function overflowing(n:int):int { return n < 0 ? 0 : n + 2147483647; }
function reciprocalOrZero(x:Number):Number {
  var r:Number = x < 1 ? 0 : 1 / x;
  return r;
}
function clamped(x:Number):Number { return x < 0 ? 0 : x > 1 ? 1 : x; }
function signOrSelf(x:Number):* { return x < 0 ? -1 : x; }
function selfOrMinusZero(x:Number):* { return x > 0 ? x : -0; }

var numbers:Array = [0, -0, 0.5, -0.5, 1.5, -2.5, NaN, Infinity, -Infinity, 2147483647, 2147483648, -2147483649,
                     4294967295, 4294967296, 1e20, -1e20];
for each (var x:Number in numbers) {
  trace(show(x), "|", show(intOf(1, x)), show(uintOf(1, x)), show(numberOf(1, x)), show(booleanOf(1, x)),
        show(inTry(1, x)));
}
for each (x in numbers) {
  trace("constant arms", show(x), "|", show(reciprocalOrZero(x)), show(clamped(x)), show(signOrSelf(x)),
        show(selfOrMinusZero(x)), show(reciprocalOrZero(x) * 3));
}
for each (var n:int in [-1, -2147483648]) {
  trace(n, "|", show(intOf(n, 0)), show(uintOf(n, 0)), show(numberOf(n, 0)), show(booleanOf(n, 0)), show(inTry(n, 0)));
}
trace("sumOrFlag", sumOrFlag(0, 1, 2), sumOrFlag(1, 2147483647, 1), sumOrFlag(1, -2147483648, -1));
trace("recursive", recursive(0), recursive(1), recursive(20));
trace("overflowing", overflowing(-1), overflowing(0), overflowing(1), overflowing(2147483647));

// Sums, differences and products of ints and uints that flow into int or uint conversions
// (returns, parameters, locals, bit operations, int() and uint()): each must equal the conversion of
// the Number result, i.e. the wrapped integer while the product is exact and the conversion of the
// rounded double beyond 2^53. Also -0 and NaN, which the integer forms cannot hold, and the 2^31 and
// 2^32 boundaries.

function addInt(a:int, b:int):int { return a + b; }
function subInt(a:int, b:int):int { return a - b; }
function mulInt(a:int, b:int):int { return a * b; }
function mulUint(a:int, b:int):uint { return a * b; }
function addToUint(a:int, b:int):uint { return a + b; }
function uintSum(a:uint, b:uint):int { return a + b; }
function uintDifference(a:uint, b:uint):uint { return a - b; }
function uintProduct(a:uint, b:uint):uint { return a * b; }
function mixedProduct(a:int, b:uint):int { return a * b; }
function productPlus(a:int, b:int, c:int):int { return a * b + c; }
function plusProduct(a:int, b:int, c:int):int { return (c - a * b) & 0x7FFFFFFF; }
function twoProducts(a:int, b:int, c:int, d:int):int { return a * b + c * d; }
function cube(a:int):int { return a * a * a; }
function shifted(a:int, b:int):uint { return (a * b) >>> 3; }
function incremented(a:int):int { var n:int = a; return int(n + 1) ^ int(n - 1); }
function asArgument(a:int, b:int):int { return addInt(a * b, a - b); }
function locals(a:int, b:int):String {
  var i:int = a * b;
  var u:uint = a * b;
  var n:Number = a * b;
  return i + " " + u + " " + n;
}
function branchy(n:int, a:int, b:int):int { return n < 0 ? n : a * b - n; }
function withNumber(x:Number, a:int):int { return x + a; }

function show(x:*):String { return (x === 0 && 1 / x < 0) ? "-0" : String(x); }
function negativeZero(a:int, b:int):String {
  var n:Number = a * b;
  return show(n) + " " + show(int(a * b)) + " " + show(uint(a * b)) + " " + show(a * b + 0) + " " + show(-a + 0);
}

var ints:Array = [0, 1, -1, 2, 7, 46341, -46341, 65536, 94906265, 94906267, -94906267, 134217728, 123456789,
                  -987654321, 2147483647, -2147483648];
var uints:Array = [0, 1, 65536, 2147483648, 3037000499, 4294967295];

for each (var a:int in ints) {
  var row:Array = [];
  for each (var b:int in ints) {
    row.push([addInt(a, b), subInt(a, b), mulInt(a, b), mulUint(a, b), addToUint(a, b), productPlus(a, b, a),
              plusProduct(a, b, b), shifted(a, b), asArgument(a, b), branchy(a, a, b), twoProducts(a, b, b, a)].join(" "));
  }
  trace(a, "|", row.join(" | "));
}
for each (var u:uint in uints) {
  var urow:Array = [];
  for each (var v:uint in uints) {
    urow.push([uintSum(u, v), uintDifference(u, v), uintProduct(u, v), mixedProduct(-3, v), mixedProduct(int(u), v)].join(" "));
  }
  trace(u, "|", urow.join(" | "));
}
for each (var c:int in [0, 1, -1, 1290, 1291, 208063, 208064, 2097151, 2097152, -2097153, 2147483647, -2147483648]) {
  trace("cube", c, cube(c), "inc", incremented(c), "locals", locals(c, c), locals(c, -c));
}
trace("zero product", negativeZero(0, -5), negativeZero(-5, 0), negativeZero(0, 0), locals(0, -5), mulInt(0, -5));
trace("NaN", withNumber(NaN, 3), withNumber(Infinity, 1), withNumber(-0, 0), withNumber(2147483647.5, 1), withNumber(1e300, 1));

// uint registers counted past 2^32 - 1 and below 0 (the increment is a Number, stored back as uint).
function uintUp(from:uint, to:uint):String {
  var sum:uint = 0;
  var steps:int = 0;
  for (var i:uint = from; i != to; i++) {
    sum += i;
    steps++;
  }
  return steps + " " + sum + " " + i;
}
function uintDown(from:uint, to:uint):String {
  var product:uint = 1;
  var steps:int = 0;
  for (var j:uint = from; j != to; j--) {
    product = product * 3 + j;
    steps++;
  }
  var k:uint = from;
  var before:Number = k++;
  var after:Number = k;
  return steps + " " + product + " " + j + " " + before + " " + after + " " + (k + 1) + " " + (k - 4294967295);
}
trace("uint up", uintUp(4294967290, 3), uintUp(0, 5), uintUp(2147483645, 2147483650));
trace("uint down", uintDown(3, 4294967294), uintDown(4294967295, 4294967290), uintDown(2147483650, 2147483645));

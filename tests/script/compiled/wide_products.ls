// Products of int and uint sums whose exact value may pass 2^53 or int64_t's range (such as
// (i + j) * (i + j + 1), an index formula of a triangular matrix), converted to int or uint by returns,
// shifts, int(), uint() and later sums: each must equal the conversion of the Number product, the
// wrapped integer while the product is exact and the conversion of the rounded double beyond. Also
// -0 products and products of products. The expected output is Node's for the same formulas.

function sumProduct(a:int, b:int, c:int, d:int):int { return (a + b) * (c + d); }
function triangle(i:int, j:int):int { return ((i + j) * (i + j + 1)) >> 1; }
function triangleEntry(i:int, j:int):Number { return 1 / ((((i + j) * (i + j + 1)) >> 1) + i + 1); }
function uintProduct(a:uint, b:uint, c:int):uint { return (a + b) * (a - c); }
function productThenSum(a:int, b:int):int { return (a + b) * (a - b) + (a + b); }
function productOfProducts(a:int, b:int):int { return (a + b) * (a + b) * (a - b); }
function asNumber(a:int, b:int):Number { return (a + b) * (a - b); }
function converted(a:int, b:int):String {
  return int((a + b) * (b - a)) + " " + uint((a - b) * (a + b)) + " " + (((a + b) * (a + b)) | 0) + " " +
         (((a - b) * (a - b)) >>> 0);
}
function show(x:Number):String { return (x === 0 && 1 / x < 0) ? "-0" : String(x); }

var values:Array = [0, 1, -1, 3, 46340, 46341, -46341, 65535, 65536, 3037000499, 94906265, 94906267, 134217728,
                    1073741824, 2147483647, -2147483648, -2147483647, 1518500249];
for each (var a:int in values) {
  var row:Array = [];
  for each (var b:int in values) {
    row.push([sumProduct(a, b, b, a), sumProduct(a, a, b, b), triangle(a, b), productThenSum(a, b),
              productOfProducts(a, b), show(asNumber(a, b)), converted(a, b)].join(" "));
  }
  trace(a, "|", row.join(" | "));
}
for each (var u:uint in [0, 1, 65536, 2147483648, 3037000499, 4294967295]) {
  trace("uint", u, uintProduct(u, u, 1), uintProduct(u, 1, -2147483648), uintProduct(u, 4294967295, 2147483647));
}
trace("zero", show(asNumber(-1, 1)), show(asNumber(0, 0)), sumProduct(-1, 0, 0, 0), show((-1 + 0) * (0 + 0)));
var sum:Number = 0;
for (var i:int = 0; i < 300; i++) {
  for (var j:int = 0; j < 300; j++) sum += triangleEntry(i * 7919, j * 104729);
}
trace("entries", sum);

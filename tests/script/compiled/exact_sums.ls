// Sums and differences of ints, of their sums and of their products, kept as Numbers: each equals
// the double arithmetic's result, -0 included, which a sum gives only of two -0 operands and a
// difference only of a -0 minus a +0 (a product of a negative int and zero is -0). Also sums that
// reach past the int range and local Numbers counted up and down from int sums.

function show(x:Number):String { return (x === 0 && 1 / x < 0) ? "-0" : String(x); }
function sum(a:int, b:int):Number { return a + b; }
function sumPlusOne(a:int, b:int):Number { return a + b + 1; }
function difference(a:int, b:int):Number { return a - b - b; }
function productsSum(a:int, b:int, c:int, d:int):Number { return a * b + c * d; }
function productMinus(a:int, b:int, c:int):Number { return a * b - c; }
function minusProduct(a:int, b:int, c:int):Number { return c - a * b; }
function productPlusSum(a:int, b:int, c:int):Number { return a * b + (c + c); }
function counted(a:int, b:int):String {
  var n:Number = a + b;
  n++;
  var up:Number = n;
  n--;
  n--;
  return show(up) + " " + show(n) + " " + show(1 / (n + a));
}

var ints:Array = [0, 1, -1, 7, -2147483648, 2147483647, 123456789];
for each (var a:int in ints) {
  var row:Array = [];
  for each (var b:int in ints) {
    row.push([show(sum(a, b)), show(sumPlusOne(a, b)), show(difference(a, b)), counted(a, b)].join(" "));
  }
  trace(a, "|", row.join(" | "));
}
trace("zero", show(productsSum(0, -5, 0, -5)), show(productsSum(0, -5, 0, 5)), show(productsSum(-5, 0, 3, 0)),
      show(productMinus(0, -5, 0)), show(productMinus(-5, 0, -0)), show(minusProduct(0, -5, 0)),
      show(productPlusSum(0, -5, 0)), show(1 / productsSum(0, -5, 0, -5)), show(1 / productMinus(0, -7, 0)));

// The remainder of whole numbers beyond the int range (a product such as a generator's seed times its
// multiplier), of negative ones and of fractions: the sign of the dividend, -0 kept, NaN for a zero
// divisor or an infinite dividend.
function show(value:Number):String {
  return value == 0 && 1 / value < 0 ? "-0" : String(value);
}
var seed:int = 2147483646;
var product:Number = seed * 16807;
var cases:Array = [
  [product, 2147483647], [-product, 2147483647], [product, -2147483647],
  [9007199254740991, 10], [9007199254740992, 10], [-9007199254740992, 7],
  [4294967296 * 3, 4294967296], [-4294967296 * 3, 4294967296], [-0, 5], [-10, 5], [10, -5],
  [7.5, 2], [-7.5, 2], [1e20, 3], [5, 0], [-5, 0], [Infinity, 3], [3, Infinity], [-3, -Infinity],
  [NaN, 3], [3, NaN], [2147483648, 2147483648], [-2147483649, 2]
];
for each (var pair:Array in cases) trace(pair[0], "%", pair[1], "=", show(pair[0] % pair[1]));

// The remainder of ints and uints, which compiled code computes in integers: the result is a
// Number, NaN for a zero divisor, with the sign of the dividend (a zero remainder of a negative
// dividend is -0), whether it is kept as a Number or converted to int or uint at once.
function show(value:Number):String {
  return value == 0 && 1 / value < 0 ? "-0" : String(value);
}

var pairs:Array = [[7, 3], [-7, 3], [7, -3], [-7, -3], [-4, 2], [4, -2], [0, 5], [5, 0], [0, 0], [-5, 0],
                   [-2147483648, -1], [-2147483648, 2147483647], [2147483647, -2147483648]];
for each (var pair:Array in pairs) {
  var x:int = pair[0];
  var y:int = pair[1];
  var asNumber:Number = x % y;
  var asInt:int = x % y;
  var asUint:uint = x % y;
  trace(x, "%", y, show(asNumber), asInt, asUint, show((x % y) * -1), (x % y) + 1);
}
var big:uint = 4000000000;
var small:uint = 7;
var negative:int = -9;
trace("uints", big % small, big % negative, negative % big, show(negative % big), small % 0);
var total:int = 0;
for (var i:int = -50; i < 50; i++) total += i % 7;
trace("loop", total);

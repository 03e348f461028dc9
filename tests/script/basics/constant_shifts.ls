// Shifts by a constant count: counts past 31 and negative ones taken modulo 32, whole numbers beyond
// the int range cut to their low 32 bits first, a sign bit shifted in and out, the result kept in an
// int or a Number variable; values that are no int (fractions, strings, null, an object's valueOf)
// converted as always, valueOf called once per shift.
function intShifts(x:int):String {
  var kept:int = x >> 1;
  var wide:Number = x << 31;
  return [x >> 0, x >> 1, x >> 31, x >> 32, x >> 33, x >> -1, x >> 100, x >> 300,
          x << 0, x << 1, x << 31, x << 32, x << -1, x << 300, kept, wide].join(" ");
}
function numberShifts(x:Number):String {
  return [x >> 1, x >> 33, x << 1, x << 31].join(" ");
}
function anyShifts(x:*):String {
  return [x >> 1, x << 2].join(" ");
}
for each (var value:int in [0, 1, -1, 5, -16, 2147483647, -2147483648, 65535]) {
  trace(value, ":", intShifts(value));
}
for each (var whole:Number in [4294967301, -4294967301, 4503599627370496, 9007199254740991, 2147483648,
                               2.5, -2.5, NaN, Infinity]) {
  trace(whole, ":", numberShifts(whole));
}
var calls:int = 0;
var counted:Object = { valueOf: function():Number { calls++; return 12; } };
for each (var other:* in ["12", "x", null, undefined, true, counted]) trace(other, ":", anyShifts(other));
trace("valueOf calls", calls);

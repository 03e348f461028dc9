// Number variables written from values already typed as Number (a sum, a product, a call's result, a
// choice of two, a slot) keep them exactly: -0, NaN, the infinities, whole numbers past the int range
// and the smallest fraction; values of other types are still converted as they are written (a string,
// null, undefined, a Boolean, an object's valueOf, called once per write).
function show(value:Number):String {
  return value == 0 && 1 / value < 0 ? "-0" : String(value);
}
function half(x:Number):Number {
  return x / 2;
}
class Holder {
  public var value:Number = 0;
}
function typedWrites(values:Array):void {
  var holder:Holder = new Holder();
  var total:Number = 0;
  for each (var x:Number in values) {
    var product:Number = x * 1;
    total += x;
    var chosen:Number = x > 0 ? x : -x;
    var halved:Number = half(x);
    holder.value = x;
    var read:Number = holder.value;
    trace(show(x), ":", show(product), show(total), show(chosen), show(halved), show(read));
  }
}
var calls:int = 0;
function untypedWrites(values:Array):void {
  for each (var other:* in values) {
    var converted:Number = other;
    trace(other, ":", show(converted));
  }
}
typedWrites([1.5, -0, 0, 2147483647, 4294967296, 1e300, 5e-324, -1e300, NaN, Infinity, -Infinity]);
untypedWrites(["12", " 0x10 ", "x", null, undefined, true, { valueOf: function():Number { calls++; return 12; } }]);
trace("valueOf calls", calls);

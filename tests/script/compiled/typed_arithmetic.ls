// Arithmetic on values kept as native ints, uints, Numbers and Booleans: overflow of int sums and
// products into Number, uint wrap-around, NaN in comparisons and branches, negative zero, division
// and remainder by zero, shifts by large counts, and conversions of large Numbers back to int.
// The interpreter's output is the reference for both modes.

function show(label:String, value:*):void {
  // Tells -0 from 0.
  var text:String = (value === 0 && 1 / value < 0) ? "-0" : String(value);
  trace(label, text);
}

function intOverflow():void {
  var big:int = 2147483647;
  var small:int = -2147483648;
  show("int max + 1:", big + 1);
  show("int min - 1:", small - 1);
  show("int max * 2:", big * 2);
  show("int max * int max:", big * big);
  var wrapped:int = big + 1;
  show("stored back as int:", wrapped);
  var up:int = big;
  up++;
  show("int max ++:", up);
  var down:int = small;
  down--;
  show("int min --:", down);
  var negated:int = -small;
  show("-(int min) as int:", negated);
  show("-(int min) as Number:", -small);
  var sum:int = 0;
  for (var i:int = 0; i < 100000; i++) sum = (sum + i * i) & 0xFFFFFF;
  show("masked loop:", sum);
  var product:int = 1;
  for (var j:int = 0; j < 40; j++) product = product * 3;
  show("int product wraps:", product);
}

function uintWrap():void {
  var top:uint = 4294967295;
  show("uint max + 1:", top + 1);
  var stored:uint = top + 1;
  show("stored back as uint:", stored);
  var zero:uint = 0;
  zero--;
  show("uint 0 --:", zero);
  var fromNegative:uint = -1;
  show("uint from -1:", fromNegative);
  show("uint max >>> 0:", top >>> 0);
  show("uint max >> 0:", top >> 0);
  show("uint compare:", top > 1);
  var mixed:int = -1;
  show("int -1 < uint max:", mixed < top);
  show("int -1 == uint max:", mixed == top);
}

function nanAndZero():void {
  var nan:Number = NaN;
  var one:Number = 1;
  show("NaN < 1:", nan < one);
  show("NaN >= 1:", nan >= one);
  show("NaN == NaN:", nan == nan);
  show("NaN != NaN:", nan != nan);
  var branches:String = "";
  if (nan < one) branches += "lt ";
  if (!(nan < one)) branches += "not-lt ";
  if (nan > one) branches += "gt ";
  if (!(nan >= one)) branches += "not-ge ";
  if (nan) branches += "truthy";
  else branches += "falsy";
  show("NaN branches:", branches);
  var loops:int = 0;
  for (var x:Number = 0; x < nan; x++) loops++;
  show("loop to NaN:", loops);
  var negativeZero:Number = -0;
  var positiveZero:Number = 0;
  show("-0 == 0:", negativeZero == positiveZero);
  show("-0 === 0:", negativeZero === positiveZero);
  show("-0:", negativeZero);
  show("0 * -1:", positiveZero * -1);
  var asInt:int = negativeZero;
  show("-0 as int:", asInt);
  show("-0 as Boolean:", Boolean(negativeZero));
  var minusFour:int = -4;
  var two:int = 2;
  show("-4 % 2:", minusFour % two);
  show("-5 % 2:", -5 % two);
  show("5.5 % 2:", 5.5 % two);
}

function divisionByZero():void {
  var zero:int = 0;
  var one:int = 1;
  var minusOne:int = -1;
  show("1 / 0:", one / zero);
  show("-1 / 0:", minusOne / zero);
  show("0 / 0:", zero / zero);
  show("1 % 0:", one % zero);
  var asInt:int = one / zero;
  show("1 / 0 as int:", asInt);
  var asUint:uint = minusOne / zero;
  show("-1 / 0 as uint:", asUint);
  show("1 / -0:", one / -0);
  var seven:int = 7;
  show("7 / 2:", seven / two());
  var truncated:int = seven / two();
  show("7 / 2 as int:", truncated);
}
function two():int { return 2; }

function shiftsAndConversions():void {
  var one:int = 1;
  var count:int = 33;
  show("1 << 33:", one << count);
  show("1 << 31:", one << 31);
  show("-1 >>> 28:", -1 >>> 28);
  show("-16 >> 2:", -16 >> 2);
  show("~0:", ~0);
  var huge:Number = 1e20;
  var fromHuge:int = huge;
  show("1e20 as int:", fromHuge);
  var big:Number = 4294967296 + 5;
  var fromBig:int = big;
  show("2^32 + 5 as int:", fromBig);
  var negative:Number = -2147483649;
  var fromNegative:int = negative;
  show("-2^31 - 1 as int:", fromNegative);
  var fraction:Number = -7.9;
  var fromFraction:int = fraction;
  show("-7.9 as int:", fromFraction);
  var infinite:Number = Infinity;
  var fromInfinite:int = infinite;
  show("Infinity as int:", fromInfinite);
  var fromNaN:uint = NaN;
  show("NaN as uint:", fromNaN);
  var flag:Boolean = 2;
  show("2 as Boolean:", flag);
  var flagSum:Number = 0;
  flagSum += flag ? 1 : 0;
  show("Boolean in sum:", flagSum);
  var text:String = "5";
  var fromText:int = int(text) + 1;
  show("string to int:", fromText);
}

intOverflow();
uintWrap();
nanAndZero();
divisionByZero();
shiftsAndConversions();

// Comparisons and branches, NaN never ordered, == with conversions, === without.
var nan:Number = NaN;
trace(1 < 2, 2 < 1, 1 <= 1, 2 >= 3, nan < 1, nan >= 1, !(nan < 1));
trace("a" < "b", "b" < "a", "10" < "9", 10 < 9, "10" < 9);
trace(1 == "1", 1 === "1", null == undefined, null === undefined, NaN == NaN);
trace(0 == false, "" == false, "0" == false, null == 0);
var s:String = "x";
if (nan < 1) trace("wrong"); else trace("nan not less");
if (!(nan >= 1)) trace("nan not greater or equal");
var n:int = 0;
while (n < 5) n++;
trace(n);
do { n--; } while (n > 2);
trace(n);
for (var k:int = 10; k > 0; k -= 3) s += k;
trace(s);
trace(typeof 1, typeof 1.5, typeof "s", typeof true, typeof undefined, typeof null, typeof {}, typeof trace);
var yes:Boolean = true;
trace(1 && 2, 0 && 2, 0 || "b", null || 0, yes ? "yes" : "no");

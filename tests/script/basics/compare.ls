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
// Every relation against int constants (a byte, a short and a pool int), taken and not, for ints
// below, at and above each, for the whole numbers at the ends of the range kept unboxed (-2^53 and
// 2^53 - 1, made by int arithmetic) and for values that are not ints (the literals at the same ends
// are numbers).
function against(x:*):String {
  var s:String = "";
  if (x < 5) s += "a"; if (!(x < 5)) s += "b"; if (x <= 5) s += "c"; if (!(x <= 5)) s += "d";
  if (x > 5) s += "e"; if (!(x > 5)) s += "f"; if (x >= 5) s += "g"; if (!(x >= 5)) s += "h";
  s += " ";
  if (x < -300) s += "a"; if (!(x < -300)) s += "b"; if (x <= -300) s += "c"; if (!(x <= -300)) s += "d";
  if (x > -300) s += "e"; if (!(x > -300)) s += "f"; if (x >= -300) s += "g"; if (!(x >= -300)) s += "h";
  s += " ";
  if (x < 100000) s += "a"; if (!(x < 100000)) s += "b"; if (x <= 100000) s += "c"; if (!(x <= 100000)) s += "d";
  if (x > 100000) s += "e"; if (!(x > 100000)) s += "f"; if (x >= 100000) s += "g"; if (!(x >= 100000)) s += "h";
  return s;
}
var top:* = 4194304 * 2147483647 + 4194303;
var bottom:* = -top - 1;
for each (var v:* in [top, bottom, 4, 5, 6, -301, -300, -299, 99999, 100000, 100001, 4.5, -300.5, NaN, "5", "-300",
                      undefined, null, true, -9007199254740992, 9007199254740991]) {
  trace(v, against(v));
}
var count:int = 0;
for (var m:int = -3; m <= 2; m++) count++;
for (var j:int = 400; j >= 300; j -= 25) count++;
trace(count);
// Int loops whose step reads the counter back and compares it with a constant of each width (the
// last past the top of the 32-bit range, where the increment wraps).
function stepped():String {
  var a:int = 0;
  var n:int = 0;
  for (a = 0; a < 5; a++) n++;
  for (a = -300; a <= 300; a++) n++;
  for (a = 0; a < 100000; a++) n++;
  for (a = 10; !(a > 20); a++) n++;
  var text:String = n + " " + a;
  for (a = 2147483640; a > 0; a++) n++;
  return text + " " + n + " " + a;
}
trace(stepped());

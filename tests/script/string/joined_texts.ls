// Chains of + over strings, ints, uints, Numbers and Booleans join in one step: every kind's text,
// null Strings, 16-bit text, empty parts, long chains, chains across branches and appends in loops.
function joinAll(s:String, i:int, u:uint, n:Number, b:Boolean):String {
  return s + i + u + n + b + ";" + (i + u) + s;
}
trace(joinAll("x", -2147483648, 4294967295, 0.5, true));
trace(joinAll(null, 0, 0, -0, false));
trace(joinAll("", 7, 8, NaN, true), joinAll("\u0416", -1, 1, 1e21, false), joinAll("a", 1, 2, -Infinity, true));
trace(joinAll("b", 3, 4, 1.25e-7, false), joinAll("c", 5, 6, 123456789012345680000, true));

// Numbers first, and a number added to a number before the text.
var i:int = 6;
var n:Number = 2.5;
trace(i + "" + i, i + i + "|", n + n + "|" + n + n, "" + n * 2);

// A long chain (more parts than one step joins) and the chain's parts in order.
var long:String = "a" + 1 + "b" + 2 + "c" + 3 + "d" + 4 + "e" + 5 + "f" + 6 + "g" + 7 + "h" + 8 + "i" + 9 + "j";
trace(long, long.length);

// A choice in the middle of a chain, a call in it, and a String-typed variable that is null.
function pick(c:Boolean):String { return c ? "yes" : "no"; }
var none:String = null;
for (var k:int = 0; k < 2; k++) {
  trace("[" + (k == 0 ? "zero" : "one") + ":" + pick(k == 1) + "]" + none + k);
}

// Appends in a loop grow one buffer; earlier values stay as they were.
var text:String = "";
var saved:Array = [];
for (var j:int = 0; j < 300; j++) {
  text += "item" + j + ";";
  if (j % 100 == 0) saved.push(text);
}
trace(text.length, text.substring(0, 21), text.substr(-9), saved[0], saved[1].length, saved[2].length);
// A second chain from an earlier value does not change the later one.
var fork:String = saved[0] + "fork";
trace(fork, saved[1].substring(0, 12), text.charCodeAt(text.length - 1));
// 16-bit text appended to 8-bit text in a loop, and the other way round.
var mixed:String = "ab";
for (var m:int = 0; m < 3; m++) mixed += "\u0416" + m;
for (m = 0; m < 3; m++) mixed = mixed + m + "c";
trace(mixed, mixed.length, mixed.charCodeAt(2));

// A register appended to in a loop: readings of it for other uses (a copy, a call, its length, a
// part of it, itself as a part) keep what they read while the register keeps growing.
function keepEach(kept:Array, value:String):void { kept.push(value); }
function appendsToRegisters():void {
  var t:String = "";
  var kept:Array = [];
  for (var a:int = 0; a < 40; a++) {
    t += "<" + a + ">";
    if (a % 13 == 0) keepEach(kept, t);
  }
  var copy:String = t;
  t += "x";
  t = t + "y" + 1;
  var head:String = t.substring(0, 6);
  t += "z";
  head += "!";
  trace(kept[0], kept[1].length, kept[3].length, copy.length, t.length, t.substr(-5), head);
  while (t.length < 200) t += "-" + t.length;
  trace(t.length, t.substr(-8));
  t = t + t;
  t += "\u0416";
  t += "end" + 2.5;
  trace(t.length, t.charCodeAt(t.length - 7), t.substr(-4), copy.length);
}
appendsToRegisters();
function built(n:int):String {
  var s:String = "s";
  for (var b:int = 0; b < n; b++) {
    if (s.length > 4) s += ",";
    s += b;
  }
  return s;
}
function appendsAfterReturn():void {
  var r:String = built(12);
  var before:String = r;
  r += "after";
  var again:String = built(3);
  again += "!";
  trace(before, r, again, built(3));
}
appendsAfterReturn();

// Appends of every kind of part onto a register's own string, across its buffer's growth: negative
// and the largest integers, whole Numbers up to and past the exact ones, fractions, Booleans, null
// and 16-bit text; after 16-bit text the string is 16-bit and appends go on.
function appendEveryKind():String {
  var t:String = "";
  var none:String = null;
  var u:uint = 4294967295;
  var n:Number = -0;
  var q:int;
  for (q = -2; q < 2; q++) {
    t += q + "," + u + ";";
    u -= 1;
    t += n + "|" + (n + 0.5) + "|" + (q < 0) + none;
    n = n * 10 - 9007199254740991;
  }
  t += "\u0416" + q;
  for (q = 0; q < 2; q++) t += q + "." + n;
  return t;
}
trace(appendEveryKind());

// Numbers either side of the last exact integer: the digits are written in place only below it.
function appendAroundTheExactIntegers():String {
  var t:String = "";
  var big:Number = 9007199254740992;
  var q:int;
  for (q = 0; q < 2; q++) t += (big - 1) + "," + big + "," + (-big) + "," + (1 - big) + ";";
  return t;
}
trace(appendAroundTheExactIntegers());

// indexOf and split find what they look for in 8-bit and 16-bit texts alike: a first unit that
// repeats before the whole match, matches at the very start and end, a match cut off by the end, a
// 16-bit pattern in 8-bit text and the other way round, zero units, starts before and past the text,
// and separators of one and of several units.
var cases:Array = [
  ["aaaab", "aab", 0], ["aaaab", "aab", 3], ["abcabc", "abc", 1], ["abcabc", "c", 3], ["abcab", "abc", 1],
  ["x", "x", 0], ["xy", "y", 0], ["xyz", "xyzw", 0], ["abc", "\u20ac", 0], ["a\u20acb\u20ac", "\u20ac", 2],
  ["a\u20acbc", "bc", 0], ["a\u0000b\u0000c", "\u0000c", 0], ["caf\u00e9 caf\u00e9", "\u00e9", 4],
  ["hello", "l", -3], ["hello", "o", 9], ["hello", "", 2], ["mississippi", "issip", 0], ["mississippi", "ss", 3]
];
for (var i:int = 0; i < cases.length; i++) {
  var text:String = cases[i][0];
  trace(i, text.indexOf(cases[i][1], cases[i][2]), text.split(cases[i][1]).length, escape(text.split(cases[i][1]).join("|")));
}
var long:String = "";
for (var n:int = 0; n < 40; n++) long += (n % 7 == 6) ? ",;" : String.fromCharCode(97 + n % 26);
trace(long.split(",").join("/"), long.split(",;").length, long.split(";").length, long.indexOf(",;", 20));

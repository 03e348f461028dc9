// String: positions, the literal replace, splitting by text, the prototype functions on foreign
// receivers and the class's conversions.
function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "threw", e.errorID, e.message);
  }
}
function pieces(a:Array):String {
  var s:String = "";
  for (var i:int = 0; i < a.length; i++) s += (i > 0 ? "|" : "") + a[i];
  return s;
}

trace("indexOf", "abc".indexOf("", 10), "abc".indexOf("", -5), "abc".indexOf(null), "a null".indexOf(null));
trace("lastIndexOf", "abc".lastIndexOf("a", -1), "abc".lastIndexOf("a", -0.5), "abca".lastIndexOf("a", NaN));
trace("charAt", "[" + "abc".charAt(3) + "]", "abc".charCodeAt(-1), "abc".charAt(-0.5), "\u263a".charCodeAt(0));
trace("substring", "hello".substring(4, 1), "hello".slice(-3), "[" + "hello".slice(3, 1) + "]");
trace("substr", "hello".substr(1, -3), "hello".substr(-3, 2), "[" + "hello".substr(4, -1) + "]", "hello".substr(-2));
trace("fromCharCode", String.fromCharCode(65, 0x10041), String.fromCharCode(0x263A).charCodeAt(0),
      String.fromCharCode("72", 105.9), "[" + String.fromCharCode() + "]");
trace("replace", "a.b.c".replace(".", "$&!"), "abc".replace("b", "$1$$"), "abcb".replace("b", "B"));
trace("replace function", "abc".replace("b", function(m:String, i:int, s:String):String { return "<" + m + i + s + ">"; }));
trace("replace number", "a1a1".replace(1, 2), "null".replace(null, "x"), "undefined!".replace(undefined, "u"));
var parts:Array = "a,b,".split(",");
trace("split trailing", parts.length, "[" + parts[2] + "]");
parts = "".split(",");
trace("split empty", parts.length, "[" + parts[0] + "]");
parts = "abc".split("", 2);
trace("split units", parts.length, parts[0], parts[1]);
trace("split limit 0", "a,b".split(",", 0).length, "split huge limit", "a,b".split(",", 2147483648).length,
      "split no limit", "a,b".split(",", null).length, "split limit -1", "a,b".split(",", -1).length);
trace("split undefined", "xundefinedy".split(undefined).length, "split by number", pieces("1021".split(2)));
trace("match", pieces("a1b22".match("\\d+")), "a1b22".match("\\d+").index, "a1b22".match("\\d+").input, "abc".match("x"));
var groups:Array = "key=value".match("(\\w+)=(\\w+)?");
trace("match groups", groups.length, groups[1], groups[2]);
trace("search", "abc".search("c"), "abc".search("x"), "a.c".search("."), "(".search(")"));
trace("case", "Hello".toUpperCase(), "Hello".toLowerCase(), "ABC".toLocaleLowerCase(), "abc".toLocaleUpperCase());
trace("localeCompare", "b".localeCompare("a"), "a".localeCompare("ab"), "abc".localeCompare("abc"),
      "".localeCompare(""), "a".localeCompare(1));
trace("concat", "a".concat(1, null, undefined, true), "a".concat());

attempt("String.prototype.toString on its prototype", function():* { return "[" + String.prototype.toString.call(String.prototype) + "]"; });
attempt("String.prototype.valueOf on its prototype", function():* { return "[" + String.prototype.valueOf.call(String.prototype) + "]"; });
attempt("String.prototype.charAt on 123", function():* { return String.prototype.charAt.call(123, 1); });
attempt("String.prototype.split on 1.5", function():* { return pieces(String.prototype.split.call(1.5, ".")); });
attempt("lower-case pair", function():* { return String.prototype.toLowerCase === String.prototype.toLocaleLowerCase; });
attempt("upper-case pair", function():* { return String.prototype.toUpperCase === String.prototype.toLocaleUpperCase; });
attempt("String.fromCharCode", function():* { return String.fromCharCode(104, 105); });

trace("String()", "[" + String() + "]", String(null), String(undefined), String(1.5), new String("x"), typeof new String("x"));
trace("lengths", String.length, "abc".length, "\u263a".length);
attempt("replace function that throws", function():* {
  return "abc".replace("b", function():String { throw new RangeError("from the replacer"); });
});
trace("invalid pattern", "a(b".match("("), "a(b".search("("), "a(b".replace("(", "["), pieces("a(b".split("(")));
var digits:RegExp = new RegExp("\\d+", "g");
trace("regexp match", pieces("a1b22c333".match(digits)), "a1b22".match(new RegExp("(\\d)(\\d)?")).index);
trace("regexp replace", "aXbx".replace(new RegExp("x", "gi"), "-"), "a1b2".replace(new RegExp("\\d", "g"), "[$&]"),
      "a1b2".replace(new RegExp("(\\d)", "g"), function(m:String, g:String, i:int, s:String):String { return "<" + g + i + ">"; }));
trace("regexp search", "abc".search(new RegExp("c")), "abc".search(new RegExp("x")));
trace("regexp split", pieces("a1b22c".split(new RegExp("\\d+"))), "a1b2c".split(new RegExp("(\\d)"), 3).length,
      pieces("abc".split(new RegExp(""))), "a,b".split(new RegExp(","), 0).length);

// String methods where the script language has rules of its own: substr with a negative count, the
// split limits, splitting the empty string, replace with a text pattern, and fromCharCode.
function pieces(a:Array):String { return a.length + ":[" + a.join("|") + "]"; }

var five:String = "hello";
trace(five.substr(1, -3), five.substr(-4, -2), five.substr(2, -99), five.substr(1, NaN), five.substr(Infinity),
      five.substr(-Infinity, 2), five.substr(1, Infinity));
trace(five.slice(3, 1) == "", five.slice(-3), five.substring(4, 1), five.substring(NaN, -Infinity), five.charAt(5) == "",
      five.charCodeAt(-1), five.charAt(-0.5), five.charCodeAt(4.9), five.indexOf("", 10), five.indexOf("", -5),
      five.lastIndexOf("l", -1), five.lastIndexOf("h", -0.5), five.lastIndexOf("l", NaN));
trace(five.indexOf(), "undefined".indexOf(), five.indexOf(null), "null".indexOf(null), five.lastIndexOf(undefined));

// split: limit 0 answers at once, undefined and null mean no limit, large limits count as signed.
trace(pieces("a,b,".split(",")), pieces("".split(",")), pieces("".split("")), pieces("".split(new RegExp("x"))),
      pieces("abc".split("", 2)), pieces("a,b".split(",", 0)));
trace(pieces("a,b,c".split(",", undefined)), pieces("a,b,c".split(",", null)), pieces("a,b,c".split(",", 2147483648)),
      pieces("a,b,c".split(",", 4294967295)), pieces("a,b,c".split(",", -1)), pieces("a,b,c".split(",", 1.9)));
trace(pieces("aundefinedb".split()), pieces("aundefinedb".split(undefined)), pieces("anullb".split(null)),
      pieces("a1b1c".split(1)), pieces("abc".split("abc")), pieces(",".split(",")));
var counter:Object = {toString: function():String { return "-"; }};
trace(pieces("x-y".split(counter)));

// replace with a text pattern: the first occurrence, the replacement taken literally.
trace("a.b.c".replace(".", "$&!"), "aaa".replace("a", "$1"), "abc".replace("", "-"), "abc".replace("x", "y"),
      "abc".replace(undefined, "y"), "xundefined".replace(undefined, "!"), "a1".replace(1, 2), "abc".replace("b", null));
var args:Array = [];
trace("abcb".replace("b", function(...rest):String { args = rest; return "[" + rest.length + "]"; }), args.join(","),
      "abc".replace("b", function():* { return 42; }), "abc".replace("b", function():* { return undefined; }));

// fromCharCode keeps the low 16 bits of each ToUint32 value.
var chars:String = String.fromCharCode(65, 0x10041, -1, 65.9, "66", 0x263A);
trace(chars.length, chars.charCodeAt(0), chars.charCodeAt(1), chars.charCodeAt(2), chars.charCodeAt(3),
      chars.charCodeAt(4), chars.charCodeAt(5), String.fromCharCode() == "", String.fromCharCode.length);

// Case mapping works per code unit; the locale forms are the same functions.
trace("\u00e9\u00df\u0130i".toUpperCase().length, "\u00c9A".toLowerCase(), "abc".toLocaleUpperCase(), "ABC".toLocaleLowerCase(),
      String.prototype.toUpperCase === String.prototype.toLocaleUpperCase);
trace("a".localeCompare("b") < 0, "b".localeCompare("a") > 0, "a".localeCompare("a"), "a".concat(), "a".concat(1, null, [2, 3]));

// The prototype functions convert their receiver; toString and valueOf insist on a string.
trace(String.prototype.indexOf.call(12345, 3), String.prototype.charAt.call(true, 1), String.prototype.slice.call(1.5, 1),
      "[" + String.prototype.toString() + "]", "[" + String.prototype.valueOf() + "]");
for each (var name:String in ["toString", "valueOf"]) {
  try {
    String.prototype[name].call(1);
  } catch (e:TypeError) {
    trace(e);
  }
}
var listed:int = 0;
for (var key:String in String.prototype) listed++;
trace("enumerable:", listed, String.length);

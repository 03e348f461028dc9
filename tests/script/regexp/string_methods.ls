// The String methods with RegExp patterns: match, replace (text and function), search, split;
// and the numbered error messages, which Error.throwError builds with a global replace.

// match: not global is exec; global collects every match's text (never null) and leaves lastIndex
// after the last attempt, one further when that is where it began.
var first:Array = "a1b22c333".match(new RegExp("(\\d)(\\d)?"));
trace(first, first.index, first.length);
var all:RegExp = new RegExp("\\d+", "g");
trace("a1b22c333".match(all), all.lastIndex);
var none:RegExp = new RegExp("z", "g");
var noMatches:Array = "abc".match(none);
trace(noMatches.length, noMatches == null, none.lastIndex);
var emptyMatches:RegExp = new RegExp("x*", "g");
trace("ab".match(emptyMatches).length, emptyMatches.lastIndex);
trace("abc".match(new RegExp("q")));

// replace with a text: $ forms.
var groups:RegExp = new RegExp("(a)(b)(c)(d)(e)");
trace("xabcdey".replace(groups, "[$1$5|$$|$&|$`|$'|$0|$6|$12|$01|$]"));
var pair:RegExp = new RegExp("(\\w)(\\w)", "g");
trace("abcd".replace(pair, "$2$1"), "abcd".replace(new RegExp("(\\w)(\\w)"), "$2$1"));
trace("a.b.c".replace(new RegExp("\\.", "g"), "$"), "abc".replace(new RegExp("b"), "$$$"));
trace("a-b".replace(new RegExp("(x)?-"), "[$1]"));

// Global replace after an empty match copies one whole character; the empty match at the end is
// replaced too.
trace("abc".replace(new RegExp("x*", "g"), "-"), "xax".replace(new RegExp("a*", "g"), "-"));
trace("\u00e9\ud83d\ude00".replace(new RegExp("", "g"), "|"));
trace("".replace(new RegExp("", "g"), "E"), "".replace(new RegExp("x"), "E"));

// replace with a function: (matched text, groups ("" when unset), index, subject), no receiver;
// the final empty match is not offered; the answer's text is used.
var calls:Array = [];
var result:String = "a1b2".replace(new RegExp("([a-z])(\\d)(x)?", "g"), function(...args):String {
  calls.push(args.length + ":" + args.join("|"));
  return args[2] + args[1];
});
trace(result, calls.join(" / "));
var offered:Array = [];
trace("ab".replace(new RegExp("x*", "g"), function(m:String, index:int, s:String):String {
  offered.push(index);
  return "<" + m + ">";
}), offered);
trace("aXb".replace(new RegExp("x", "i"), function():* { return 12; }),
      "aXb".replace(new RegExp("x", "i"), function():* { return null; }));
trace("\u00e9t\u00e9".replace(new RegExp("t"), function(m:String, index:int, s:String):String { return "@" + index; }));
var empty:int = 0;
trace("[" + "".replace(new RegExp("", "g"), function():String { ++empty; return "E"; }) + "]", empty);

// lastIndex plays no part in replace and search.
var sticky:RegExp = new RegExp("o", "g");
sticky.lastIndex = 5;
trace("foo".replace(sticky, "0"), sticky.lastIndex, "foo".search(sticky), sticky.lastIndex);

// search: the UTF-16 index of the first match, or -1.
trace("hello world".search(new RegExp("o\\s")), "hello".search(new RegExp("z")),
      "\u00e9\u00e9x".search(new RegExp("x")));

// split: the pieces between matches, followed by the groups (undefined when unset), up to the limit.
trace("a, b;c".split(new RegExp("[,;]\\s*")));
trace("abc".split(new RegExp("")), "abc".split(new RegExp("x*")), "abc".split(new RegExp("x*")).length);
var withGroups:Array = "a-b+c".split(new RegExp("([-+])(x)?"));
trace(withGroups.length, withGroups[0], withGroups[1], withGroups[2], withGroups[3]);
trace("a-b-c".split(new RegExp("(-)"), 2), "a-b-c".split(new RegExp("(-)"), 4),
      "a-b-c".split(new RegExp("-"), 0).length);
trace("ab".split(new RegExp("q")), "a-".split(new RegExp("-")).length);
trace("\u00e9\ud83d\ude00x".split(new RegExp("")).length);

// A pattern the library rejects never matches.
var rejected:RegExp = new RegExp("(a", "g");
trace("rejected:", "(a(a".match(rejected).length, "(a".search(rejected), "(a".replace(rejected, "x"),
      "(a".split(rejected));

// Text patterns that are no RegExp still work: match/search read them as expressions.
trace("a+b".match("\\+").index, "a.b".search("b"), "a.b".replace(".", "!"), "a.b".split(".").length);

// The numbered errors are built with a global replace of %1..%6.
try {
  Error.throwError(TypeError, 1034, "one", "two");
} catch (e:TypeError) {
  trace(e);
}
try {
  Number.prototype.valueOf.call("1");
} catch (e:TypeError) {
  trace(e);
}

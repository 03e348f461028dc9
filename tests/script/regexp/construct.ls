// RegExp construction: patterns, flag texts, copies, calling the class, the prototype and its
// functions.

// No arguments: the empty source, no flags.
var empty:RegExp = new RegExp();
trace("empty:", "[" + empty.source + "]", empty.global, empty.ignoreCase, empty.exec("abc").index);
trace("undefined pattern:", "[" + new RegExp(undefined).source + "]", "null pattern:", new RegExp(null).source,
      "number:", new RegExp(12).source);

// Flag letters in any order print as g, i, m, s, x; other letters are ignored.
var all:RegExp = new RegExp("x", "xsmig");
trace(all, all.global, all.ignoreCase, all.multiline, all.dotall, all.extended);
var odd:RegExp = new RegExp("a", "yum");
trace(odd, odd.multiline, odd.global);
trace(new RegExp("a", "gg"), new RegExp("a", ""));

// Without a flags text the source may carry "/.../letters"; it is kept whole (slashes included).
var slashed:RegExp = new RegExp("/ab/gi");
trace(slashed.source, slashed.global, slashed.ignoreCase, slashed.exec("xx/AB/GI")[0]);
var unflagged:RegExp = new RegExp("/ab/gi", "");
trace(unflagged.global, unflagged.ignoreCase);
trace(new RegExp("\\/ab/g").global, new RegExp("a/b/m").multiline);

// Copies: same source and flags, their own lastIndex; flags with a RegExp pattern are refused.
var original:RegExp = new RegExp("o+", "gi");
original.lastIndex = 5;
var copy:RegExp = new RegExp(original);
trace("copy:", copy, copy === original, copy.lastIndex, original.lastIndex);
trace("copy with undefined flags:", new RegExp(original, undefined) === original);
try {
  new RegExp(original, "g");
} catch (e:TypeError) {
  trace(e);
}
try {
  new RegExp(original, null);
} catch (e:TypeError) {
  trace(e.errorID);
}

// Calling the class: a RegExp without flags is answered as it is; anything else is constructed.
trace("called:", RegExp(original) === original, RegExp(original, undefined) === original);
var made:RegExp = RegExp("b+", "g");
trace("called text:", made, made is RegExp);
try {
  RegExp(original, "i");
} catch (e:TypeError) {
  trace(e.errorID);
}

// The prototype is itself a RegExp of source "(?:)"; its functions are not enumerable.
trace(RegExp.prototype, RegExp.prototype.source, RegExp.prototype is RegExp, RegExp.length);
var names:Array = [];
for (var name:String in RegExp.prototype) names.push(name);
trace("enumerable:", names.length);

// The prototype functions coerce their receiver.
try {
  RegExp.prototype.toString.call({});
} catch (e:TypeError) {
  trace(e.errorID);
}
try {
  RegExp.prototype.exec.call("text", "t");
} catch (e:TypeError) {
  trace(e.errorID);
}
try {
  RegExp.prototype.test.call(5);
} catch (e:TypeError) {
  trace(e.errorID);
}

// The prototype exec and test convert their argument: none is the empty text, undefined and null
// their names.
var words:RegExp = new RegExp("^(undefined|null|)$");
trace(words.exec()[0] == "", RegExp.prototype.exec.call(words, undefined)[0],
      RegExp.prototype.exec.call(words, null)[0]);
trace(RegExp.prototype.test.call(words), RegExp.prototype.test.call(words, 5));

// A subclass makes RegExp instances (of the empty source).
class Pattern extends RegExp {}
var sub:Pattern = new Pattern();
trace("subclass:", sub is RegExp, "[" + sub.source + "]", sub.test("anything"));
// test asks a subclass's own exec, and compares its answer with null (undefined counts as null).
class Asking extends RegExp {
  public var asked:Array = [];
  override LS3 function exec(s:String = ""):* {
    asked.push(s);
    return s == "yes" ? [] : (s == "no" ? null : undefined);
  }
}
var asking:Asking = new Asking();
trace("overridden exec:", asking.test("yes"), asking.test("no"), asking.test("other"), asking.test(null),
      RegExp.prototype.test.call(asking, "yes"), asking.asked.join(","));

// Literals make RegExp objects too, a new one each time they are evaluated.
var literal:RegExp = /a(b)+/gi;
trace("literal:", literal, literal.source, "xABbb".replace(literal, "-"));
var literals:Array = [];
for (var round:int = 0; round < 2; ++round) literals.push(/z/);
trace(literals[0] === literals[1], literals[0].source == literals[1].source);

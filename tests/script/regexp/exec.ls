// exec and test: match arrays, groups, lastIndex of global expressions, named groups, patterns the
// library rejects, and calling a RegExp object as a function.

function show(m:*):String {
  if (m == null) return "null";
  var parts:Array = [];
  for (var i:int = 0; i < m.length; ++i) parts.push(m[i] === undefined ? "undefined" : "'" + m[i] + "'");
  return "[" + parts.join(",") + "] index " + m.index + " input '" + m.input + "'";
}

// Groups: an unset group is undefined; the array's length counts every group.
var three:RegExp = new RegExp("(a)(x)?(b)");
trace(show(three.exec("zzab")), three.exec("zzab").length);
trace(show(three.exec("nothing")), three.lastIndex);

// Non-global: always from the start; lastIndex is neither read nor written.
var plain:RegExp = new RegExp("o");
plain.lastIndex = 3;
trace(show(plain.exec("foo")), plain.lastIndex);

// Global: from lastIndex, which moves after each match and back to 0 after none.
var g:RegExp = new RegExp("o+", "g");
var text:String = "foo boo xo";
for (var round:int = 0; round < 5; ++round) {
  var m:* = g.exec(text);
  trace(round, show(m), g.lastIndex);
}
g.lastIndex = 99;
trace("beyond:", show(g.exec(text)), g.lastIndex);
g.lastIndex = -1;
trace("negative:", show(g.exec(text)), g.lastIndex);
g.lastIndex = text.length;
trace("at end:", show(g.exec(text)), g.lastIndex);

// An empty match of a global expression leaves lastIndex where it was.
var star:RegExp = new RegExp("x*", "g");
star.lastIndex = 2;
trace("empty:", show(star.exec("abc")), star.lastIndex);

// test follows exec, lastIndex included.
var t:RegExp = new RegExp("a", "g");
trace(t.test("aa"), t.lastIndex, t.test("aa"), t.lastIndex, t.test("aa"), t.lastIndex);
trace(new RegExp("q").test("abc"), new RegExp("").test(""));

// Indexes are UTF-16 indexes, also after characters above U+007F and surrogate pairs.
var wide:RegExp = new RegExp("b+", "g");
var wideText:String = "\u00e9\u4e2d\ud83d\ude00bb!b";
trace(show(wide.exec(wideText)), wide.lastIndex);
trace(show(wide.exec(wideText)), wide.lastIndex);
trace(new RegExp(".").exec("\ud83d\ude00x")[0].length, new RegExp("^.$").test("\ud83d\ude00"));

// Flags at work.
trace(new RegExp("ABC", "i").test("xabcx"), new RegExp("^b", "m").test("a\nb"), new RegExp("^b").test("a\nb"));
trace(new RegExp("a.b", "s").test("a\nb"), new RegExp("a.b").test("a\nb"), new RegExp("a b  c", "x").test("abc"));

// Named groups (the (?P<name>...) form): properties of the match array; an unset one is "".
var date:RegExp = new RegExp("(?P<year>\\d{4})-(?P<month>\\d\\d)(?:-(?P<day>\\d\\d))?");
var d:* = date.exec("on 2024-05!");
trace(show(d), d.year, d.month, "[" + d.day + "]", d.day === "");
// A named group numbered above 48 makes exec answer null.
var many:String = "";
for (var i:int = 0; i < 48; ++i) many += "(a)";
var subject:String = "";
for (i = 0; i < 49; ++i) subject += "a";
trace("group 49:", new RegExp(many + "(?P<late>a)").exec(subject), "group 48:",
      new RegExp(many.substr(3) + "(?P<late>a)").exec(subject).late);

// Patterns the library rejects never match and throw nothing.
var bad:RegExp = new RegExp("a(b");
trace("rejected:", bad.source, bad.exec("a(b"), bad.test("ab"), bad);
var nested:String = "";
for (i = 0; i < 1000; ++i) nested = "(" + nested;
nested += "a";
for (i = 0; i < 1000; ++i) nested += ")";
trace("nesting 1000:", new RegExp(nested).test("a"), "nesting 1001:", new RegExp("(" + nested + ")").test("a"));

// Calling a RegExp object runs exec on the argument's text.
var callable:* = new RegExp("(\\d+)", "g");
trace(show(callable("a12b34")), callable.lastIndex, show(callable("a12b34")), show(callable()));
trace(show(callable(1234)));

// One table of subjects through every pattern method: ASCII text (matched in its own storage), an
// ASCII stretch of a wider text, Latin-1 text, text with surrogate pairs, the empty text; global
// exec loops from lastIndex 0 and 3. Indexes are UTF-16 indexes throughout (Node.js gives the same
// except where a surrogate pair is one character here and two units there, and for the lastIndex a
// global match leaves, one past the start here when the last attempt began there).
function unitCodes(t:String, ...rest):String {
  var codes:Array = [];
  for (var i:int = 0; i < t.length; i++) codes.push(t.charCodeAt(i).toString(16));
  return codes.join(".");
}
var subjects:Array = ["foo boo xo", "f\u00e9o bo\u00e9o\u00ff", "\u4e2do\ud83d\ude00oo \ud83d\ude00bo",
                      ("\u4e2dxo boo").substr(1), "", "oooo"];
for (var s:int = 0; s < subjects.length; s++) {
  var subjectText:String = subjects[s];
  var steps:Array = [];
  for each (var start:int in [0, 3]) {
    var loop:RegExp = new RegExp("o+", "g");
    loop.lastIndex = start;
    var found:*;
    while ((found = loop.exec(subjectText)) != null) steps.push(found.index + "-" + loop.lastIndex);
    steps.push("end " + loop.lastIndex);
  }
  var others:RegExp = new RegExp("[^o ]", "g");
  trace(s, steps.join(" "), "|", subjectText.match(others).map(unitCodes).join(","), others.lastIndex,
        subjectText.search(new RegExp("b")), subjectText.split(new RegExp("o")).map(unitCodes).join(","),
        unitCodes(subjectText.replace(new RegExp("o+|(?=b)", "g"), "[$&]")), subjectText.split(new RegExp("")).length);
}

// One global expression over two texts in turn, then lastIndex moved forward and back: each exec
// matches its own subject from its own lastIndex.
var turns:RegExp = new RegExp("[a-d]", "g");
var left:String = "\u00e9a\u00e9b";
var right:String = "\ud83d\ude00cd";
var seen:Array = [];
for (var turn:int = 0; turn < 4; turn++) {
  var hit:* = turns.exec(turn % 2 == 0 ? left : right);
  seen.push(hit == null ? "null:" + turns.lastIndex : hit[0] + "@" + hit.index + ":" + turns.lastIndex);
}
turns.lastIndex = 3;
seen.push(turns.exec(left)[0] + ":" + turns.lastIndex);
turns.lastIndex = 1;
seen.push(turns.exec(left)[0] + ":" + turns.lastIndex);
trace(seen.join(" "));

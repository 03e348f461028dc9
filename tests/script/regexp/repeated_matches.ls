// The same expressions matched again and again, far past their first few matches: exec with groups
// and lastIndex, a global replace and search give one answer on every round.

var subjects:Array = ["a1-22 b333-4 5-", "x@y.com, bob@mail.org; z@q.net", "The cat sat on the mat",
                      "abcd abcbcd acd", "", "no digits here", "HeLLo hello HELLO"];
var sources:Array = ["(\\d+)-(\\d+)", "([a-z]+)@([a-z]+)\\.(com|org)", "\\b\\w{3}\\b", "(a|ab)(c|bcd)(d*)",
                     "hello"];
var flags:Array = ["g", "g", "g", "g", "gi"];

function matchesOf(re:RegExp, subject:String):String {
  var parts:Array = [];
  re.lastIndex = 0;
  for (var m:* = re.exec(subject); m != null; m = re.exec(subject)) {
    var groups:Array = [];
    for (var i:int = 0; i < m.length; ++i) groups.push(m[i] === undefined ? "-" : m[i]);
    parts.push(m.index + ":" + groups.join("|") + "@" + re.lastIndex);
  }
  return parts.join(" ");
}

function roundOf(re:RegExp):String {
  var lines:Array = [];
  for (var s:int = 0; s < subjects.length; ++s) {
    var subject:String = subjects[s];
    lines.push(matchesOf(re, subject) + " / " + subject.replace(re, "<$&>") + " / " + subject.search(re));
  }
  return lines.join("\n");
}

for (var p:int = 0; p < sources.length; ++p) {
  var re:RegExp = new RegExp(sources[p], flags[p]);
  var first:String = roundOf(re);
  trace("pattern", p);
  trace(first);
  var same:int = 0;
  for (var round:int = 1; round < 12; ++round) {
    if (roundOf(re) == first) ++same;
  }
  trace("later rounds the same:", same);
}

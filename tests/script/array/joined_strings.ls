// join writes an array of strings (the common case: its text made at its size at once) as it writes
// any array: every separator, empty strings and separators, one element, non-ASCII elements and
// separators, elements that are no strings among them, holes, and elements whose conversion changes
// the array meanwhile; the text is a string like any other, appended to and joined again.
var cases:Array = [
  [], [""], ["a"], ["", ""], ["a", "", "b"], ["one", "two", "three"], ["x", "y\u00e9", "z"], ["\u20ac", "b"],
  ["a", null, "b", undefined, "c"], ["n", 1, 2.5, true, "s"], ["long text of many words", "and another"]
];
var separators:Array = [",", "", ";;", "\u00e9", "\u20ac", " - "];
for (var c:int = 0; c < cases.length; c++) {
  var line:Array = [];
  for (var s:int = 0; s < separators.length; s++) line.push("[" + cases[c].join(separators[s]) + "]");
  trace(line.join(" "));
}
var holes:Array = ["a"];
holes[3] = "d";
trace("[" + holes.join("|") + "]", "[" + holes.join() + "]");
var changing:Array = ["p", "q", "r"];
changing[1] = {toString: function():String { changing[2] = "changed, and longer than before"; changing.push("added"); return "Q"; }};
trace(changing.join("+"), changing.length);
var joined:String = ["ab", "cd"].join("-");
var grown:String = joined + "!";
trace(joined, grown, joined.length, [joined, grown].join(joined), (joined + joined).split("-").length);
var many:Array = [];
for (var i:int = 0; i < 1000; i++) many.push("w" + i);
var text:String = many.join(" ");
trace(text.length, text.substr(0, 30), text.substr(text.length - 20), text.split(" ").length);

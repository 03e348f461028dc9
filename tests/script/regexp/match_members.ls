// The arrays exec and match answer carry their groups as elements and index and input as members:
// enumerated, read and written as any array's, in the same order every time; a named group is a
// member after them. JSON.stringify writes the elements only.
function members(m:Array):String {
  var names:Array = [];
  for (var name:String in m) names.push(name + "=" + m[name]);
  return names.join(" ");
}
var words:RegExp = /(\w)(\w*)/g;
var m:Array;
while ((m = words.exec("one two three")) != null) trace(members(m), m.length);
trace(members("a-b".match(/(-)/)), members(/x(?P<tail>y*)/.exec("axyyz")));
var found:Array = /b(c)?/.exec("abd");
found.index = 9;
found.extra = "e";
delete found.input;
trace(members(found), found.index, found.input, JSON.stringify(found));
trace(JSON.stringify(/(a)(b)/.exec("zab")), JSON.stringify(/(a)(b)/.exec("zab").index));

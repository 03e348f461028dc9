// JSON.parse reads objects nested fifteen thousand deep, each with members before and after the
// one that holds the next: the members each level has read wait for their object while the deeper
// levels are read, and every level gets its own back.
const DEPTH:int = 15000;
var open:Array = [];
var close:Array = [];
for (var i:int = 0; i < DEPTH; i++) {
  open.push('{"n":' + i + ',"name":"level' + i + '","next":');
  close.push(',"after":' + (DEPTH - 1 - i) + '}');
}
var level:Object = JSON.parse(open.join("") + "null" + close.join(""));
var depth:int = 0;
var wrong:int = 0;
while (level != null) {
  if (level.n != depth || level.after != depth || level.name != "level" + depth) wrong++;
  var names:String = "";
  for (var name:String in level) names += name.charAt(0);
  if (names.length != 4) wrong++;
  level = level.next;
  depth++;
}
trace(depth, "levels,", wrong, "wrong");

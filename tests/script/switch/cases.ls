// switch: strict matching, fall-through, default in the middle, dense int cases (a jump table),
// strings, and break out of loops with labels.
function name(n:int):String {
  switch (n) {
    case 0: return "zero";
    case 1: return "one";
    case 2:
    case 3: return "two or three";
    default: return "many";
    case 4: return "four";
  }
}
var out:String = "";
for (var i:int = -1; i <= 5; i++) out += name(i) + ",";
trace(out);
function kind(v:*):String {
  switch (v) {
    case "1": return "string one";
    case 1: return "number one";
    case null: return "null";
  }
  return "no match";
}
trace(kind(1), kind("1"), kind(null), kind(undefined), kind(true));
var steps:String = "";
switch (2) {
  case 1: steps += "a";
  case 2: steps += "b";
  case 3: steps += "c"; break;
  case 4: steps += "d";
}
trace(steps);
var found:String = "none";
outer: for (var x:int = 0; x < 5; x++) {
  for (var y:int = 0; y < 5; y++) {
    if (x * y == 6) {
      found = x + "*" + y;
      break outer;
    }
    if (y > x) continue outer;
  }
}
trace(found);

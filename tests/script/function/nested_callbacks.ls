// Calls from script to script inside callbacks that native code makes (sort, map, forEach, a
// getter reached by a property read): results, an error crossing the callback and the native call
// to the caller that handles it, deep recursion inside a callback, and the stack trace of an error
// raised two calls down inside a callback.
function difference(a:int, b:int):int {
  return a - b;
}
function descending(a:int, b:int):int {
  return difference(b, a);
}
trace([3, 1, 2, 5, 4].sort(descending).join(","));

function check(v:int):int {
  if (v == 3) throw new RangeError("three");
  return v * 2;
}
function doubled(list:Array):Array {
  return list.map(function(v:*, i:int, a:Array):int { return check(v); });
}
trace(doubled([1, 2, 4]).join(","));
function guarded(list:Array):String {
  try {
    return doubled(list).join(",");
  } catch (e:RangeError) {
    return "caught " + e.message + " then " + doubled([5]).join(",");
  }
  return "never";
}
trace(guarded([1, 3, 4]), guarded([6]));

function depth(n:int):int {
  return n == 0 ? 0 : depth(n - 1) + 1;
}
var depths:Array = [];
[10, 2000, 1].forEach(function(n:*, i:int, a:Array):void { depths.push(depth(n)); });
trace(depths.join(","));

class Box {
  private var held:int;
  public function Box(value:int) {
    held = value;
  }
  public function get twice():int {
    return difference(held * 3, held);
  }
}
function sumOf(boxes:Array):int {
  var total:int = 0;
  for each (var box:Box in boxes) total += box.twice;
  return total;
}
trace(sumOf([new Box(1), new Box(2), new Box(3)]));

function bottom(o:Object):void {
  o.missing.deeper = 1;
}
function middle(o:Object):int {
  bottom(o);
  return 1;
}
[{}].forEach(function(o:*, i:int, a:Array):void { middle(o); });

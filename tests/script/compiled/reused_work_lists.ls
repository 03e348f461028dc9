// Vectors a method makes as work lists, fills and drains within one call: compiled code reuses the
// storage of one that never leaves its call (pushed, shifted, read by index and length, passed to
// helpers that only push onto it) from call to call. Each call still starts from an empty vector of
// its own: a call re-entered while the outer one holds its list, a site run again in the same
// call, a call that throws with its list half full, a list grown large or left full, and the calls
// after them. Vectors that leave the call (stored in a field, returned,
// passed to a helper that keeps it, captured by a closure, written through a key) stay the vectors
// they were.
class Node {
  public var name:String;
  public var next:Vector.<Node> = new Vector.<Node>();
  public function Node(name:String) { this.name = name; }
}

class Walker {
  public var kept:Vector.<Node> = null;
  public var held:Vector.<Node> = null;
  public var seen:int = 0;

  // Only pushes onto the list it is given: the caller's list stays its own.
  public function addNext(node:Node, into:Vector.<Node>):void {
    for (var i:int = 0; i < node.next.length; i++) into.push(node.next[i]);
  }
  // Passes the list on to a helper that only pushes onto it.
  public function addVia(node:Node, into:Vector.<Node>):void { addNext(node, into); }
  // Keeps the list it is given.
  public function keep(into:Vector.<Node>):void { held = into; }

  // A breadth-first walk of at most limit nodes; at depth 0 each node's own walk runs inside it
  // (re-entered while this call holds its list). A node named "bad" throws with the list half full.
  public function walk(root:Node, limit:int, depth:int):String {
    var todo:Vector.<Node> = new Vector.<Node>();
    var out:String = "[" + todo.length;
    todo.push(root);
    var count:int = 0;
    while (todo.length > 0 && count < limit) {
      var node:Node = todo.shift();
      if (node.name == "bad") throw new Error("bad node with " + todo.length + " waiting");
      out += " " + node.name;
      if (depth == 0 && node != root) out += walk(node, 2, 1);
      addVia(node, todo);
      if (todo.length > 0) todo[todo.length - 1] = todo[todo.length - 1];
      count++;
    }
    seen += todo.length;
    return out + " |" + todo.length + "]";
  }

  // A new list on every pass of the loop: each pass starts from an empty one of its own.
  public function passes(root:Node, count:int):String {
    var out:String = "";
    for (var pass:int = 0; pass < count; pass++) {
      var todo:Vector.<Node> = new Vector.<Node>();
      out += todo.length;
      todo.push(root);
      addNext(root, todo);
      out += "/" + todo.length + " ";
      root = root.next[0];
    }
    return out;
  }

  // The same list stored in a field.
  public function walkKept(root:Node):int {
    var todo:Vector.<Node> = new Vector.<Node>();
    todo.push(root);
    addNext(root, todo);
    kept = todo;
    return todo.length;
  }
  // Returned.
  public function walkReturned(root:Node):Vector.<Node> {
    var todo:Vector.<Node> = new Vector.<Node>();
    addNext(root, todo);
    return todo;
  }
  // Passed to a helper that keeps it.
  public function walkHeld(root:Node):int {
    var todo:Vector.<Node> = new Vector.<Node>();
    addNext(root, todo);
    keep(todo);
    return todo.length;
  }
  // Captured by a closure.
  public function walkCaptured(root:Node):Function {
    var todo:Vector.<Node> = new Vector.<Node>();
    addNext(root, todo);
    return function():int { return todo.length; };
  }
  // Written through a key that is not a number: the key may name a property (here `fixed`), so the
  // list is no work list and the next call's vector is a new one.
  public function walkKeyed(root:Node, key:String):int {
    var todo:Vector.<Node> = new Vector.<Node>();
    todo.push(root);
    todo[key] = true;
    return todo.length;
  }
}

function tree(name:String, depth:int):Node {
  var node:Node = new Node(name);
  if (depth > 0) {
    for (var i:int = 0; i < 3; i++) node.next.push(tree(name + i, depth - 1));
  }
  return node;
}

var root:Node = tree("n", 2);
var walker:Walker = new Walker();
for (var round:int = 0; round < 3; round++) {
  trace("walk " + walker.walk(root, 20, 1));
  trace("short " + walker.walk(root, 3, 1));
}
trace("nested " + walker.walk(root, 4, 0));
trace("passes " + walker.passes(root, 2));
// A list grown past the storage kept between calls, then one that stops with its list full.
var wide:Node = tree("w", 4);
trace("wide " + walker.walk(wide, 200, 1).length + " " + walker.walk(wide, 30, 1).length);
trace("after wide " + walker.walk(root, 3, 1));
trace("seen " + walker.seen);

var bad:Node = tree("b", 1);
bad.next[1].name = "bad";
for (var attempt:int = 0; attempt < 2; attempt++) {
  try {
    trace(walker.walk(bad, 20, 1));
  } catch (e:Error) {
    trace("caught " + e.message);
  }
  trace("after " + walker.walk(root, 2, 1));
}

var firstLength:int = walker.walkKept(root);
var first:Vector.<Node> = walker.kept;
walker.walkKept(root.next[0]);
trace("kept " + firstLength + " " + first.length + " " + walker.kept.length + " " + (first == walker.kept));

var a:Vector.<Node> = walker.walkReturned(root);
var b:Vector.<Node> = walker.walkReturned(root.next[1]);
trace("returned " + a.length + " " + b.length + " " + (a == b) + " " + a[0].name + " " + b[0].name);

walker.walkHeld(root);
var heldFirst:Vector.<Node> = walker.held;
walker.walkHeld(root.next[2]);
trace("held " + heldFirst.length + " " + walker.held.length + " " + (heldFirst == walker.held));

var countRoot:Function = walker.walkCaptured(root);
var countLeaf:Function = walker.walkCaptured(root.next[0].next[0]);
trace("captured " + countRoot() + " " + countLeaf());

trace("keyed " + walker.walkKeyed(root, "fixed") + " " + walker.walkKeyed(root, "fixed"));

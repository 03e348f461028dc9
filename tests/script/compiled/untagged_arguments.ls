// Class-typed values passed to early-bound calls and returned from them as untagged words, from each
// place a value comes from: a field (set, null, never set), a parameter passed on unchanged, a local
// never assigned, a value of no declared type coerced on the way in (undefined among them), a
// direct call's result and an interface-typed value. The callee sees the caller's object or null.

interface Labelled { function label():String; }

final class Node implements Labelled {
  public var id:int;
  public var next:Node;
  public function Node(id:int) { this.id = id; }
  public function label():String { return "node " + id; }
}

final class Holder {
  public var node:Node;
  public var never:Node;
}

function describe(n:Node):String { return n == null ? "null" : "node " + n.id; }
function named(l:Labelled):String { return l == null ? "null" : l.label(); }
function passedOn(n:Node):String { return describe(n); }
function nextOf(n:Node):Node { return n.next; }
function either(a:Node, b:Node):Node { return a != null ? a : b; }

function run(h:Holder, loose:*):String {
  var unset:Node;
  var out:Array = [];
  out.push(describe(h.node), describe(h.never), passedOn(h.node), describe(unset));
  out.push(describe(loose), describe(nextOf(h.node)), describe(either(h.never, h.node)));
  out.push(named(h.node), named(h.never), named(loose));
  return out.join(", ");
}

var first:Node = new Node(1);
first.next = new Node(2);
var h:Holder = new Holder();
h.node = first;
trace(run(h, new Node(3)));
trace(run(h, null));
trace(run(h, undefined));
h.node = first.next;
trace(run(h, first));

// Class- and interface-typed fields written by compiled code: a value proven of the field's type (of
// the class, of a subclass, of a class implementing the interface, null, a `new` result) is stored in
// place, any other value through the checked store (TypeError #1034 for one of another class). A
// list built and cut in a loop keeps every node it still links, and so does a list whose nodes are
// unlinked by stores of null, which drop the references the cut nodes held (also run under collector
// stress).
interface Named {
  function get name():String;
}

class Node implements Named {
  public var next:Node;
  public var tag:Named;
  public var value:int;
  public function Node(value:int) { this.value = value; }
  public function get name():String { return "n" + value; }
}

class Special extends Node {
  public function Special(value:int) { super(value); }
  override public function get name():String { return "s" + value; }
}

class Label implements Named {
  public function get name():String { return "label"; }
}

function link(a:Node, b:Node):void { a.next = b; }
function tagWith(a:Node, named:Named):void { a.tag = named; }
function linkLoose(a:Node, b:*):void { a.next = b; }
function tagLoose(a:Node, named:Object):void { a.tag = named; }

var head:Node = new Node(0);
link(head, new Special(1));
tagWith(head, new Label());
tagWith(head.next, head);
link(head.next, null);
trace("linked", head.next.name, head.tag.name, head.next.tag.name, head.next.next);
try {
  linkLoose(head, new Label());
} catch (e:TypeError) {
  trace("not a Node", e.errorID);
}
try {
  tagLoose(head, "text");
} catch (e:TypeError) {
  trace("not Named", e.errorID);
}
linkLoose(head, new Special(5));
tagLoose(head, null);
trace("loose", head.next.name, head.tag);

var first:Node = null;
for (var i:int = 0; i < 3000; i++) {
  var node:Node = i % 3 == 0 ? new Special(i) : new Node(i);
  node.next = first;
  node.tag = node;
  first = node;
  if (i % 5 == 0) first = first.next;
}
var count:int = 0;
var sum:Number = 0;
for (var p:Node = first; p != null; p = p.next) {
  count++;
  sum += p.value;
}
trace("list", count, sum, first.name, first.tag == first);

for (p = first; p != null && p.next != null; p = p.next) {
  var dropped:Node = p.next;
  p.next = dropped.next;
  dropped.next = null;
  dropped.tag = null;
}
dropped = null;
count = 0;
sum = 0;
for (p = first; p != null; p = p.next) {
  count++;
  sum += p.value;
}
trace("cut", count, sum, first.next.name, first.next.tag == first.next);

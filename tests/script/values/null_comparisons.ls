// Values compared with null and undefined by == and !=, in both orders, from untyped code and from
// typed references: objects of classes, functions, arrays, vectors, strings, numbers, Booleans, and
// the objects that compare by their contents (XML, XMLList, QName: an empty list equals undefined).
class Node {
  public var next:Node;
  public function Node(next:Node) { this.next = next; }
}

var values:Array = [null, undefined, new Node(null), function():void {}, [], new <int>[], {}, "", "null",
                    "undefined", 0, -0, NaN, 1.5, true, false, new XML("<a/>"), new XMLList(), new XMLList("<b/>"),
                    new QName("x"), new XML(), Math];
var line:Array = [];
for (var i:int = 0; i < values.length; i++) {
  var v:* = values[i];
  line.push(String(v == null) + (null == v) + (v == undefined) + (undefined == v) + (v != null) + (null != v));
}
trace(line.join(" "));

// A typed list walked to its end by comparisons with null.
var head:Node = null;
for (var n:int = 0; n < 10; n++) head = new Node(head);
var count:int = 0;
for (var node:Node = head; node != null; node = node.next) count++;
var last:Node = head;
while (!(last.next == null)) last = last.next;
trace("walked", count, last.next == null, head == null, null == head.next.next);

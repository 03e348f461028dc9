// Declared String, class-typed and interface-typed slots written repeatedly through the cached
// bindings: null and undefined (stored as null), strings, an object that converts to a string,
// instances of the slot's class, of a subclass and of a class implementing the interface; an object
// of another class is refused with the same error each time, and leaves the slot as it was.
interface Named { function name():String; }
class Node implements Named {
  public var id:int;
  public function Node(id:int) { this.id = id; }
  public function name():String { return "node" + id; }
  public function toString():String { return "<" + name() + ">"; }
}
class Leaf extends Node {
  public function Leaf(id:int) { super(id); }
  override public function name():String { return "leaf" + id; }
}
class Other implements Named {
  public function name():String { return "other"; }
}
class Holder {
  public var text:String;
  public var node:Node;
  public var named:Named;
}
var h:Holder = new Holder();
var values:Array = [null, undefined, "word", new Node(1), new Leaf(2), new Other(), 7];
for (var k:int = 0; k < values.length; k++) {
  var v:* = values[k];
  var outcome:String = "";
  for (var r:int = 0; r < 3; r++) {
    h.text = v;
    try { h.node = v; outcome += "n"; } catch (e:TypeError) { outcome += "N" + e.errorID; }
    try { h.named = v; outcome += "i"; } catch (e:TypeError) { outcome += "I" + e.errorID; }
  }
  trace(k, outcome, h.text, h.node, h.named == null ? "null" : h.named.name());
}
// One slot written with nodes of both classes in turn, then cleared; the last node written is the
// one read back.
var total:int = 0;
for (var i:int = 0; i < 1000; i++) {
  h.node = i % 3 == 0 ? new Leaf(i) : new Node(i);
  h.named = h.node;
  total += h.node.id + h.named.name().length;
  if (i % 7 == 0) h.node = null;
}
trace(total, h.node, h.named.name());

// indexOf and lastIndexOf on object vectors, which find an object other than XML by its identity:
// instances of the element class and of another class, null (also as an untyped undefined), vectors
// with never-written elements, XML values (equal when they are the same node, even through two
// different XML objects), XMLLists, strings and numbers in untyped vectors, and a start index.
class Item {
  public var id:int;
  public function Item(id:int) { this.id = id; }
}

class Other {}

var a:Item = new Item(1);
var b:Item = new Item(2);
var c:Item = new Item(3);
var items:Vector.<Item> = Vector.<Item>([a, b, null, c, b]);
var missing:Item = new Item(2);
var nothing:* = undefined;
trace("items", items.indexOf(a), items.indexOf(b), items.indexOf(c), items.indexOf(missing), items.indexOf(null));
trace("items last", items.lastIndexOf(b), items.lastIndexOf(a), items.lastIndexOf(null), items.lastIndexOf(missing));
trace("items from", items.indexOf(b, 2), items.indexOf(b, -1), items.lastIndexOf(b, 3), items.indexOf(a, 1));
trace("undefined", items.indexOf(nothing), items.lastIndexOf(nothing));

var grown:Vector.<Item> = new Vector.<Item>(3);
grown.push(a);
trace("grown", grown.indexOf(a), grown.indexOf(null), grown.lastIndexOf(null), grown.indexOf(b));

var other:Other = new Other();
var mixed:Vector.<Object> = Vector.<Object>([a, other, "text", 7, 2.5, null]);
trace("mixed", mixed.indexOf(other), mixed.indexOf(a), mixed.indexOf(new Other()), mixed.indexOf("text"),
      mixed.indexOf("te" + "xt"), mixed.indexOf(7), mixed.indexOf(7.0), mixed.indexOf(2.5), mixed.indexOf(null));

var doc:XML = <root><leaf>one</leaf><leaf>two</leaf></root>;
var first:XML = doc.leaf[0];
var nodes:Vector.<*> = new Vector.<*>();
nodes.push(first, doc.leaf[1], doc, a);
trace("xml", nodes.indexOf(first), nodes.indexOf(doc.leaf[0]), nodes.indexOf(doc.leaf[1]), nodes.indexOf(doc),
      nodes.indexOf(<leaf>one</leaf>), nodes.indexOf(a), nodes.lastIndexOf(doc.leaf[0]));
var list:XMLList = doc.leaf;
nodes.push(list);
trace("xml list", nodes.indexOf(list), nodes.indexOf(doc.leaf), nodes.indexOf(other));

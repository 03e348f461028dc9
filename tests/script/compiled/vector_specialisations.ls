// Vectors of a class made one after another and alternating with other element types: each
// Vector.<C> is the one class object of that vector type (the same as the first time, whatever was
// asked for in between, and after collections), and its instances are of that type alone; and a queue of objects kept by push
// and shift: the first element comes off and the rest move up, an empty vector answers null, a fixed
// one refuses with a RangeError, a null vector with a TypeError, and the shifted value keeps its class.
class Item {
  public var id:int;
  public function Item(id:int) { this.id = id; }
}

class Other {}

var items:Object = Vector.<Item>;
var sameEachTime:Boolean = true;
for (var i:int = 0; i < 50; i++) {
  var made:Vector.<Item> = new Vector.<Item>();
  var other:Vector.<Other> = new Vector.<Other>();
  var ints:Vector.<int> = new Vector.<int>();
  var any:Vector.<*> = new Vector.<*>();
  if (Vector.<Item> != items || Vector.<Other> == items || Vector.<int> == items || Vector.<*> == items ||
      !(made is Vector.<Item>) || other is Vector.<Item> || ints is Vector.<Item> || any is Vector.<Item>) {
    sameEachTime = false;
  }
  if (i % 10 == 0) {
    for (var k:int = 0; k < 2000; k++) new Vector.<Other>().push(new Other());
  }
}
trace(sameEachTime, Vector.<Other> == Vector.<Other>, new Vector.<Item>() is Vector.<Item>,
      new Vector.<Other>() is Vector.<Item>);

var queue:Vector.<Item> = new Vector.<Item>();
for (var n:int = 1; n <= 5; n++) queue.push(new Item(n));
var order:String = "";
for (var round:int = 0; round < 9; round++) {
  var head:Item = queue.shift();
  order += head.id;
  if (round % 3 != 2) queue.push(head);
}
trace(order, queue.length, queue[0].id, queue[queue.length - 1].id);

var taken:Item = queue.shift();
trace(taken is Item, taken.id, queue.length);
while (queue.length > 0) queue.shift();
var none:Item = queue.shift();
trace(none, queue.length);
queue.shift();
trace(queue.length);

var fixed:Vector.<Item> = new Vector.<Item>(2, true);
try {
  fixed.shift();
  trace("fixed shifted");
} catch (error:RangeError) {
  trace("RangeError", fixed.length);
}
var missing:Vector.<Item> = null;
try {
  missing.shift();
  trace("null shifted");
} catch (error:TypeError) {
  trace("TypeError");
}

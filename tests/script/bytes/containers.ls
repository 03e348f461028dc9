// AMF3 of typed vectors, dictionaries and XML through ByteArray.writeObject and readObject.
import lumio.utils.ByteArray;
import lumio.utils.Dictionary;
import lumio.net.registerClassAlias;

class Item {
  public var n:int;
}
class Unnamed {
  public var n:int;
}

function hex(bytes:ByteArray):String {
  var digits:String = "0123456789abcdef";
  var text:String = "";
  for (var i:int = 0; i < bytes.length; i++) {
    var b:int = bytes[i];
    text += (i > 0 ? " " : "") + digits.charAt(b >> 4) + digits.charAt(b & 15);
  }
  return text;
}

function written(value:*):String {
  var bytes:ByteArray = new ByteArray();
  bytes.writeObject(value);
  return hex(bytes);
}

function roundTrip(value:*):* {
  var bytes:ByteArray = new ByteArray();
  bytes.writeObject(value);
  bytes.position = 0;
  return bytes.readObject();
}

// Vectors of the number types: elements as 4 or 8 big-endian bytes.
var ints:Vector.<int> = new Vector.<int>();
ints.push(1, -2);
trace(written(ints));
var uints:Vector.<uint> = new Vector.<uint>(2, true);
uints[0] = 4294967295;
trace(written(uints));
var numbers:Vector.<Number> = new Vector.<Number>();
numbers.push(0.5);
trace(written(numbers));
var intsBack:Vector.<int> = roundTrip(ints);
trace(intsBack.length, intsBack[0], intsBack[1], intsBack.fixed);
var uintsBack:Vector.<uint> = roundTrip(uints);
trace(uintsBack.length, uintsBack[0], uintsBack[1], uintsBack.fixed);
var numbersBack:Vector.<Number> = roundTrip(numbers);
trace(numbersBack[0]);

// Vectors of objects: the element type by alias ("*" for an untyped vector).
var any:Vector.<*> = new Vector.<*>();
any.push("a", 1);
trace(written(any));
var anyBack:Vector.<*> = roundTrip(any);
trace(anyBack.length, anyBack[0], anyBack[1]);

// Dictionaries: integer keys come back as strings; object keys stay objects.
var d:Dictionary = new Dictionary();
d[5] = "five";
trace(written(d));
var key:Object = {k: 1};
d[key] = "object";
var dBack:Dictionary = roundTrip(d);
var found:Array = [];
for (var k:* in dBack) found.push((k is String || k is Number ? "key " + k : "object " + k.k) + "=" + dBack[k]);
found.sort();
trace(found.join(" "));
var weak:Dictionary = new Dictionary(true);
trace(written(weak));

// XML as its text.
var x:XML = <a b="1"><c>text</c></a>;
trace(written(x));
var xBack:XML = roundTrip(x);
trace(xBack.toXMLString() == x.toXMLString(), xBack.c);

// Vectors of a class: the element type by its alias; a class without alias reads back as Object.
registerClassAlias("demo.Item", Item);
var items:Vector.<Item> = new Vector.<Item>();
var item:Item = new Item();
item.n = 7;
items.push(item, item, null);
trace(written(items));
var itemsBack:Vector.<Item> = roundTrip(items);
trace(itemsBack.length, itemsBack[0].n, itemsBack[0] === itemsBack[1], itemsBack[2], itemsBack[0] is Item);
var unnamed:Vector.<Unnamed> = new Vector.<Unnamed>(1, true);
unnamed[0] = new Unnamed();
var unnamedBack:* = roundTrip(unnamed);
trace(written(unnamed));
trace(unnamedBack is Vector.<Object>, unnamedBack.fixed, unnamedBack[0].n, unnamedBack[0] is Unnamed);

// AMF3 of typed vectors, dictionaries and XML through ByteArray.writeObject and readObject.
import lumio.utils.ByteArray;
import lumio.utils.Dictionary;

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

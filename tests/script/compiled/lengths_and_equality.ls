// The lengths of Arrays and Vectors read through typed receivers (an Array subclass that overrides
// length and one that does not, sparse and cut arrays, every kind of Vector, fixed ones), and abstract
// equality between objects: distinct and identical objects, XML, XMLList and QName values that are
// equal by their contents, an object against a primitive, null and undefined; equality of values
// typed by a class or interface (compiled as a comparison of their words), nulls of every origin
// included; and tests against null of values of builtin types (compiled as the value's own null
// test) beside values typed Object or untyped, which may be an XMLList with rules of its own.
dynamic class Counted extends Array {
  override public function get length():uint { return 99; }
}

dynamic class Plain extends Array {}

class Point {
  public var x:int;
  public function Point(x:int) { this.x = x; }
  public function toString():String { return "p" + x; }
}

function lengths(a:Array, b:Array, c:Array):String { return a.length + " " + b.length + " " + c.length; }

var list:Array = [1, 2, 3];
var counted:Array = new Counted();
counted.push(1, 2);
var plain:Array = new Plain();
plain.push(4, 5, 6, 7);
trace(lengths(list, counted, plain));
list[100] = "far";
plain.length = 1;
trace(lengths(list, counted, plain));
list.length = 0;
trace(lengths(list, [], new Array(5)));

var ints:Vector.<int> = new <int>[1, 2, 3];
var uints:Vector.<uint> = new Vector.<uint>(7);
var numbers:Vector.<Number> = new <Number>[0.5];
var points:Vector.<Point> = new <Point>[new Point(1), new Point(2)];
var anything:Vector.<*> = new <*>[1, "two", null, undefined];
var fixed:Vector.<int> = new Vector.<int>(4, true);
ints.push(4, 5);
numbers.pop();
points.length = 5;
trace(ints.length, uints.length, numbers.length, points.length, anything.length, fixed.length, points[4]);
var total:uint = 0;
for (var i:int = 0; i < ints.length; i++) total += ints.length;
trace(total);

var a:Point = new Point(1);
var b:Point = new Point(1);
var same:Object = a;
var text:Object = "p1";
var nothing:Object = null;
trace(a == b, a == same, a != b, same == a, a == text, text == a, a == nothing, nothing == a, a == undefined);
var x1:XML = <item kind="a">one</item>;
var x2:XML = <item kind="a">one</item>;
var x3:XML = <item kind="b">one</item>;
var xo1:Object = x1;
var xo2:Object = x2;
trace(xo1 == xo2, x1 == x3, xo1 == "one", new XMLList("<a/>") == new XMLList("<a/>"), x1.@kind == "a");
var q1:Object = new QName("urn:a", "name");
var q2:Object = new QName("urn:a", "name");
var q3:Object = new QName("urn:b", "name");
trace(q1 == q2, q1 == q3, q1 === q2);
var d1:Object = new Date(2000, 0, 1);
var d2:Object = new Date(2000, 0, 1);
trace(d1 == d2, d1 == d1, [1] == [1], {} == {});

interface Named {}
class Tag implements Named { public var next:Tag; }
function identities(p:Point, q:Point, r:Point, n1:Point, n2:Point, t:Tag, i:Named):String {
  return [p === q, p === r, p !== r, p == q, p != r, n1 === n2, n1 == n2, n1 !== n2, p === n1, n1 === null,
          null === n2, t === i, i !== t, t.next === null, t.next === t, i == t].join(" ");
}
var missing:Point = text as Point;
var undefinedPoint:Point = undefined;
var tag:Tag = new Tag();
trace(identities(a, a, b, missing, undefinedPoint, tag, tag));
trace(identities(b, a, b, null, missing, new Tag(), tag));

function nullTests(f:Function, list:Array, s:String, v:Vector.<int>, c:Class, x:XML, l:XMLList, o:Object, u:*):String {
  return [f == null, list == null, s == null, v == null, c == null, x == null, l == null, o == null, u == null,
          null != f, null != s, x != null, l != null, o != null, u != null].join(" ");
}
trace(nullTests(trace, [], "", new <int>[], Point, <a/>, new XMLList(), new XMLList(), new XMLList()));
trace(nullTests(null, null, null, null, null, null, null, null, undefined));
trace(nullTests(function ():void {}, [0], "x", new <int>[1], Tag, <a>b</a>, new XMLList("<a/>"), new XMLList("<b/>"), 0));

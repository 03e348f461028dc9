// Calls of methods that classes of the program override, where the program's block holds every
// class: the call compares the slot's function with the declared method's and a few overrides' and
// calls the one it holds by name (small ones inlined); the others go through the slot's code. Met
// here: a site over seven classes in changing orders (the declared method, four overrides, one
// beyond those a call names, one that inherits, and an override of an override), overridden getters
// and setters, an override that raises an error inside itself (its stack trace names it, after many
// calls without one), one that throws through its caller, one that calls super, and a null receiver.
class Shape {
  public var size:Number;
  public var link:Shape;
  public function Shape(size:Number) { this.size = size; }
  public function area():Number { return 0; }
  public function scale(by:int):int { return by; }
  public function get label():String { return "shape"; }
  public function set label(text:String):void { size = text.length; }
}
class Square extends Shape {
  public function Square(size:Number) { super(size); }
  override public function area():Number { return size * size; }
  override public function scale(by:int):int { return by * 2; }
  override public function get label():String { return "square " + size; }
}
class Circle extends Shape {
  public function Circle(size:Number) { super(size); }
  override public function area():Number { return 3 * size * size; }
  override public function scale(by:int):int { return super.scale(by) + 100; }
  override public function set label(text:String):void { size = text.length * 10; }
}
// Its area reads a field of the linked shape: with no link the error comes from inside it.
class Linked extends Shape {
  public function Linked(size:Number) { super(size); }
  override public function area():Number { return link.size + size; }
}
class Thrower extends Shape {
  public function Thrower(size:Number) { super(size); }
  override public function area():Number {
    if (size < 0) throw new RangeError("negative " + size);
    return size + 0.5;
  }
}
// The fifth override of area: beyond the ones a call names.
class Triangle extends Shape {
  public function Triangle(size:Number) { super(size); }
  override public function area():Number { return size * size / 2; }
  override public function get label():String { return "triangle"; }
}
class Plain extends Shape {
  public function Plain(size:Number) { super(size); }
}
class BigSquare extends Square {
  public function BigSquare(size:Number) { super(size); }
  override public function area():Number { return super.area() * 4; }
  override public function scale(by:int):int { return -by; }
}

function areaOf(shape:Shape):Number { return shape.area(); }
function labelOf(shape:Shape):String { return shape.label; }
function firstLines(e:Error):String { return e.getStackTrace().split("\n").slice(0, 3).join(" | "); }

function allShapes():Vector.<Shape> {
  var linked:Linked = new Linked(2);
  linked.link = new Shape(5);
  return new <Shape>[new Shape(1), new Square(2), new Circle(1), linked, new Thrower(3), new Triangle(4),
                     new Plain(6), new BigSquare(3)];
}

var shapes:Vector.<Shape> = allShapes();
var count:int = shapes.length;
for (var i:int = 0; i < count; i++) {
  var shape:Shape = shapes[i];
  trace(i, areaOf(shape), shape.scale(i), labelOf(shape));
}
// The same sites over receivers whose classes change from call to call, in three orders.
var total:Number = 0;
var scaled:int = 0;
for (var k:int = 0; k < 300; k++) {
  var which:int = k % 3 == 0 ? k % count : k % 3 == 1 ? count - 1 - k % count : (k >> 2) % count;
  total += areaOf(shapes[which]);
  scaled += shapes[which].scale(k);
}
trace("total", total, scaled);
// Overridden setters: Circle's, and the one every other class inherits.
for (var j:int = 0; j < count; j++) {
  shapes[j].label = "abc";
  trace("set", j, shapes[j].size);
}

// An error inside an override, after many calls of it that raised none.
var unlinked:Linked = new Linked(1);
unlinked.link = new Shape(1);
for (var n:int = 0; n < 500; n++) total += areaOf(unlinked);
unlinked.link = null;
try {
  areaOf(unlinked);
} catch (e:TypeError) {
  trace("inside:", e.errorID, firstLines(e));
}
try {
  areaOf(new Thrower(-2));
} catch (e:RangeError) {
  trace("thrown:", e.message, firstLines(e));
}
try {
  areaOf(null);
} catch (e:TypeError) {
  trace("null receiver:", e.errorID, firstLines(e));
}
trace("after", total, areaOf(new BigSquare(1)), areaOf(new Triangle(2)));

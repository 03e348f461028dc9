// Calls of methods of classes that are not final, in a block whose whole class hierarchy the
// translator sees: a method no subclass overrides (called on receivers of the class and of
// subclasses, which inherit it, and on null), a method one class three levels down overrides (called
// through every level's type), a method a sibling class overrides (called through the class that
// inherits it as it is), a method that calls an overridden one on its own receiver, and a method
// called with its defaults left out.
class Shape {
  public var name:String;
  public function Shape(name:String) { this.name = name; }
  // Overridden nowhere.
  public function label(prefix:String):String { return prefix + name + ":" + area(); }
  // Overridden by Square, two levels down.
  public function area():int { return 0; }
  // Overridden by Circle, a sibling of Rect.
  public function sides():int { return 4; }
  public function scaled(by:int = 2):int { return area() * by; }
}
class Rect extends Shape {
  protected var w:int;
  protected var h:int;
  public function Rect(name:String, w:int, h:int) { super(name); this.w = w; this.h = h; }
  // Overridden nowhere.
  public function perimeter():int { return 2 * (w + h); }
}
class Square extends Rect {
  public function Square(side:int) { super("square", side, side); }
  override public function area():int { return w * h; }
}
class Circle extends Shape {
  private var r:int;
  public function Circle(r:int) { super("circle"); this.r = r; }
  override public function sides():int { return 0; }
  override public function area():int { return 3 * r * r; }
}

function describe(shape:Shape):String {
  return shape.label("<") + " sides " + shape.sides() + " area " + shape.area() + " scaled " + shape.scaled() +
         " " + shape.scaled(3);
}
function rectLine(rect:Rect):String { return rect.label("[") + " perimeter " + rect.perimeter() + " area " + rect.area(); }

var shapes:Vector.<Shape> = new <Shape>[new Shape("plain"), new Rect("rect", 2, 3), new Square(4), new Circle(1)];
for (var i:int = 0; i < shapes.length; i++) trace(describe(shapes[i]));
trace(rectLine(new Rect("wide", 5, 1)));
trace(rectLine(new Square(2)));
var square:Square = new Square(3);
trace(square.label("{") + " " + square.perimeter() + " " + square.sides());

// The same sites over receivers whose classes change from call to call.
var total:int = 0;
for (var k:int = 0; k < 40; k++) {
  var shape:Shape = shapes[(k * 7) % shapes.length];
  total += shape.label("").length + shape.area() + shape.sides();
}
trace("total", total);

// A null receiver of a method nothing overrides throws as any call does.
var missing:Rect = null;
try {
  trace(missing.perimeter());
} catch (error:TypeError) {
  trace("null receiver:", error.errorID);
}
try {
  trace(rectLine(missing));
} catch (error:TypeError) {
  trace("null argument:", error.errorID);
}

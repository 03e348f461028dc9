// `new Vector.<T>()` of a class the compiler knows, which compiled code makes directly: for each
// element type (a class of the script, a subclass, int, uint, Number, String, *) the class of the
// result, its length, that it is not fixed and that it keeps its element type; vectors of two
// classes made in turn in one loop are each new and of their own class; a vector made with a
// length still takes the general path and agrees.
import vexcore.getQualifiedClassName;

class Shape {
  public var id:int;
  public function Shape(id:int) { this.id = id; }
}
class Circle extends Shape {
  public function Circle(id:int) { super(id); }
}
class Label {}

// A class's name without its namespaces.
function className(v:*):String {
  return getQualifiedClassName(v).replace(/[\w.$]*::/g, "");
}

function describe(name:String, v:*, sample:*):void {
  var line:String = name + " " + className(v) + " length " + v.length + " fixed " + v.fixed;
  v.push(sample);
  line += " holds " + v[0] + " length " + v.length;
  try {
    v.push(new Label());
    line += " took a Label";
  } catch (e:TypeError) {
    line += " refused a Label " + e.errorID;
  }
  trace(line);
}

describe("Shape", new Vector.<Shape>(), new Circle(4));
describe("Circle", new Vector.<Circle>(), null);
describe("int", new Vector.<int>(), 2.75);
describe("uint", new Vector.<uint>(), -1);
describe("Number", new Vector.<Number>(), "0.5");
describe("String", new Vector.<String>(), 12);
describe("any", new Vector.<*>(), "text");

var shapes:Vector.<Shape> = new Vector.<Shape>();
trace("typed local", shapes is Vector.<Shape>, shapes is Vector.<Circle>, (shapes as Object) is Vector.<*>);

function alternate(rounds:int):String {
  var made:Array = [];
  var last:Vector.<Shape> = null;
  var fresh:int = 0;
  for (var i:int = 0; i < rounds; i++) {
    var a:Vector.<Shape> = new Vector.<Shape>();
    var b:Vector.<Circle> = new Vector.<Circle>();
    if (a != last) fresh++;
    a.push(new Shape(i));
    b.push(new Circle(i));
    b.fixed = true;
    last = a;
    if (i == rounds - 1) made.push(className(a), className(b), a.length, b.fixed);
  }
  return fresh + " fresh of " + rounds + " " + made.join(" ");
}
trace("alternating", alternate(1000));

var sized:Vector.<Shape> = new Vector.<Shape>(3);
trace("sized", className(sized), sized.length, sized.fixed, sized[2]);

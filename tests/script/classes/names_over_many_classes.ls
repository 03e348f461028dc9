// One name read, written and called at one place on the instances of several classes in turn: the
// subclasses of one base (an inherited field, a method each overrides, one each inherits, a getter),
// and classes of other lines that declare the same names at other places (a field declared after
// other fields, a method that no base shares, a dynamic property). Each site meets the classes in
// orders that change from one round to the next.
class Shape {
  public var id:int;
  public var label:String;
  public function Shape(id:int) { this.id = id; label = "s" + id; }
  public function area():Number { return 0; }
  public function describe():String { return label + ":" + area(); }
  public function get kind():String { return "shape"; }
}
class Square extends Shape {
  public var side:Number;
  public function Square(id:int, side:Number) { super(id); this.side = side; }
  override public function area():Number { return side * side; }
}
class Circle extends Shape {
  public var radius:Number;
  public function Circle(id:int, radius:Number) { super(id); this.radius = radius; }
  override public function area():Number { return 3 * radius * radius; }
  override public function get kind():String { return "circle"; }
}
class Dot extends Shape {
  public function Dot(id:int) { super(id); }
}
class Ring extends Circle {
  public var inner:Number;
  public function Ring(id:int, radius:Number, inner:Number) { super(id, radius); this.inner = inner; }
  override public function area():Number { return super.area() - 3 * inner * inner; }
}
// Another line: the same names at other places.
class Tag {
  public var before:Number = 0.5;
  public var extra:String = "x";
  public var id:int;
  public var label:String;
  public function Tag(id:int) { this.id = id; label = "t" + id; }
  public function area():Number { return -id; }
  public function describe():String { return "tag " + label; }
  public function get kind():String { return "tag"; }
}
dynamic class Loose {
  public function area():Number { return 100; }
}

var loose:Loose = new Loose();
loose.id = 99;
loose.label = "loose";
loose.describe = function():String { return "dynamic " + this.label; };
loose.kind = "loose";

var things:Array = [new Square(1, 2), new Circle(2, 1), new Dot(3), new Ring(4, 2, 1), new Tag(5), loose,
                    new Square(6, 0.5), new Tag(7)];
var orders:Array = [[0, 1, 2, 3, 4, 5, 6, 7], [7, 6, 5, 4, 3, 2, 1, 0], [0, 2, 0, 2, 1, 3, 1, 3],
                    [4, 0, 4, 1, 4, 2, 4, 3], [3, 3, 2, 2, 1, 1, 0, 0], [5, 1, 6, 2, 7, 3, 0, 4]];
for (var round:int = 0; round < 3; round++) {
  for (var o:int = 0; o < orders.length; o++) {
    var line:Array = [];
    var order:Array = orders[o];
    for (var k:int = 0; k < order.length; k++) {
      var thing:* = things[order[k]];
      thing.id = thing.id + 10;
      line.push(thing.id + " " + thing.label + " " + thing.area() + " " + thing.describe() + " " + thing.kind);
    }
    if (round == 2) trace(line.join(" | "));
  }
}

// Typed sites on the base: the inherited field and the overridden method over the subclasses.
var shapes:Vector.<Shape> = new <Shape>[new Dot(1), new Square(2, 3), new Circle(3, 2), new Ring(4, 3, 1)];
var total:Number = 0;
for (var r:int = 0; r < 1000; r++) {
  var shape:Shape = shapes[r & 3];
  shape.id += 1;
  total += shape.area() + shape.id;
}
trace("typed", total, shapes[0].id, shapes[3].id, shapes[1].describe(), shapes[2].kind);

// Interfaces: implementation, calls through an interface type, is/as tests, interface inheritance.
interface IShape {
  function area():Number;
  function get name():String;
}
interface ISolid extends IShape {
  function volume(depth:Number):Number;
}
class Square implements IShape {
  private var side:Number;
  public function Square(side:Number) { this.side = side; }
  public function area():Number { return side * side; }
  public function get name():String { return "square"; }
}
class Block implements ISolid {
  public function area():Number { return 6; }
  public function get name():String { return "block"; }
  public function volume(depth:Number):Number { return area() * depth; }
}
function describe(shape:IShape):String {
  return shape.name + " " + shape.area();
}
trace(describe(new Square(3)), describe(new Block()));
var solid:ISolid = new Block();
trace(solid.volume(2), solid is IShape, solid is ISolid, new Square(1) is ISolid);
var maybe:IShape = new Square(2) as IShape;
trace(maybe.area(), (new Square(2) as ISolid) == null);

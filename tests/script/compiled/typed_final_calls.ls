// Calls that no override can reach another method: methods of final classes and of the script's
// global, called with native arguments and results, by a base-typed and an interface-typed receiver,
// as a method closure, throwing to the caller, and recursing.
interface Named { function name():String; }
class Shape implements Named {
  public function area():Number { return 0; }
  public function name():String { return "shape"; }
}
final class Square extends Shape {
  public var side:Number;
  public function Square(side:Number) { this.side = side; }
  override public function area():Number { return side * side; }
  override public function name():String { return "square " + side; }
  public function scaled(by:int):Square { return new Square(side * by); }
  public function checked(limit:Number):Number {
    if (side > limit) throw new RangeError("too big: " + side);
    return side;
  }
}
function countDown(n:int, sum:int):int { return n == 0 ? sum : countDown(n - 1, sum + n); }

var sq:Square = new Square(3);
var total:Number = 0;
for (var i:int = 0; i < 4; i++) total += sq.scaled(i).area();
trace(total, sq.name(), sq.scaled(2).scaled(3).side);
var asShape:Shape = sq;
var asNamed:Named = sq;
trace(asShape.area(), asShape.name(), asNamed.name(), new Shape().area(), new Shape().name());
var closure:Function = sq.area;
trace(closure(), countDown(100, 0));
try { trace(sq.checked(5)); trace(sq.scaled(2).checked(5)); } catch (e:RangeError) { trace(e.message); }

// Members of classes outside a package written without an access word are in the file's namespace,
// which every class of the file shares: a subclass's member of the same name overrides the base's
// (methods, getters and setters, each with its super call), and the base's code reaches the deepest
// override, through base-typed references and a bound method too. A private member of the same name
// in each class is each class's own: the base's code keeps calling its own.
class Shape {
  var sides:int = 0;
  private function secret():String { return "shape secret"; }
  function kind():String { return "shape"; }
  function get label():String { return "shape label"; }
  function set label(value:String):void { trace("  shape sets", value); }
  public function describe():String { return kind() + " / " + label + " / " + secret(); }
}
class Square extends Shape {
  private function secret():String { return "square secret"; }
  override function kind():String { return "square, " + super.kind(); }
  override function get label():String { return "square label of " + super.label; }
  public function own():String { return secret(); }
}
final class Tile extends Square {
  override function kind():String { return "tile, " + super.kind(); }
  override function set label(value:String):void { super.label = value + "!"; }
}

var shapes:Vector.<Shape> = new <Shape>[new Shape(), new Square(), new Tile()];
for (var i:int = 0; i < shapes.length; i++) {
  var shape:Shape = shapes[i];
  trace(i, shape.describe());
  shape.label = "set " + i;
  var kind:Function = shape.kind;
  trace(i, kind());
}
trace(new Tile().own(), new Square().own());

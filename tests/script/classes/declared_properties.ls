// What an instance owns: its fields and its classes' accessors (declared on a base too) are its own
// properties by name, as a dynamic object's are; a name it does not declare is not.
class Base {
  private var _width:Number = 2;
  public function get width():Number { return _width; }
  public function set width(value:Number):void { _width = value; }
}

class Shape extends Base {
  public var name:String = "shape";
  public function get area():Number { return width * width; }
}

var shape:Shape = new Shape();
var names:Array = [];
for each (var name:String in ["name", "width", "area", "height", "toString"]) {
  names.push(name + " " + shape.hasOwnProperty(name));
}
trace(names.join(", "));
var plain:Object = {width: 1};
trace("plain width", plain.hasOwnProperty("width"), "height", plain.hasOwnProperty("height"));
shape["width"] = 3;
trace("set by name:", shape.area);

// Values and frames for the script debugger's tests (compiled with source lines and register names).
package {
  public class Shape {
    public var sides:int = 0;
    public function describe():String { return "shape"; }
  }

  public dynamic class Square extends Shape {
    public var size:Number = 2.5;
    public const CORNERS:int = 4;
    override public function describe():String { return "square"; }
    public function get area():Number { return size * size; }
    public function get spin():int {
      while (true) {}
      return 0;
    }
  }

  public var square:Square = new Square();
  square.colour = "red";
  Shape.prototype.shared = "from the prototype";

  public function halt(count:int, label:String):int {
    var doubled:int = count * 2;
    trace(label, doubled);
    return doubled;
  }

  public function fail():void {
    try {
      throw new Error("caught one");
    } catch (e:Error) {
    }
    throw new Error("boom");
  }
}

// Calls that leave out parameters with defaults: where the callee is fixed (a final class, a static,
// a script function, a constructor) compiled code passes the declared defaults itself, in every
// parameter form; a method a subclass may override takes the override's own defaults.
class Marker {
  public var name:String;
  public function Marker(name:String) { this.name = name; }
}

final class Defaults {
  public function numbers(a:int = -3, b:uint = 4000000000, c:Number = -0, d:Number = NaN, e:Number = 1.5):String {
    return a + " " + b + " " + (1 / c) + " " + d + " " + e;
  }
  public function others(flag:Boolean = true, marker:Marker = null, any:* = undefined, object:Object = null,
                         count:* = 12, text:String = "text"):String {
    return flag + " " + (marker == null ? "no marker" : marker.name) + " " + any + " " + object + " " + count + " " + text;
  }
  public static function scaled(x:Number, factor:Number = 2, offset:int = 1):Number { return x * factor + offset; }
}

function joined(first:String, second:String = null, third:int = 9):String { return first + "/" + second + "/" + third; }

class Base {
  public function step(by:int = 1):int { return by; }
}
class Sub extends Base {
  override public function step(by:int = 100):int { return by * 2; }
}

class Sized {
  public var width:Number;
  public var height:Number;
  public var marker:Marker;
  public function Sized(width:Number = 4, height:Number = -0.5, marker:Marker = null) {
    this.width = width;
    this.height = height;
    this.marker = marker;
  }
}

var d:Defaults = new Defaults();
trace(d.numbers());
trace(d.numbers(1));
trace(d.numbers(1, 2, 3));
trace(d.numbers(1, 2, 3, 4, 5));
trace(d.others());
trace(d.others(false, new Marker("m")));
trace(d.others(false, null, "any", d, 0, "given"));
trace(Defaults.scaled(5), Defaults.scaled(5, 3), Defaults.scaled(5, 3, -1));
trace(joined("a"), joined("a", "b"), joined("a", "b", 0));
var bases:Vector.<Base> = new <Base>[new Base(), new Sub()];
var steps:int = 0;
for (var i:int = 0; i < 1000; i++) steps += bases[i & 1].step() + bases[i & 1].step(i & 3);
trace("steps", steps, bases[0].step(), bases[1].step());
var sized:Sized = new Sized();
trace("sized", sized.width, sized.height, sized.marker);
sized = new Sized(7, 8, new Marker("given"));
trace("sized", sized.width, sized.height, sized.marker.name);
var area:Number = 0;
for (var j:int = 0; j < 1000; j++) area += new Sized(j).width * new Sized().height;
trace("area", area);

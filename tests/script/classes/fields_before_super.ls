// A constructor that stores into its own fields, and builds a base-constructor argument, before it
// calls super(): the stores stay, the base sees its argument, and a field store after the call wins.
class Base {
  protected var label:String;

  public function Base(label:String) {
    this.label = label;
  }
}

class Sized extends Base {
  private var _size:int;
  private var _area:Number;

  public function Sized(size:int) {
    _size = size * 2;
    var text:String = "size " + size;
    _area = size * size;
    super(text);
    _area += 0.5;
  }

  public function describe():String {
    return label + ": doubled " + _size + ", area " + _area;
  }
}

trace(new Sized(21).describe());
trace(new Sized(-3).describe());

// Protected members overridden down a chain of classes in separate package blocks: methods (with
// super calls), getters and setters; a base method reaches the deepest override; each level reads a
// protected member it inherits without overriding it.
package {
  public class Shape {
    private var _size:int = 1;
    public function describe():String { return kind() + " " + size + " " + area(); }
    protected function kind():String { return "shape"; }
    protected function area():Number { return 0; }
    protected function get size():int { return _size; }
    protected function set size(value:int):void { _size = value; }
    protected function unit():String { return "px"; }
  }
}
package {
  public class Square extends Shape {
    public function Square(side:int) { size = side; }
    override protected function kind():String { return "square of " + super.kind(); }
    override protected function area():Number { return size * size; }
    override protected function get size():int { return super.size * 1; }
    public function units():String { return unit(); }
  }
}
package {
  public class Tile extends Square {
    public function Tile() { super(3); }
    override protected function kind():String { return "tile, " + super.kind(); }
    override protected function set size(value:int):void { super.size = value + 1; }
    public function grow():String { size = 5; return describe() + " " + unit(); }
  }
}
trace(new Shape().describe());
trace(new Square(2).describe(), new Square(2).units());
trace(new Tile().describe());
trace(new Tile().grow());

// Static members, constants, class initialisers and class objects as values.
class Counter {
  public static const START:int = 10;
  private static var next:int = START;
  public static var log:String = "init";
  public var id:int;
  public function Counter() { id = next++; }
  public static function reset(to:int):void { next = to; log += ",reset"; }
}
trace(Counter.START, Counter.log);
var a:Counter = new Counter();
var b:Counter = new Counter();
trace(a.id, b.id);
Counter.reset(100);
trace(new Counter().id, Counter.log);
var cls:Class = Counter;
var c:Counter = new cls();
trace(c.id, c is Counter);
// Methods of one block under different scope chains call each other: each finds its own class's
// static of the shared name, and its callers' bindings are not taken for its own. (The parameters
// are untyped: with nothing to coerce, each call runs inside its caller's loop.)
class Left {
  public static var tag:String = "L";
  public function relay(other:*, depth:int):String {
    return depth > 0 ? tag + other.relay(this, depth - 1) : tag;
  }
}
class Right {
  public static var tag:String = "R";
  public function relay(other:*, depth:int):String {
    return depth > 0 ? tag + other.relay(this, depth - 1) : tag;
  }
}
trace(new Left().relay(new Right(), 4), new Right().relay(new Left(), 3));

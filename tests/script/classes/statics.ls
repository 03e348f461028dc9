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

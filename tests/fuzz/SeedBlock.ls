// A small block for the block parser's seed corpus: a class with a field, a method, an accessor and
// an interface, a closure, a loop, an exception handler and constants of each kind, so that the
// fuzzer starts from every section of the format.
interface Named {
  function get name():String;
}
class Counter implements Named {
  public static const LIMIT:uint = 4000000000;
  private var count:int = 0;
  public function get name():String { return "counter"; }
  public function add(step:Number = 1.5):Number {
    count += int(step);
    return count * 0.5;
  }
}
var counter:Counter = new Counter();
var total:Number = 0;
for (var i:int = 0; i < 3; i++) total += counter.add(i);
var describe:Function = function(value:*):String { return String(value) + "!"; };
try {
  throw new RangeError(describe(total));
} catch (e:RangeError) {
  var seen:Array = [e.message, counter.name, Counter.LIMIT, -7, null, undefined, true];
}

// Reads of int constants of the package and of the file, from package functions, a class's methods
// and a closure: small, negative and large values, a constant whose value is computed, a Number and a
// uint constant beside them, and a read made before the file's code has reached the definition
// (the constant holds its value from the start).
package {
  public const SMALL:int = 10;
  public const NEGATIVE:int = -32768;
  public const LARGE:int = 40000;
  public const WIDE:int = 32767;
  public const COMPUTED:int = SMALL * 3 + 1;
  public const HALF:Number = 0.5;
  public const UNSIGNED:uint = 7;

  public function sumTo():int {
    var total:int = 0;
    for (var i:int = 0; i < SMALL; i++) total += i;
    return total;
  }

  public function everyConstant():String {
    return [SMALL, NEGATIVE, LARGE, WIDE, COMPUTED, HALF, UNSIGNED, SMALL + NEGATIVE, WIDE + 1].join(" ");
  }

  public class Counter {
    public var count:int = 0;
    public function countTo():int {
      while (count < SMALL + WIDE) count += 1000;
      return count;
    }
    public function closure():Function {
      return function():int { return SMALL - NEGATIVE; };
    }
  }
}
trace("early", early());
const FILE_LIMIT:int = 5;
function early():int { return FILE_LIMIT; }
function stepsTo():int {
  var steps:int = 0;
  while (steps < FILE_LIMIT) steps++;
  return steps;
}
trace("sum", sumTo());
trace("constants", everyConstant());
var counter:Counter = new Counter();
trace("counter", counter.countTo(), counter.closure()());
trace("file", stepsTo(), early());

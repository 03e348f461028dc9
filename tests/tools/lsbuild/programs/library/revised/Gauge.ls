// The gauges library in a later version, whose add counts each amount twice: a program compiled
// against the first version calls this add, not its copy of the first.
package gauges {
  public final class Gauge {
    public var level:Number = 0;
    public var limit:Number;

    public function Gauge(limit:Number) {
      this.limit = limit;
    }

    // Call nothing (each runs without a frame of its own): copied into compiled callers.
    public function add(amount:Number):Number {
      level += 2 * amount;
      return level > limit ? limit : level;
    }
    public function headroomOf(other:Gauge):Number {
      return other.limit - other.level;
    }
    public static function clamp(value:Number, low:Number, high:Number):Number {
      return value < low ? low : value > high ? high : value;
    }
  }

  // Not final: a class of the program overrides its method.
  public class Dial {
    public function turn(n:int):int {
      return n + 1;
    }
  }
}

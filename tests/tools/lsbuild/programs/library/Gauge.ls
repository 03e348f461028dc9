// A library's classes whose small methods a program compiled against the library runs copies of.
package gauges {
  public final class Gauge {
    public var level:Number = 0;
    public var limit:Number;

    public function Gauge(limit:Number) {
      this.limit = limit;
    }

    // Call nothing (each runs without a frame of its own): copied into compiled callers.
    public function add(amount:Number):Number {
      level += amount;
      return level > limit ? limit : level;
    }
    public function headroomOf(other:Gauge):Number {
      return other.limit - other.level;
    }
    public static function clamp(value:Number, low:Number, high:Number):Number {
      return value < low ? low : value > high ? high : value;
    }

    // Call the others in a loop (each runs with a frame of its own): called through the library's
    // compiled code, not copied.
    public function fill(steps:int, amount:Number):Number {
      var total:Number = 0;
      for (var k:int = 0; k < steps; k++) total += clamp(amount, 0, headroomOf(this)) + String(k).length;
      return total;
    }
    public static function headroomsOf(gauges:Vector.<Gauge>):Number {
      var total:Number = 0;
      for (var k:int = 0; k < gauges.length; k++) total += gauges[k].headroomOf(gauges[k]) + String(k).length;
      return total;
    }
  }

  // Not final: a class of the program overrides its method.
  public class Dial {
    public function turn(n:int):int {
      return n + 1;
    }
  }
}

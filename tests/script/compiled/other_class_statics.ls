// Reads of another class's statics and calls of its static methods, which compiled code makes
// through the class object it notes once the class is made: constants, variables and methods of a
// class in another package and of one in the same package, read before the class is made (from a
// static initialiser of a class made first: the class is still null there), then after, and
// writes to a variable that later reads see, from its own class's code and from outside.
package tuning {
  public class Limits {
    public static const STEPS:int = 3;
    public static const SCALE:Number = 0.25;
    public static const NAME:String = "limits";
    public static var epsilon:Number = 1e-8;
    public static var label:String = "first";
    public static function half(x:Number):Number { return x * 0.5; }
    public static function widen():void { epsilon *= 10; label += "+"; }
  }
}
package {
  import tuning.Limits;

  // Made before Early and Limits: its initialiser reads both while they are still null.
  public class Reader {
    public static var early:String = readEarly() + " | " + readLimits();

    public static function readEarly():String {
      try {
        return "early " + Early.COUNT + " " + Early.total + " " + Early.twice(4);
      } catch (e:Error) {
        return "early not made: " + (e is TypeError) + " " + e.message;
      }
      return "";
    }
    public static function readLimits():String {
      try {
        return "limits " + Limits.STEPS + " " + Limits.epsilon + " " + Limits.half(3);
      } catch (e:Error) {
        return "limits not made: " + (e is TypeError);
      }
      return "";
    }
    public static function constOnly():String {
      try {
        return "const " + Early.COUNT;
      } catch (e:Error) {
        return "const not made: " + (e is TypeError) + " " + e.message;
      }
      return "";
    }
    public static function callOnly(n:int):String {
      try {
        return "call " + Early.twice(n * 2 + 1);
      } catch (e:Error) {
        return "call not made: " + (e is TypeError) + " " + e.message;
      }
      return "";
    }
    public function sum(n:int):Number {
      var s:Number = 0;
      for (var i:int = 0; i < n; i++) s += Limits.half(Limits.epsilon * 1e8) * Limits.STEPS + Limits.SCALE + Early.total;
      return s;
    }
    public function names():String { return Limits.NAME + " " + Limits.label + " " + Early.tag; }
  }

  public class Early {
    public static const COUNT:int = 2;
    public static var total:Number = 1.5;
    public static var tag:String = "early";
    public static var seenByEarly:String = Reader.constOnly() + " | " + Reader.callOnly(1);
    public static function twice(x:int):int { return x * 2; }
    public static function bump():void { total += 1; tag = null; }
  }
}
import tuning.Limits;

trace(Reader.early);
trace(Early.seenByEarly);
trace(Reader.readEarly());
trace(Reader.readLimits());
var reader:Reader = new Reader();
trace("sum", reader.sum(4), reader.names());
Limits.widen();
Early.bump();
trace("after own writes", reader.sum(4), reader.names(), Reader.readLimits());
Limits.epsilon = -0;
Limits.label = null;
Early.total = NaN;
trace("after outside writes", reader.sum(2), reader.names(), 1 / Limits.epsilon);
Limits.epsilon = 2e-8;
Early.total = 0.5;
trace("again", reader.sum(3), Reader.readEarly(), Reader.readLimits());

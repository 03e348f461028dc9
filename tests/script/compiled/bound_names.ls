// Names outside the method that compiled code binds at translation time: file-level constants and
// variables, statics of the method's own class and of another, and the builtin Math constants. A
// variable is read through its slot, so a write anywhere is seen at the next read; a constant keeps
// the value its declaration gives: one of a literal value has it from the start, one of a computed
// value read before its initialiser runs sees the type's default. A value worked out by arithmetic
// and bitwise operators from literals and such constants is one of a literal value (a constant may
// name one defined after it); one that does not fit its type, or names a constant of a computed
// value, is computed when its initialiser runs. Constants of a package, which the compiler also
// initialises in the script's code with the same literal, are bound the same way.
package {
  public const PACKAGE_BYTE:int = -5;
  public const PACKAGE_SHORT:int = 1000;
  public const PACKAGE_INT:int = 100000;
  public const PACKAGE_UINT:uint = 4000000000;
  public const PACKAGE_NUMBER:Number = 2.5;
  public const PACKAGE_NEGATIVE_ZERO:Number = -0;
  public const PACKAGE_FLAG:Boolean = true;
  public const PACKAGE_COMPUTED:int = PACKAGE_BYTE * 2;
  public const PACKAGE_MASK:int = PACKAGE_SHORT | 7;
  public const PACKAGE_NOT_MASK:int = ~PACKAGE_MASK & 0xFFFF;
  public const PACKAGE_SHIFTED:uint = PACKAGE_UINT >>> 4;
  public const PACKAGE_SIGNED_SHIFT:int = -PACKAGE_SHORT >> 2 << 1;
  public const PACKAGE_LATER:Number = PACKAGE_DEFINED_AFTER * 2 + 0.5 - 1 / 4 % 3;
  public const PACKAGE_DEFINED_AFTER:int = 20;
  public const PACKAGE_OVERFLOW:int = PACKAGE_INT * PACKAGE_INT;
  public const PACKAGE_NOT_INTEGRAL:int = PACKAGE_SHORT / 3;

  public var packageCounter:int = 1;

  // A package-level function reads the constants and the variable where only its script's global
  // object is in scope, inside a catch block (a scope of its own) and from a closure.
  public function packageTotals():String {
    var sum:Number = 0;
    for (var i:int = 0; i < 3; i++) sum += PACKAGE_BYTE + PACKAGE_INT + PACKAGE_NUMBER + packageCounter;
    var caught:Number = 0;
    try {
      throw new Error("inner");
    } catch (e:Error) {
      caught = PACKAGE_SHORT + packageCounter;
    }
    var later:Function = function ():Number { return PACKAGE_NUMBER * packageCounter; };
    packageCounter += 10;
    return sum + " " + caught + " " + later() + " " + PACKAGE_FLAG + " " + (1 / PACKAGE_NEGATIVE_ZERO) + " " +
           PACKAGE_UINT + " " + packageCounter;
  }

  public class PackageReader {
    public function read():String {
      var sum:Number = 0;
      for (var i:int = 0; i < 3; i++) sum += PACKAGE_BYTE + PACKAGE_SHORT + PACKAGE_INT + PACKAGE_NUMBER;
      return sum + " " + PACKAGE_UINT + " " + (1 / PACKAGE_NEGATIVE_ZERO) + " " + PACKAGE_FLAG + " " + PACKAGE_COMPUTED;
    }
    public function readFolded():String {
      return PACKAGE_MASK + " " + PACKAGE_NOT_MASK + " " + PACKAGE_SHIFTED + " " + PACKAGE_SIGNED_SHIFT + " " +
             PACKAGE_LATER + " " + PACKAGE_DEFINED_AFTER + " " + PACKAGE_OVERFLOW + " " + PACKAGE_NOT_INTEGRAL;
    }
  }
}
trace("early", readLimit(), readScale(), readName(), readComputed(), new PackageReader().read());
trace("early folded", readTripled(), readAfterComputed(), new PackageReader().readFolded());
trace("package function", packageTotals());
trace("package function again", packageTotals());

const LIMIT:int = 7;
const SCALE:Number = 0.5;
const NAME:String = "limit";
const ORIGIN:Object = {x: 1, y: 2};
const HUGE:uint = 4000000000;
const COMPUTED:Number = Math.sqrt(4);
const TRIPLED:int = LIMIT * 3;
const AFTER_COMPUTED:Number = COMPUTED + LIMIT;
var counter:int = 10;
var ratio:Number = 1.5;
var label:String = "first";

function readLimit():int { return LIMIT; }
function readScale():Number { return SCALE; }
function readName():String { return NAME; }
function readComputed():Number { return COMPUTED; }
function readTripled():int { return TRIPLED; }
function readAfterComputed():Number { return AFTER_COMPUTED; }
function readCounter():int { return counter; }
function bump():void { counter += 5; ratio = -0; label = null; }

class Settings {
  public static const STEPS:int = 3;
  public static const FACTOR:Number = -0;
  public static const ENABLED:Boolean = true;
  public static const MASK:uint = 0xFFFFFFFF;
  public static var level:Number = 2;
  public static var name:String = "settings";

  public function total():Number {
    var sum:Number = 0;
    for (var i:int = 0; i < STEPS; i++) sum += level + FACTOR;
    return sum;
  }
  public function raise():void { level *= 10; name += "!"; }
  public static function flags():String { return ENABLED + " " + MASK + " " + (1 / FACTOR); }
}

class Reader {
  public function read():String { return Settings.STEPS + " " + Settings.level + " " + Settings.name; }
}

trace("constants", LIMIT, SCALE, NAME, HUGE, readLimit(), readScale(), readName());
trace("folded constants", TRIPLED, readTripled(), AFTER_COMPUTED, readAfterComputed());
trace("object constant", ORIGIN.x, ORIGIN.y);
ORIGIN.x = 5;
trace("object constant changed", ORIGIN.x);
trace("variables", counter, ratio, label, readCounter());
bump();
trace("after write", counter, 1 / ratio, label, readCounter());
counter = -3;
trace("rebound", readCounter());

var settings:Settings = new Settings();
var reader:Reader = new Reader();
trace("statics", settings.total(), Settings.flags(), reader.read());
settings.raise();
trace("statics after write", settings.total(), reader.read());
Settings.level = NaN;
trace("statics set outside", settings.total(), reader.read());

trace("math constants", Math.PI, Math.E, Math.SQRT2, Math.LN2 * Math.LOG2E);
var sum:Number = 0;
for (var i:int = 0; i < 4; i++) sum += Math.PI * LIMIT + SCALE;
trace("in a loop", sum);

// Small methods that call no script code run compiled without linking their frame, and their callers
// call them directly: what a caller sees must not change. An error raised inside such a method names
// it in the stack trace, also after it ran many times without one and when it is caught and the next
// error comes from elsewhere; a null receiver fails at the call; arguments convert to the declared
// types; an override is the method called; recursion and static fields keep working.
package leafcalls {
  public class Point {
    public var x:Number;
    public var y:Number;
    public var next:Point;

    public function Point(x:Number, y:Number) {
      this.x = x;
      this.y = y;
    }

    // Reads a field of another point: null there raises the error inside this method.
    public final function dot(other:Point):Number { return x * other.x + y * other.y; }

    // A field of the linked point, two objects away.
    public final function nextX():Number { return next.x; }

    public final function scaled(k:int, flag:Boolean):Number { return flag ? x * k : -k; }

    public function size():int { return 1; }

    public static var made:int = 0;
    public static function count():int { return made; }
    public static function bump():void { made = made + 1; }
  }

  public class BigPoint extends Point {
    public function BigPoint(x:Number, y:Number) { super(x, y); }
    override public function size():int { return 2; }
  }

  public function lengthOf(p:Point):Number { return Math.sqrt(p.dot(p)); }

  public function deep(p:Point, depth:int):Number {
    if (depth == 0) return p.nextX();
    return deep(p, depth - 1) + 1;
  }

  public function factorial(n:int):Number { return n <= 1 ? 1 : n * factorial(n - 1); }
}

import leafcalls.*;

function firstLine(e:Error):String { return e.getStackTrace().split("\n").slice(0, 4).join(" | "); }

var a:Point = new Point(3, 4);
var b:Point = new Point(1, 2);

// The fast path many times, then the error inside the leaf.
var total:Number = 0;
for (var i:int = 0; i < 1000; i++) total += a.dot(b);
trace("dot", total, lengthOf(a));
try {
  a.dot(null);
} catch (e:TypeError) {
  trace("inside:", e.errorID, firstLine(e));
}
try {
  lengthOf(null);
} catch (e:TypeError) {
  trace("at the call:", e.errorID, firstLine(e));
}
try {
  deep(a, 2);
} catch (e:TypeError) {
  trace("below recursion:", e.errorID, firstLine(e));
}

// After a caught error inside a leaf, an error from elsewhere has its own trace only.
function fails():void { throw new RangeError("elsewhere"); }
try {
  fails();
} catch (e:RangeError) {
  trace("then:", firstLine(e));
}

// A null receiver of the call itself.
var none:Point = null;
try {
  none.dot(a);
} catch (e:TypeError) {
  trace("null receiver:", e.errorID, firstLine(e));
}

// Arguments convert to the declared types (int truncates, Boolean tests truth), and defaults stay.
var loose:* = "7.9";
trace("coerced", a.scaled(2.9, true), a.scaled(loose, 1 as Boolean), a.scaled(-3.5, false), a.scaled(loose, null));

// The subclass's override is called through the base type; statics read and written.
var shapes:Array = [a, new BigPoint(0, 0), b];
var sizes:int = 0;
for each (var p:Point in shapes) sizes += p.size();
Point.bump();
Point.bump();
trace("sizes", sizes, "count", Point.count());

// Recursion.
trace("factorial", factorial(10), deep(makeChain(), 3));
function makeChain():Point {
  var p:Point = new Point(0, 0);
  p.next = new Point(5, 0);
  return p;
}

// Uncaught: the error inside the leaf ends the program with its trace.
a.nextX();
trace("not reached");

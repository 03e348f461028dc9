// Sorts by comparison functions that take two ints and answer an int, over int vectors and arrays:
// ascending and descending differences (which wrap past int range), a key with ties, a comparator
// that answers the same for every pair, a method of an instance as the comparator, values that are
// not all ints, the DESCENDING option, and a comparator that throws part way through.
package {
  public class Around {
    private var centre:int;
    public function Around(centre:int) { this.centre = centre; }
    public function byDistance(a:int, b:int):int {
      const da:int = a > centre ? a - centre : centre - a;
      const db:int = b > centre ? b - centre : centre - b;
      return da != db ? da - db : a - b;
    }
  }
}

function ascending(a:int, b:int):int { return a - b; }
function descending(a:int, b:int):int { return b - a; }
function byLastDigitThenValue(a:int, b:int):int {
  const ka:int = (a % 10 + 10) % 10;
  const kb:int = (b % 10 + 10) % 10;
  return ka != kb ? ka - kb : (a < b ? -1 : (a > b ? 1 : 0));
}
function alwaysLess(a:int, b:int):int { return -1; }
function failsOnSeven(a:int, b:int):int {
  if (a == 7 || b == 7) throw new Error("seven");
  return a - b;
}

var base:Array = [31, -4, 7, 1000000, -2147483647, 12, 7, 0, -19, 2147483647, 55, 21, -4, 3];
var comparators:Array = [["ascending", ascending], ["descending", descending],
                         ["lastDigitThenValue", byLastDigitThenValue], ["alwaysLess", alwaysLess],
                         ["byDistanceFrom10", new Around(10).byDistance]];
for each (var entry:Array in comparators) {
  var vector:Vector.<int> = Vector.<int>(base);
  var array:Array = base.concat();
  trace(entry[0], "vector", vector.sort(entry[1]).join(" "));
  trace(entry[0], "array", array.sort(entry[1]).join(" "));
}

// Not every value an int: a Number beyond int range and a string reach the comparator converted.
var mixed:Array = [5, 3000000000, "2", -1, 4.5];
trace("mixed", mixed.sort(ascending).join(" "));
trace("descending option", [9, -3, 14, 0, 2].sort(ascending, Array.DESCENDING).join(" "));

var failing:Vector.<int> = new <int>[9, 2, 7, 4, 1];
try {
  failing.sort(failsOnSeven);
} catch (e:Error) {
  trace("thrown", e.message, "left as it was", failing.join(" "));
}

// Sorts by comparators whose whole body is the difference of their two parameters, over int vectors
// and arrays whose values span less than the int range (where an int difference gives the values'
// order), exactly the int range's width, and more (where it wraps); ascending and descending, with
// ties, with an int and a Number result, as a package function and as a closure, the DESCENDING
// option, and a sort whose values are not all ints.
package {
  public function ascending(a:int, b:int):int { return a - b; }
  public function descending(a:int, b:int):int { return b - a; }
  public function ascendingNumber(a:int, b:int):Number { return a - b; }
  public function ascendingOfNumbers(a:Number, b:Number):int { return a - b; }
  public function firstOnly(a:int, b:int):int { return a - a; }
}

var narrow:Array = [31, -4, 7, 1000000, -1000000000, 12, 7, 0, -19, 1000000000, 55, 21, -4, 3];
var fullWidth:Array = [2147483647, 0, 7, 2147483647, 1, 3, 0, 12];
var wide:Array = [-1, 2147483647, 0, 3, -2147483648, 5, 2147483647, -7];
var byClosure:Function = function (a:int, b:int):int { return a - b; };
var comparators:Array = [["ascending", ascending], ["descending", descending],
                         ["ascendingNumber", ascendingNumber], ["ascendingOfNumbers", ascendingOfNumbers],
                         ["firstOnly", firstOnly], ["closure", byClosure]];
var sets:Array = [["narrow", narrow], ["fullWidth", fullWidth], ["wide", wide]];
for each (var set:Array in sets) {
  for each (var entry:Array in comparators) {
    trace(set[0], entry[0], "vector", Vector.<int>(set[1]).sort(entry[1]).join(" "));
    trace(set[0], entry[0], "array", set[1].concat().sort(entry[1]).join(" "));
  }
}
trace("descending option", narrow.concat().sort(ascending, Array.DESCENDING).join(" "));
trace("unique", [3, 1, 2].sort(ascending, Array.UNIQUESORT).join(" "), [3, 1, 3].sort(ascending, Array.UNIQUESORT));
trace("indexes", narrow.sort(ascending, Array.RETURNINDEXEDARRAY).join(" "));
trace("not all ints", [5, 2.5, -1, 3000000000, 4].sort(ascending).join(" "),
      [5, 2.5, -1, 3000000000, 4].sort(ascendingNumber).join(" "));
var longer:Vector.<int> = new Vector.<int>();
var seed:int = 7;
for (var i:int = 0; i < 2000; i++) {
  seed = (seed * 16807) % 2147483647;
  longer.push(seed % 100000 - 50000);
}
longer.sort(ascending);
var ordered:Boolean = true;
for (var k:int = 1; k < longer.length; k++) ordered = ordered && longer[k - 1] <= longer[k];
trace("longer", ordered, longer[0], longer[1000], longer[1999]);

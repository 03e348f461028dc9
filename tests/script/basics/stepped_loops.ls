// Loops whose step and test run together: two registers stepped toward each other and compared
// (`lo++; hi--` under `<`, `<=` and `!=`, over even and odd spans, none and one step), and a register
// stepped and compared with int constants of the package (small, past eight bits, negative) under
// `<` and `<=`, including bounds the loop starts at or past.
package {
  public const SMALL:int = 7;
  public const WIDE:int = 300;
  public const BELOW:int = -5;

  public function meet(lo:int, hi:int):String {
    var steps:int = 0;
    var a:int = lo;
    var b:int = hi;
    while (a < b) {
      steps += b - a;
      a++;
      b--;
    }
    var c:int = lo;
    var d:int = hi;
    do {
      steps++;
      c++;
      d--;
    } while (c <= d);
    var e:int = lo;
    var f:int = hi;
    var g:int = 0;
    if (hi > lo && ((hi - lo) & 1) == 0) {
      do {
        g++;
        e++;
        f--;
      } while (e != f);
    }
    return steps + " " + a + " " + b + " " + c + " " + d + " " + g;
  }

  public function counted(start:int):String {
    var small:int = 0;
    var wide:int = 0;
    var below:int = 0;
    var i:int;
    for (i = start; i < SMALL; i++) small += i;
    for (var j:int = start; j <= WIDE; j++) wide += j;
    for (var k:int = start - 30; k < BELOW; k++) below -= k;
    return small + " " + wide + " " + below + " " + i + " " + j + " " + k;
  }
}
var spans:Array = [[0, 0], [0, 1], [0, 2], [3, 10], [-4, 5], [10, 3], [-2147483647, -2147483640]];
for each (var span:Array in spans) trace(span, meet(span[0], span[1]));
var starts:Array = [0, 6, 7, 8, -40, 299, 300, 301, 1000];
for each (var start:int in starts) trace(start, counted(start));

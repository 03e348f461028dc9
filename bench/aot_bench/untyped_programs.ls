// The benchmark programs of bench/interp_bench/programs.ls without type annotations, so that
// compiled code can bind nothing early: names go through the block's caches and calls through the
// generic entry. The names are those of the typed set, so that driver.ls and driver.js (with the
// same JavaScript programs) serve both.
package {
  public function fib(n) {
    return n < 2 ? n : fib(n - 1) + fib(n - 2);
  }
  public function bench_fib() {
    return fib(20);
  }

  public function bench_typedLoop() {
    var sum = 0;
    for (var i = 0; i < 100000; i++) {
      sum = (sum + i * i) & 0xFFFFFF;
    }
    return sum;
  }

  public class Point {
    public var x;
    public var y;
    public function Point(x, y) {
      this.x = x;
      this.y = y;
    }
    public function lengthSquared() {
      return x * x + y * y;
    }
  }
  public function bench_properties() {
    var p = new Point(0, 0);
    var total = 0;
    for (var i = 0; i < 20000; i++) {
      p.x = i;
      p.y = p.x + 1;
      total += p.lengthSquared() - p.x * p.y;
    }
    return total;
  }

  public function bench_strings() {
    var text = "";
    for (var i = 0; i < 2000; i++) {
      text += "item" + i + ";";
    }
    return text.length;
  }

  public function difference(a, b) {
    return a - b;
  }
  public function compareInts(a, b) {
    return difference(a, b);
  }
  public function bench_sortComparator() {
    var values = [];
    var x = 1;
    for (var i = 0; i < 3000; i++) {
      x = (x * 75 + 74) % 65537;
      values.push(x);
    }
    values.sort(compareInts);
    var total = 0;
    for (var k = 0; k < 3000; k++) {
      total += values[k] * (k % 7);
    }
    return total;
  }
}

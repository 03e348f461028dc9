// Programs without type annotations, so that compiled code can bind nothing early: every name is
// looked up through the block's caches and every call goes through the generic entry. programs.js
// holds the same programs in JavaScript. Each bench_* function does one unit of work and answers a
// value the harness checks.
package {
  public function fib(n) {
    return n < 2 ? n : fib(n - 1) + fib(n - 2);
  }
  public function bench_fib() {
    return fib(20);
  }

  public function bench_loop() {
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

  // Two classes seen at the same access and call sites in turn.
  public class Circle {
    public var r;
    public function Circle(r) { this.r = r; }
    public function area() { return 3 * r * r; }
  }
  public class Square {
    public var side;
    public var r;
    public function Square(side) { this.side = side; this.r = side; }
    public function area() { return side * side; }
  }
  public function bench_polymorphic() {
    var shapes = [new Circle(1), new Square(2), new Circle(3), new Square(4)];
    var total = 0;
    for (var i = 0; i < 20000; i++) {
      var shape = shapes[i & 3];
      total += shape.area() + shape.r;
    }
    return total;
  }

  public function bench_dynamic() {
    var o = {count: 0, step: 2};
    for (var i = 0; i < 20000; i++) {
      o.count = o.count + o.step;
    }
    return o.count;
  }

  public function bench_strings() {
    var text = "";
    for (var i = 0; i < 2000; i++) {
      text += "item" + i + ";";
    }
    return text.length;
  }
}

// The untyped benchmark programs in JavaScript, the same work as programs.ls.

function fib(n) {
  return n < 2 ? n : fib(n - 1) + fib(n - 2);
}
function bench_fib() {
  return fib(20);
}

function bench_loop() {
  var sum = 0;
  for (var i = 0; i < 100000; i++) {
    sum = (sum + i * i) & 0xFFFFFF;
  }
  return sum;
}

function Point(x, y) {
  this.x = x;
  this.y = y;
}
Point.prototype.lengthSquared = function() {
  return this.x * this.x + this.y * this.y;
};
function bench_properties() {
  var p = new Point(0, 0);
  var total = 0;
  for (var i = 0; i < 20000; i++) {
    p.x = i;
    p.y = p.x + 1;
    total += p.lengthSquared() - p.x * p.y;
  }
  return total;
}

function Circle(r) { this.r = r; }
Circle.prototype.area = function() { return 3 * this.r * this.r; };
function Square(side) { this.side = side; this.r = side; }
Square.prototype.area = function() { return this.side * this.side; };
function bench_polymorphic() {
  var shapes = [new Circle(1), new Square(2), new Circle(3), new Square(4)];
  var total = 0;
  for (var i = 0; i < 20000; i++) {
    var shape = shapes[i & 3];
    total += shape.area() + shape.r;
  }
  return total;
}

function bench_dynamic() {
  var o = {count: 0, step: 2};
  for (var i = 0; i < 20000; i++) {
    o.count = o.count + o.step;
  }
  return o.count;
}

function bench_strings() {
  var text = "";
  for (var i = 0; i < 2000; i++) {
    text += "item" + i + ";";
  }
  return text.length;
}

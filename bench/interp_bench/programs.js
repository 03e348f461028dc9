// The interpreter benchmark programs in JavaScript, the same work as programs.ls.

function fib(n) {
  return n < 2 ? n : fib(n - 1) + fib(n - 2);
}
function bench_fib() {
  return fib(20);
}

function bench_typedLoop() {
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

function bench_strings() {
  var text = "";
  for (var i = 0; i < 2000; i++) {
    text += "item" + i + ";";
  }
  return text.length;
}

function difference(a, b) {
  return a - b;
}
function compareInts(a, b) {
  return difference(a, b);
}
function bench_sortComparator() {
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

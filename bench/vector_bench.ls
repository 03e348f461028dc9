// Vector.<Number> arithmetic, the same program as vector_bench.js: fill, an element-wise
// multiply-add over three vectors, a dot product and a push/pop pass, repeated. Prints one line per
// kernel: its name, the milliseconds it took and a checksum.
function now():Number { return new Date().time; }

const N:int = 100000;
const ROUNDS:int = 50;

var a:Vector.<Number> = new Vector.<Number>(N, true);
var b:Vector.<Number> = new Vector.<Number>(N, true);
var c:Vector.<Number> = new Vector.<Number>(N, true);

var start:Number = now();
for (var r:int = 0; r < ROUNDS; r++) {
  for (var i:int = 0; i < N; i++) {
    a[i] = i * 0.5;
    b[i] = (N - i) * 0.25;
  }
}
trace("fill", now() - start, a[N - 1] + b[1]);

start = now();
for (r = 0; r < ROUNDS; r++) {
  for (i = 0; i < N; i++) c[i] = a[i] * b[i] + c[i] * 0.5;
}
trace("madd", now() - start, c[N / 2]);

start = now();
var dot:Number = 0;
for (r = 0; r < ROUNDS; r++) {
  dot = 0;
  for (i = 0; i < N; i++) dot += a[i] * b[i];
}
trace("dot", now() - start, dot);

start = now();
var stack:Vector.<Number> = new Vector.<Number>();
var sum:Number = 0;
for (r = 0; r < ROUNDS / 5; r++) {
  for (i = 0; i < N; i++) stack.push(i * 1.5);
  while (stack.length > 0) sum += stack.pop();
}
trace("pushpop", now() - start, sum);

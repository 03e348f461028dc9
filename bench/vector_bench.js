// The program of vector_bench.ls over Float64Array (fixed length) and a plain array (push/pop).
function now() { return Date.now(); }

const N = 100000;
const ROUNDS = 50;

const a = new Float64Array(N);
const b = new Float64Array(N);
const c = new Float64Array(N);

let start = now();
for (let r = 0; r < ROUNDS; r++) {
  for (let i = 0; i < N; i++) {
    a[i] = i * 0.5;
    b[i] = (N - i) * 0.25;
  }
}
console.log("fill", now() - start, a[N - 1] + b[1]);

start = now();
for (let r = 0; r < ROUNDS; r++) {
  for (let i = 0; i < N; i++) c[i] = a[i] * b[i] + c[i] * 0.5;
}
console.log("madd", now() - start, c[N / 2]);

start = now();
let dot = 0;
for (let r = 0; r < ROUNDS; r++) {
  dot = 0;
  for (let i = 0; i < N; i++) dot += a[i] * b[i];
}
console.log("dot", now() - start, dot);

start = now();
const stack = [];
let sum = 0;
for (let r = 0; r < ROUNDS / 5; r++) {
  for (let i = 0; i < N; i++) stack.push(i * 1.5);
  while (stack.length > 0) sum += stack.pop();
}
console.log("pushpop", now() - start, sum);

// The spectral norm of the infinite matrix A with a(i, j) = 1 / ((i + j)(i + j + 1) / 2 + i + 1),
// by the power method on A transposed times A, cut to N by N. The checksum is the norm.
'use strict';
const N = 2000;
const ROUNDS = 10;

function a(i, j) { return 1 / ((((i + j) * (i + j + 1)) >> 1) + i + 1); }

// out = A v
function multiplyA(v, out) {
  const n = v.length;
  for (let i = 0; i < n; i++) {
    let sum = 0;
    for (let j = 0; j < n; j++) sum += a(i, j) * v[j];
    out[i] = sum;
  }
}

// out = A^T v
function multiplyATransposed(v, out) {
  const n = v.length;
  for (let i = 0; i < n; i++) {
    let sum = 0;
    for (let j = 0; j < n; j++) sum += a(j, i) * v[j];
    out[i] = sum;
  }
}

function multiplyATA(v, out, scratch) {
  multiplyA(v, scratch);
  multiplyATransposed(scratch, out);
}

function benchmark() {
  const u = new Float64Array(N).fill(1);
  const v = new Float64Array(N);
  const scratch = new Float64Array(N);
  for (let round = 0; round < ROUNDS; round++) {
    multiplyATA(u, v, scratch);
    multiplyATA(v, u, scratch);
  }
  let vBv = 0, vv = 0;
  for (let i = 0; i < N; i++) { vBv += u[i] * v[i]; vv += v[i] * v[i]; }
  return Math.sqrt(vBv / vv).toFixed(9);
}

module.exports = { benchmark };

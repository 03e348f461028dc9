// Fannkuch-redux: every permutation of 1..N in the order of the counting scheme below; each is
// flipped (its first k elements reversed, k its first element) until 1 comes first. The checksum
// is the alternating sum of the flip counts and the largest count.
'use strict';
const N = 10;

function benchmark() {
  const perm = new Int32Array(N);
  const perm1 = new Int32Array(N);
  const count = new Int32Array(N);
  for (let i = 0; i < N; i++) perm1[i] = i;
  let maxFlips = 0, checksum = 0, permutationIndex = 0, r = N;
  for (;;) {
    while (r !== 1) { count[r - 1] = r; r--; }
    for (let i = 0; i < N; i++) perm[i] = perm1[i];
    let flips = 0;
    let first = perm[0];
    while (first !== 0) {
      for (let lo = 0, hi = first; lo < hi; lo++, hi--) {
        const t = perm[lo]; perm[lo] = perm[hi]; perm[hi] = t;
      }
      flips++;
      first = perm[0];
    }
    if (flips > maxFlips) maxFlips = flips;
    checksum += permutationIndex % 2 === 0 ? flips : -flips;
    // The next permutation: rotate the first r + 1 elements left until a counter is left over.
    for (;;) {
      if (r === N) return checksum + ' ' + maxFlips;
      const perm0 = perm1[0];
      for (let i = 0; i < r; i++) perm1[i] = perm1[i + 1];
      perm1[r] = perm0;
      count[r]--;
      if (count[r] > 0) break;
      r++;
    }
    permutationIndex++;
  }
}

module.exports = { benchmark };

// Fannkuch-redux: every permutation of 1..N in the order of the counting scheme below; each is
// flipped (its first k elements reversed, k its first element) until 1 comes first. The checksum
// is the alternating sum of the flip counts and the largest count.
package {
  public const N:int = 10;

  public function benchmark():String {
    var perm:Vector.<int> = new Vector.<int>(N);
    var perm1:Vector.<int> = new Vector.<int>(N);
    var count:Vector.<int> = new Vector.<int>(N);
    for (var i:int = 0; i < N; i++) perm1[i] = i;
    var maxFlips:int = 0;
    var checksum:int = 0;
    var permutationIndex:int = 0;
    var r:int = N;
    for (;;) {
      while (r != 1) {
        count[r - 1] = r;
        r--;
      }
      for (var k:int = 0; k < N; k++) perm[k] = perm1[k];
      var flips:int = 0;
      var first:int = perm[0];
      while (first != 0) {
        var lo:int = 0;
        var hi:int = first;
        while (lo < hi) {
          var t:int = perm[lo];
          perm[lo] = perm[hi];
          perm[hi] = t;
          lo++;
          hi--;
        }
        flips++;
        first = perm[0];
      }
      if (flips > maxFlips) maxFlips = flips;
      checksum += (permutationIndex & 1) == 0 ? flips : -flips;
      // The next permutation: rotate the first r + 1 elements left until a counter is left over.
      for (;;) {
        if (r == N) return checksum + " " + maxFlips;
        var perm0:int = perm1[0];
        for (var m:int = 0; m < r; m++) perm1[m] = perm1[m + 1];
        perm1[r] = perm0;
        count[r]--;
        if (count[r] > 0) break;
        r++;
      }
      permutationIndex++;
    }
    return "";
  }
}

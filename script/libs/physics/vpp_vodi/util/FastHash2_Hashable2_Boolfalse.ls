// A set of integer pairs: a chained hash table over 2^20 fixed buckets whose entries are their own
// chain nodes, so adding allocates nothing. (a, b) and (b, a) are different pairs. A bucket's first
// entry stays first until it is removed: a later entry goes in right after it. Entries are compared
// by identity when they leave and by keys when they are looked up; several may carry one pair.
package vpp_vodi.util {
  public class FastHash2_Hashable2_Boolfalse {
    private static const BUCKETS:int = 1048576;

    public var table:Vector.<Hashable2_Boolfalse> = new Vector.<Hashable2_Boolfalse>(BUCKETS, true);
    // Entries added less entries removed; clear sets it back to 0.
    public var cnt:int = 0;

    public function FastHash2_Hashable2_Boolfalse() {}

    // (id * 106039 + di) in 32-bit arithmetic, its low 20 bits: inside the table for any keys.
    private static function bucketOf(id:int, di:int):int {
      return (id * 106039 + di) & 0xFFFFF;
    }

    // Unlinks `arb` from its bucket's chain. An entry the chain does not hold changes nothing: not the
    // chain, not its own link, not the count.
    public function remove(arb:Hashable2_Boolfalse):void {
      var h:int = bucketOf(arb.id, arb.di);
      var cur:Hashable2_Boolfalse = table[h];
      if (cur == arb) {
        table[h] = arb.hnext;
      } else {
        while (cur != null && cur.hnext != arb) cur = cur.hnext;
        if (cur == null) return;
        cur.hnext = arb.hnext;
      }
      arb.hnext = null;
      cnt--;
    }

    // The steps of add: it does not look for the pair first.
    public function maybeAdd(arb:Hashable2_Boolfalse):void {
      add(arb);
    }

    public function has(id:int, di:int):Boolean {
      var cur:Hashable2_Boolfalse = table[bucketOf(id, di)];
      while (cur != null) {
        if (cur.id == id && cur.di == di) return true;
        cur = cur.hnext;
      }
      return false;
    }

    // Every chain unlinked and every bucket emptied; the entries go to no pool.
    public function clear():void {
      for (var i:int = 0; i < BUCKETS; i++) {
        var cur:Hashable2_Boolfalse = table[i];
        if (cur == null) continue;
        while (cur != null) {
          var following:Hashable2_Boolfalse = cur.hnext;
          cur.hnext = null;
          cur = following;
        }
        table[i] = null;
      }
      cnt = 0;
    }

    // Into an empty bucket as its first entry, else right after the first.
    public function add(arb:Hashable2_Boolfalse):void {
      var h:int = bucketOf(arb.id, arb.di);
      var first:Hashable2_Boolfalse = table[h];
      if (first == null) {
        table[h] = arb;
        arb.hnext = null;
      } else {
        arb.hnext = first.hnext;
        first.hnext = arb;
      }
      cnt++;
    }
  }
}

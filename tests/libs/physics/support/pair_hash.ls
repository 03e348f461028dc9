// The integer-pair hash: buckets found by where an entry lands in the table (the bucket of (1, 2),
// of the extreme keys), the chain order A, C, B of one bucket, key order, removal of first, later and
// absent entries (an entry the table does not hold changes nothing), clear, and the entry pool's order.
// The movie's entry script does it all and makes no display object, so lsrun and a program compiled
// with the library print the same.
package {
  import lumio.display.Sprite;

  // The document class: all the checks run in the entry script below.
  public class pair_hash extends Sprite {}
}

import lumio.utils.Dictionary;

import vpp_vodi.util.FastHash2_Hashable2_Boolfalse;
import vpp_vodi.util.Hashable2_Boolfalse;

function entry(id:int, di:int):Hashable2_Boolfalse {
  return Hashable2_Boolfalse.get(id, di, true);
}

function chain(table:FastHash2_Hashable2_Boolfalse, bucket:int, names:Dictionary):String {
  var shown:Array = [];
  for (var e:Hashable2_Boolfalse = table.table[bucket]; e != null; e = e.hnext) shown.push(names[e]);
  return shown.join(" ");
}

var table:FastHash2_Hashable2_Boolfalse = new FastHash2_Hashable2_Boolfalse();
trace("new table: buckets", table.table.length, "fixed", table.table.fixed, "cnt", table.cnt, "has (0, 0)",
      table.has(0, 0), "has (-1, -1)", table.has(-1, -1));

// Each pair: where its entry lands.
var pairs:Array = [[0, 0], [1, 0], [0, 106039], [1, 2], [2, 1], [-1, 0], [0, -1], [10, 0], [9, 106039],
                   [2147483647, 2147483647], [-2147483648, -2147483648], [-2147483648, 2147483647]];
for each (var pair:Array in pairs) {
  var probe:Hashable2_Boolfalse = entry(pair[0], pair[1]);
  table.add(probe);
  trace("bucket of (" + pair[0] + ", " + pair[1] + "):", table.table.indexOf(probe), "has",
        table.has(pair[0], pair[1]));
  table.remove(probe);
}
trace("after the probes: cnt", table.cnt, "has (1, 2)", table.has(1, 2));

var names:Dictionary = new Dictionary();
var a:Hashable2_Boolfalse = entry(1, 0);
var b:Hashable2_Boolfalse = entry(0, 106039);
var c:Hashable2_Boolfalse = entry(1, 0);
names[a] = "A";
names[b] = "B";
names[c] = "C";
table.add(a);
table.add(b);
table.maybeAdd(c);
trace("chain of bucket 106039:", chain(table, 106039, names), "cnt", table.cnt);
table.add(entry(3, 5));
trace("has (3, 5)", table.has(3, 5), "has (5, 3)", table.has(5, 3));

var absent:Hashable2_Boolfalse = entry(1, 0);
absent.hnext = c;
table.remove(absent);
var stranger:Hashable2_Boolfalse = entry(77, 88);
table.remove(stranger);
trace("remove of entries not held: chain", chain(table, 106039, names), "cnt", table.cnt,
      "their links kept", absent.hnext === c, stranger.hnext);

table.remove(a);
trace("first entry removed: chain", chain(table, 106039, names), "has (1, 0)", table.has(1, 0),
      "has (0, 106039)", table.has(0, 106039), "its link", a.hnext);
table.remove(c);
trace("twin removed: has (1, 0)", table.has(1, 0), "cnt", table.cnt);

table.clear();
trace("cleared: has (0, 106039)", table.has(0, 106039), "has (3, 5)", table.has(3, 5), "bucket",
      table.table[106039], "links", b.hnext, "cnt", table.cnt, "pool", Hashable2_Boolfalse.vpp_pool);

// Entries given back are taken again last first, keeping what the getters do not set.
var ordered:Array = [[5, 3], [3, 3], [-2, 1]];
for each (var keys:Array in ordered) {
  var o:Hashable2_Boolfalse = Hashable2_Boolfalse.ordered_get(keys[0], keys[1], false);
  trace("ordered_get(" + keys[0] + ", " + keys[1] + "):", o.id, o.di, o.value);
}
var e1:Hashable2_Boolfalse = entry(1, 1);
var e2:Hashable2_Boolfalse = entry(2, 2);
e1.next = Hashable2_Boolfalse.vpp_pool;
Hashable2_Boolfalse.vpp_pool = e1;
e2.next = Hashable2_Boolfalse.vpp_pool;
Hashable2_Boolfalse.vpp_pool = e2;
var first:Hashable2_Boolfalse = Hashable2_Boolfalse.getpersist(4, 4);
var second:Hashable2_Boolfalse = Hashable2_Boolfalse.ordered_get_persist(6, 5);
trace("pool order: E2 first", first === e2, "then E1", second === e1, "values kept", first.value, second.value,
      "keys", second.id, second.di, "links cleared", first.next, second.next, "pool", Hashable2_Boolfalse.vpp_pool);
trace("get sets the value:", Hashable2_Boolfalse.get(0, 0, false).value, "new entry",
      new Hashable2_Boolfalse().value);

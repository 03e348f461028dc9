// The ordered sets: 10,000 seeded inserts, removals and moves (an element removed through the node it
// keeps, given a new key and inserted again), each followed by a walk that checks the red-black tree
// (black root, no red node under a red one, one black height, parent links) and its order against a
// sorted Array kept beside it, and every element's node through the swap notifications. Then the set
// operations on small sets: searches, bounds, equivalent elements, free-list reuse, clearing order.
package {
  import lumio.display.Sprite;

  import doubles.Keyed;

  import testsupport.attempt;

  import vpp_vodi.util.VPP_Set_VPP_CbSetPair;

  public class sets extends Sprite {
    private static var seed:uint = 12345;

    private static function random(bound:int):int {
      seed = uint(seed * 1103515245 + 12345) & 0x7FFFFFFF;
      return int((seed >> 8) % bound);
    }

    private static function byKey(a:Object, b:Object):Boolean {
      return a.key < b.key;
    }

    private static function swapNodes(a:Object, b:Object):void {
      var t:Object = a.node;
      a.node = b.node;
      b.node = t;
    }

    private static function newSet(lt:Function, swapped:Function = null):VPP_Set_VPP_CbSetPair {
      var set:VPP_Set_VPP_CbSetPair = new VPP_Set_VPP_CbSetPair();
      set.lt = lt;
      set.swapped = swapped;
      return set;
    }

    // The black height of the subtree at n, or a text naming the first broken rule.
    private static function blackHeight(n:VPP_Set_VPP_CbSetPair, above:VPP_Set_VPP_CbSetPair):* {
      if (n == null) return 1;
      if (n.parent !== above) return "broken parent link";
      if (n.colour != 0 && n.colour != 1) return "colour " + n.colour;
      if (n.colour == 0 && above != null && above.colour == 0) return "red under red";
      var left:* = blackHeight(n.prev, n);
      if (left is String) return left;
      var right:* = blackHeight(n.next, n);
      if (right is String) return right;
      if (left != right) return "black heights " + left + " and " + right;
      return left + n.colour;
    }

    // Null when the set and the sorted array agree, else what is wrong.
    private static function check(set:VPP_Set_VPP_CbSetPair, sorted:Array):String {
      if (set.parent != null && set.parent.colour != 1) return "red root";
      var height:* = blackHeight(set.parent, null);
      if (height is String) return height;
      var i:int = 0;
      for (var n:VPP_Set_VPP_CbSetPair = set.parent == null ? null : leftmost(set.parent); n != null;
           n = set.successor_node(n)) {
        if (n.data !== sorted[i]) return "order differs at " + i;
        if (Keyed(n.data).node !== n) return "element's node lost at " + i;
        i++;
      }
      return i == sorted.length ? null : "size " + i + " against " + sorted.length;
    }

    private static function leftmost(n:VPP_Set_VPP_CbSetPair):VPP_Set_VPP_CbSetPair {
      while (n.prev != null) n = n.prev;
      return n;
    }

    // Where an element goes in the sorted array: after every element with a key not above its own.
    private static function upperIndex(sorted:Array, key:int):int {
      var lo:int = 0;
      var hi:int = sorted.length;
      while (lo < hi) {
        var mid:int = (lo + hi) >> 1;
        if (sorted[mid].key <= key) lo = mid + 1;
        else hi = mid;
      }
      return lo;
    }

    private static function keys(set:VPP_Set_VPP_CbSetPair):String {
      var shown:Array = [];
      if (set.parent != null) {
        for (var n:VPP_Set_VPP_CbSetPair = leftmost(set.parent); n != null; n = set.successor_node(n)) {
          shown.push(Keyed(n.data).key + (Keyed(n.data).tag ? Keyed(n.data).tag : ""));
        }
      }
      return "[" + shown.join(" ") + "]";
    }

    public function sets() {
      var set:VPP_Set_VPP_CbSetPair = newSet(byKey, swapNodes);
      var sorted:Array = [];
      var counts:Object = {insert: 0, remove: 0, move: 0};
      var failure:String = null;
      for (var step:int = 0; step < 10000 && failure == null; step++) {
        var choice:int = random(10);
        var e:Keyed;
        if (sorted.length < 8 || choice < 4) {
          e = new Keyed(random(300));
          e.node = set.insert(e);
          sorted.splice(upperIndex(sorted, e.key), 0, e);
          counts.insert++;
        } else if (choice < 7 || sorted.length > 400) {
          e = sorted[random(sorted.length)];
          set.remove_node(e.node);
          e.node = null;
          sorted.splice(sorted.indexOf(e), 1);
          counts.remove++;
        } else {
          e = sorted[random(sorted.length)];
          set.remove_node(e.node);
          sorted.splice(sorted.indexOf(e), 1);
          e.key = random(300);
          e.node = set.insert(e);
          sorted.splice(upperIndex(sorted, e.key), 0, e);
          counts.move++;
        }
        failure = check(set, sorted);
        if (failure != null) trace("step", step, failure);
      }
      trace("seeded steps:", counts.insert, "inserts,", counts.remove, "removals,", counts.move, "moves;",
            failure == null ? "every walk passed" : "failed", "; size", set.size(), "verify", set.verify());
      set.clear();
      trace("cleared: empty", set.empty(), "size", set.size());

      var empty:VPP_Set_VPP_CbSetPair = newSet(byKey);
      var heard:Array = [];
      empty.clear_with(function(x:Object):void { heard.push(x); });
      trace("empty set: empty", empty.empty(), "size", empty.size(), "singular", empty.singular(), "find",
            empty.find(new Keyed(1)), "find_weak", empty.find_weak(new Keyed(1)), "lower_bound", empty.lower_bound(new Keyed(1)),
            "has", empty.has(new Keyed(1)), "has_weak", empty.has_weak(new Keyed(1)), "verify", empty.verify(), "clear_with heard",
            heard.length);

      // The first insertion calls no function: there is no order yet.
      var one:VPP_Set_VPP_CbSetPair = new VPP_Set_VPP_CbSetPair();
      var only:Keyed = new Keyed(5);
      one.insert(only);
      one.lt = byKey;
      trace("one element: singular", one.singular(), "first", Keyed(one.first()).key, "successor", one.successor(only),
            "predecessor", one.predecessor(only));

      var trio:VPP_Set_VPP_CbSetPair = newSet(byKey);
      var k1:Keyed = new Keyed(1);
      var k2:Keyed = new Keyed(2);
      var k3:Keyed = new Keyed(3);
      trio.insert(k1);
      trio.insert(k2);
      trio.insert(k3);
      trace("ascending three: root", Keyed(trio.parent.data).key, "colour", trio.parent.colour, "children",
            Keyed(trio.parent.prev.data).key, trio.parent.prev.colour, Keyed(trio.parent.next.data).key, trio.parent.next.colour);
      trace("lower_bound 0", Keyed(trio.lower_bound(new Keyed(0))).key, "lower_bound 2", Keyed(trio.lower_bound(new Keyed(2))).key,
            "lower_bound 9", trio.lower_bound(new Keyed(9)));

      // Equivalent elements stand after those present; try_insert finds the first one instead.
      var equal:VPP_Set_VPP_CbSetPair = newSet(byKey);
      var tags:Array = ["a", "b", "c"];
      for each (var tag:String in tags) equal.insert(new Keyed(7, tag));
      equal.insert(new Keyed(3, ""));
      var pooled:VPP_Set_VPP_CbSetPair = VPP_Set_VPP_CbSetPair.vpp_pool;
      var present:VPP_Set_VPP_CbSetPair = equal.try_insert(new Keyed(7, "d"));
      trace("try_insert of an equivalent:", Keyed(present.data).key + Keyed(present.data).tag, keys(equal), "free list unchanged",
            VPP_Set_VPP_CbSetPair.vpp_pool === pooled, "try_insert_bool", equal.try_insert_bool(new Keyed(7)),
            equal.try_insert_bool(new Keyed(8, "")));
      var order:Array = [];
      while (!equal.empty()) order.push(Keyed(equal.pop_front()).tag);
      trace("pop_front order:", order.join(" "));

      // Removing an element whose node has two children: the node stays, holding the successor.
      var moves:Array = [];
      var swapping:VPP_Set_VPP_CbSetPair = newSet(byKey, function(u:Object, v:Object):void {
        moves.push(u.key + "," + v.key);
      });
      var middle:Keyed = new Keyed(2);
      swapping.insert(new Keyed(1));
      var middleNode:VPP_Set_VPP_CbSetPair = swapping.insert(middle);
      var successorNode:VPP_Set_VPP_CbSetPair = swapping.insert(new Keyed(3));
      swapping.remove(middle);
      trace("remove of a node with two children: node kept", swapping.parent === middleNode, "holding",
            Keyed(middleNode.data).key, "swapped heard", moves.join(" "), "successor's node freed",
            VPP_Set_VPP_CbSetPair.vpp_pool === successorNode, "its data", successorNode.data);

      var single:VPP_Set_VPP_CbSetPair = newSet(byKey);
      var lone:VPP_Set_VPP_CbSetPair = single.insert(new Keyed(1));
      single.pop_front();
      trace("only element removed: empty", single.empty(), "node on top of the free list",
            VPP_Set_VPP_CbSetPair.vpp_pool === lone, "taken back", single.insert(new Keyed(4)) === lone);

      var post:VPP_Set_VPP_CbSetPair = newSet(byKey);
      for (var key:int = 1; key <= 7; key++) post.insert(new Keyed(key));
      var cleared:Array = [];
      post.clear_with(function(x:Object):void { cleared.push(x.key); });
      trace("clear_with order:", cleared.join(" "), "empty", post.empty());

      // find follows the order: a held element beside an equivalent one can lie off its path.
      var twins:VPP_Set_VPP_CbSetPair = newSet(byKey);
      var first:Keyed = new Keyed(5, "first");
      var second:Keyed = new Keyed(5, "second");
      twins.insert(new Keyed(1));
      twins.insert(first);
      twins.insert(new Keyed(9));
      twins.insert(second);
      trace("twins: find first", twins.find(first) != null, "find second", twins.find(second) != null,
            "find_weak of second", Keyed(twins.find_weak(second).data).tag);

      trio.lt = function(a:Object, b:Object):Boolean { return a.key > b.key; };
      trace("verify after the order is reversed:", trio.verify());

      attempt("first of empty", function():* { return empty.first(); });
      attempt("pop_front of empty", function():* { return empty.pop_front(); });
      attempt("remove_node null", function():* { empty.remove_node(null); });
      attempt("successor of absent", function():* { return one.successor(new Keyed(6)); });
    }
  }
}

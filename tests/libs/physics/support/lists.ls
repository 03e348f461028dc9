// The typed linked lists: each operation's elements, length and change flags (m: modified, p: pushmod)
// on fresh lists, node reuse through the pool shared by every list of one element type, separate pools
// per element type, and the null-reference error, before any change, of operations on missing nodes.
package {
  import lumio.display.Sprite;

  import testsupport.attempt;

  import vpp_vodi.geom.VPP_Vec2;
  import vpp_vodi.phys.VPP_Body;

  import vpp_vodi.util.VNPList_VPP_Vec2;
  import vpp_vodi.util.VNPList_VPP_Body;
  import vpp_vodi.util.VNPNode_VPP_Body;
  import vpp_vodi.util.VNPNode_VPP_Vec2;

  public class lists extends Sprite {
    private static const a:VPP_Vec2 = VPP_Vec2.get(1, 0);
    private static const b:VPP_Vec2 = VPP_Vec2.get(2, 0);
    private static const c:VPP_Vec2 = VPP_Vec2.get(3, 0);
    private static const d:VPP_Vec2 = VPP_Vec2.get(4, 0);

    // The elements are vectors told apart by their x.
    private static function named(o:VPP_Vec2):String {
      return o == null ? "null" : "-abcd".charAt(o.x);
    }

    // "b a | 2 m- p-": the elements from the head, the length and both flags.
    private static function state(list:VNPList_VPP_Vec2):String {
      var names:Array = [];
      for (var n:VNPNode_VPP_Vec2 = list.head; n != null; n = n.next) names.push(named(n.elt));
      return names.join(" ") + " | " + list.length + " m" + (list.modified ? "+" : "-") + " p" +
             (list.pushmod ? "+" : "-");
    }

    private static function listOf(...elements):VNPList_VPP_Vec2 {
      var list:VNPList_VPP_Vec2 = new VNPList_VPP_Vec2();
      for (var i:int = elements.length - 1; i >= 0; i--) list.add(elements[i]);
      list.modified = false;
      list.pushmod = false;
      return list;
    }

    private static function poolSize():int {
      var count:int = 0;
      for (var n:VNPNode_VPP_Vec2 = VNPNode_VPP_Vec2.vpp_pool; n != null; n = n.next) count++;
      return count;
    }

    // Each case: a name, the list it starts from (elements from the head) and what it does to it.
    private static function runCases(cases:Array):void {
      for each (var row:Array in cases) {
        var list:VNPList_VPP_Vec2 = listOf.apply(null, row[1]);
        var result:* = row[2](list);
        trace(row[0] + ":", state(list), result === undefined ? "" : "-> " + result);
      }
    }

    public function lists() {
      trace("new", state(new VNPList_VPP_Vec2()));
      var cases:Array = [
        ["add a, b", [], function(l:VNPList_VPP_Vec2):* { l.add(a); return l.add(b) === b; }],
        ["add null, has null", [], function(l:VNPList_VPP_Vec2):* { l.add(null); return l.has(null); }],
        ["at -1 0 1 2", [b, a], function(l:VNPList_VPP_Vec2):* {
          return [named(l.at(-1)), named(l.at(0)), named(l.at(1)), named(l.at(2))].join(" "); }],
        ["iterator_at 0 of empty", [], function(l:VNPList_VPP_Vec2):* { return l.iterator_at(0); }],
        ["remove a of a b a", [a, b, a], function(l:VNPList_VPP_Vec2):* { l.remove(a); }],
        ["remove absent", [a, b], function(l:VNPList_VPP_Vec2):* { l.remove(c); }],
        ["try_remove absent", [a, b], function(l:VNPList_VPP_Vec2):* { return l.try_remove(c); }],
        ["try_remove b", [a, b], function(l:VNPList_VPP_Vec2):* { return l.try_remove(b); }],
        ["pop of two", [a, b], function(l:VNPList_VPP_Vec2):* { l.pop(); }],
        ["pop of one", [a], function(l:VNPList_VPP_Vec2):* { l.pop(); }],
        ["pop_unsafe", [a, b], function(l:VNPList_VPP_Vec2):* { return named(l.pop_unsafe()); }],
        ["clear empty", [], function(l:VNPList_VPP_Vec2):* { l.clear(); }],
        ["reverse empty", [], function(l:VNPList_VPP_Vec2):* { l.reverse(); }],
        ["reverse a b c", [a, b, c], function(l:VNPList_VPP_Vec2):* { l.reverse(); }],
        ["insert null cur", [a], function(l:VNPList_VPP_Vec2):* { return named(l.insert(null, b).elt); }],
        ["insert after last", [a, b], function(l:VNPList_VPP_Vec2):* {
          return named(l.insert(l.iterator_at(1), c).elt); }],
        ["erase after head", [a, b, c], function(l:VNPList_VPP_Vec2):* { return named(l.erase(l.head).elt); }],
        ["erase head of one", [a], function(l:VNPList_VPP_Vec2):* { return l.erase(null); }],
        ["splice 5 after head", [a, b, c], function(l:VNPList_VPP_Vec2):* { return l.splice(l.head, 5); }],
        ["splice 0", [a, b, c], function(l:VNPList_VPP_Vec2):* { return named(l.splice(l.head, 0).elt); }],
        ["addAll a b c into d", [d], function(l:VNPList_VPP_Vec2):* { l.addAll(listOf(a, b, c)); }],
        ["addAll empty", [d], function(l:VNPList_VPP_Vec2):* { l.addAll(new VNPList_VPP_Vec2()); }],
        ["addAll itself", [a, b], function(l:VNPList_VPP_Vec2):* { l.addAll(l); }],
        ["back", [a, b, c], function(l:VNPList_VPP_Vec2):* { return named(l.back()); }],
        ["has b", [a, b], function(l:VNPList_VPP_Vec2):* { return l.has(b); }],
        ["has c", [a, b], function(l:VNPList_VPP_Vec2):* { return l.has(c); }]];
      runCases(cases);

      // Nodes given back go on top of the pool, in list order; the next take reuses the top.
      var pooled:int = poolSize();
      var three:VNPList_VPP_Vec2 = listOf(a, b, c);
      var last:VNPNode_VPP_Vec2 = three.iterator_at(2);
      three.clear();
      trace("clear of three: pool +", poolSize() - pooled, "former last on top", VNPNode_VPP_Vec2.vpp_pool === last,
            "elt", VNPNode_VPP_Vec2.vpp_pool.elt);
      var other:VNPList_VPP_Vec2 = new VNPList_VPP_Vec2();
      other.add(d);
      trace("another list reuses it", other.head === last, named(other.head.elt), "next", other.head.next,
            "pool -", pooled + 3 - poolSize());
      var popped:VNPNode_VPP_Vec2 = other.head;
      other.pop();
      var bodies:VNPList_VPP_Body = new VNPList_VPP_Body();
      bodies.add(new VPP_Body());
      trace("lists of another element type keep their own pool", bodies.head !== popped,
            VNPNode_VPP_Vec2.vpp_pool === popped, VNPNode_VPP_Body.vpp_pool);

      runCases([["clearChain empty", [], function(l:VNPList_VPP_Vec2):* { l.clearChain(); }],
                ["clearChain a b c", [a, b, c], function(l:VNPList_VPP_Vec2):* { l.clearChain(); }]]);
      // clearChain gives the nodes back as one chain: the former head on top, followed by the rest
      // in list order and then the pool as it was, every element cleared.
      var chained:VNPList_VPP_Vec2 = listOf(a, b, c);
      var chainHead:VNPNode_VPP_Vec2 = chained.head;
      var chainSecond:VNPNode_VPP_Vec2 = chainHead.next;
      var chainLast:VNPNode_VPP_Vec2 = chained.iterator_at(2);
      var poolTop:VNPNode_VPP_Vec2 = VNPNode_VPP_Vec2.vpp_pool;
      pooled = poolSize();
      chained.clearChain();
      var top:VNPNode_VPP_Vec2 = VNPNode_VPP_Vec2.vpp_pool;
      trace("clearChain of three: pool +", poolSize() - pooled, "former head on top", top === chainHead,
            "second next", top.next === chainSecond, "last before the old top", chainLast.next === poolTop,
            "elts", named(top.elt), named(chainSecond.elt), named(chainLast.elt));

      // Operations on missing nodes fail before they change anything.
      var failures:Array = [
        ["back of empty", [], function(l:VNPList_VPP_Vec2):* { return l.back(); }],
        ["pop of empty", [], function(l:VNPList_VPP_Vec2):* { l.pop(); }],
        ["pop_unsafe of empty", [], function(l:VNPList_VPP_Vec2):* { return l.pop_unsafe(); }],
        ["splice null 0", [a], function(l:VNPList_VPP_Vec2):* { return l.splice(null, 0); }],
        ["addAll null", [a], function(l:VNPList_VPP_Vec2):* { l.addAll(null); }]];
      for each (var failure:Array in failures) {
        var target:VNPList_VPP_Vec2 = listOf.apply(null, failure[1]);
        var before:int = poolSize();
        attempt(failure[0], function():* { return failure[2](target); });
        trace("  after:", state(target), "pool unchanged", poolSize() == before);
      }
    }
  }
}

// A pair of shapes whose leaves' boxes were found to overlap: listed in the pair list of each of its
// two shapes, and, while awake, on its phase's chain of awake pairs through `next`. A sleeping pair
// stays in both lists, with its arbiter, off the chain. Released pairs wait in a free list chained
// through `next`, from which the pair finder takes them.
package vpp_vodi.space {
  import vpp_vodi.dynamics.VPP_Arbiter;
  import vpp_vodi.util.VNPList_VPP_AABBPair;

  public class VPP_AABBPair {
    public static var vpp_pool:VPP_AABBPair = null;

    // The leaf whose search found the pair and the leaf it found.
    public var n1:VPP_AABBNode = null;
    public var n2:VPP_AABBNode = null;
    // The smaller and the larger of the two shapes' ids.
    public var id:int = 0;
    public var di:int = 0;
    // Spares a pair created or woken from being dropped or put to sleep until the pair walk has
    // reached it once.
    public var first:Boolean = false;
    public var sleeping:Boolean = false;
    // The narrow phase's arbiter for the pair, whose `pair` names the pair while it is set.
    public var arb:VPP_Arbiter = null;
    public var next:VPP_AABBPair = null;

    public function VPP_AABBPair() {}

    // The head of the free list, unlinked, or a new pair when the list is empty; `first`, `id` and
    // `di` are what they were.
    public static function take():VPP_AABBPair {
      var ret:VPP_AABBPair = vpp_pool;
      if (ret == null) return new VPP_AABBPair();
      vpp_pool = ret.next;
      ret.next = null;
      return ret;
    }

    // The arbiter loses its link to the pair (and is otherwise unchanged), the pair its leaves; then
    // it goes on top of the free list.
    public function release():void {
      if (arb != null) {
        arb.pair = null;
        arb = null;
      }
      n2 = null;
      n1 = null;
      sleeping = false;
      next = vpp_pool;
      vpp_pool = this;
    }

    // Every pair the leaf's shape still lists leaves the partner shape's list too and is released.
    public static function releaseListed(leaf:VPP_AABBNode):void {
      var list:VNPList_VPP_AABBPair = leaf.shape.pairs;
      while (list.head != null) {
        var p:VPP_AABBPair = list.pop_unsafe();
        (p.n1 === leaf ? p.n2 : p.n1).shape.pairs.remove(p);
        p.release();
      }
    }
  }
}

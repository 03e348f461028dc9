// The record of two callback-type sets that meet in interactions: `a` is the lesser set by
// `VPP_CbSet.setlt` (`a` and `b` are one set for a set met with itself), and the pair caches the
// interaction listeners that concern it with the way round each takes the pair, stale while
// `zip_listeners` is set. Released pairs wait in a free list chained through `next`.
package vpp_vodi.callbacks {
  import vpp_vodi.phys.VPP_Interactor;
  import vpp_vodi.util.VNPList_VPP_InteractionListener;
  import vpp_vodi.util.VNPNode_VPP_InteractionListener;

  public class VPP_CbSetPair {
    public static var vpp_pool:VPP_CbSetPair = null;

    // The bits of `orders`.
    private static const A_FIRST:int = 1;
    private static const B_FIRST:int = 2;

    public var a:VPP_CbSet = null;
    public var b:VPP_CbSet = null;
    public var listeners:VNPList_VPP_InteractionListener = new VNPList_VPP_InteractionListener();
    // Per listener, in the order of `listeners`: A_FIRST when its first option type matches `a` and
    // its second `b`, B_FIRST when its first matches `b` and its second `a`.
    public var orders:Vector.<int> = new Vector.<int>();
    public var zip_listeners:Boolean = false;
    public var next:VPP_CbSetPair = null;

    public function VPP_CbSetPair() {}

    // A stale pair of the two sets, the lesser first; not listed by either set.
    public static function get(a:VPP_CbSet, b:VPP_CbSet):VPP_CbSetPair {
      var ret:VPP_CbSetPair = vpp_pool;
      if (ret == null) {
        ret = new VPP_CbSetPair();
      } else {
        vpp_pool = ret.next;
        ret.next = null;
      }
      ret.zip_listeners = true;
      if (VPP_CbSet.setlt(a, b)) {
        ret.a = a;
        ret.b = b;
      } else {
        ret.a = b;
        ret.b = a;
      }
      return ret;
    }

    // The listeners both sets hold that match the pair, lowest in listener order first, and their
    // orders.
    public function __validate():void {
      listeners.clear();
      orders.length = 0;
      var u:VNPNode_VPP_InteractionListener = a.listeners.head;
      var v:VNPNode_VPP_InteractionListener = b.listeners.head;
      while (u != null && v != null) {
        if (u.elt === v.elt) {
          var order:int = orderOf(u.elt);
          if (order != 0) {
            // `add` puts the listener at the list's front: its order goes to the vector's front too.
            listeners.add(u.elt);
            orders.unshift(order);
          }
          u = u.next;
          v = v.next;
        } else if (VPP_Listener.setlt(u.elt, v.elt)) {
          u = u.next;
        } else {
          v = v.next;
        }
      }
    }

    // The ways round the listener takes the pair; 0 when it matches objects of the two sets in
    // neither order.
    private function orderOf(x:VPP_InteractionListener):int {
      return (x.options1.compatible(a.cbTypes) && x.options2.compatible(b.cbTypes) ? A_FIRST : 0) |
             (x.options1.compatible(b.cbTypes) && x.options2.compatible(a.cbTypes) ? B_FIRST : 0);
    }

    // Whether the listener at `index` of `listeners` takes `first`, an interactor of one of the two
    // sets, as its first interactor: its first option type matches `first` and its second the other.
    public function inOrder(index:int, first:VPP_Interactor):Boolean {
      return (orders[index] & (first.cbSet === a ? A_FIRST : B_FIRST)) != 0;
    }

    // The record is the pair of these two sets, in either order.
    public function joins(x:VPP_CbSet, y:VPP_CbSet):Boolean {
      return (a === x && b === y) || (a === y && b === x);
    }

    // Back on the free list without its sets and listeners.
    public function release():void {
      a = b = null;
      listeners.clear();
      orders.length = 0;
      next = vpp_pool;
      vpp_pool = this;
    }
  }
}

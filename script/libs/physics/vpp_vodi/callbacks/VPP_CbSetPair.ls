// The record of two callback-type sets that meet in interactions: `a` is the lesser set by
// `VPP_CbSet.setlt` (`a` and `b` are one set for a set met with itself), and the pair caches the
// interaction listeners that concern it, stale while `zip_listeners` is set. Released pairs wait in a
// free list chained through `next`.
package vpp_vodi.callbacks {
  import vpp_vodi.util.VNPList_VPP_InteractionListener;
  import vpp_vodi.util.VNPNode_VPP_InteractionListener;

  public class VPP_CbSetPair {
    public static var vpp_pool:VPP_CbSetPair = null;

    public var a:VPP_CbSet = null;
    public var b:VPP_CbSet = null;
    public var listeners:VNPList_VPP_InteractionListener = new VNPList_VPP_InteractionListener();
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

    // The listeners both sets hold that match the pair, lowest in listener order first.
    public function __validate():void {
      listeners.clear();
      var u:VNPNode_VPP_InteractionListener = a.listeners.head;
      var v:VNPNode_VPP_InteractionListener = b.listeners.head;
      while (u != null && v != null) {
        if (u.elt === v.elt) {
          if (VPP_CbSet.compatible(u.elt, a, b)) listeners.add(u.elt);
          u = u.next;
          v = v.next;
        } else if (VPP_Listener.setlt(u.elt, v.elt)) {
          u = u.next;
        } else {
          v = v.next;
        }
      }
    }

    // Back on the free list without its sets and listeners.
    public function release():void {
      a = b = null;
      listeners.clear();
      next = vpp_pool;
      vpp_pool = this;
    }
  }
}

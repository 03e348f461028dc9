// The callback state of one unordered pair of interactors (ordered by id: `int1` the smaller), with
// the arbiters presented through it and, per interaction kind, the pre-listeners' last verdict and
// its step. A set also serves as the head of the space's list of live sets, chained through `next`;
// released sets wait in a pool chained the same way, with `id` and `di` -1.
package vpp_vodi.space {
  import vpp_vodi.callbacks.VPP_CbSet;
  import vpp_vodi.callbacks.VPP_CbSetPair;
  import vpp_vodi.dynamics.VPP_Arbiter;
  import vpp_vodi.phys.VPP_Interactor;
  import vpp_vodi.util.VNPList_VPP_Arbiter;
  import vpp_vodi.util.VNPNode_VPP_Arbiter;
  import vpp_vodi.util.VPP_Flags;

  public final class VPP_CallbackSet {
    public static var vpp_pool:VPP_CallbackSet = null;

    public var pushmod:Boolean = false;
    public var modified:Boolean = false;
    public var length:int = 0;
    // Detached from its interactors, waiting in the live list for its release.
    public var lazydel:Boolean = false;
    public var id:int = 0;
    public var freed:Boolean = false;
    public var di:int = 0;
    public var _inuse:Boolean = false;
    public var SENSORstate:int = 0;
    public var SENSORstamp:int = 0;
    public var FLUIDstate:int = 0;
    public var FLUIDstamp:int = 0;
    public var COLLISIONstate:int = 0;
    public var COLLISIONstamp:int = 0;
    public var next:VPP_CallbackSet = null;
    public var int2:VPP_Interactor = null;
    public var int1:VPP_Interactor = null;
    public var arbiters:VNPList_VPP_Arbiter = new VNPList_VPP_Arbiter();
    // The pair record `cbPair` found last.
    private var cbpair:VPP_CbSetPair = null;

    public function VPP_CallbackSet() {}

    // A set for the pair, unlinked; on equal ids the second interactor comes first.
    public static function get(i1:VPP_Interactor, i2:VPP_Interactor):VPP_CallbackSet {
      var ret:VPP_CallbackSet = vpp_pool;
      if (ret == null) {
        ret = new VPP_CallbackSet();
      } else {
        vpp_pool = ret.next;
        ret.next = null;
      }
      ret.lazydel = false;
      ret.freed = false;
      ret.COLLISIONstate = ret.SENSORstate = ret.FLUIDstate = VPP_Flags.id_PreFlag_ACCEPT;
      ret.COLLISIONstamp = ret.SENSORstamp = ret.FLUIDstamp = 0;
      if (i1.id >= i2.id) {
        ret.int1 = i2;
        ret.int2 = i1;
      } else {
        ret.int1 = i1;
        ret.int2 = i2;
      }
      ret.id = ret.int1.id;
      ret.di = ret.int2.id;
      return ret;
    }

    // Each arbiter has a kind bit in `type` (collision 1, sensor 2, fluid 4).

    // At the front unless present; false when it was there.
    public function add_arb(x:VPP_Arbiter):Boolean {
      if (arbiters.has(x)) return false;
      arbiters.add(x);
      return true;
    }

    public function remove_arb(x:VPP_Arbiter):void {
      arbiters.try_remove(x);
    }

    public function try_remove_arb(x:VPP_Arbiter):Boolean {
      return arbiters.try_remove(x);
    }

    // The pair record of the interactors' callback-type sets, its listeners up to date: the one found
    // last while it is fresh and still joins the interactors' sets. (An interactor that changes its
    // types leaves its sets first, so the record found last stays the sets' own; the test keeps the
    // cache right without leaning on that: a record in the pool joins no sets, and one taken from it
    // again that joins these is theirs.)
    public function cbPair():VPP_CbSetPair {
      var a:VPP_CbSet = int1.cbSet;
      var b:VPP_CbSet = int2.cbSet;
      if (cbpair == null || cbpair.zip_listeners || !cbpair.joins(a, b)) cbpair = VPP_CbSet.pair(a, b);
      return cbpair;
    }

    // No arbiter of any kind in the mask.
    public function empty_arb(type:int):Boolean {
      for (var node:VNPNode_VPP_Arbiter = arbiters.head; node != null; node = node.next) {
        if ((node.elt.type & type) != 0) return false;
      }
      return true;
    }

    // Back in the pool without arbiters or interactors.
    public function release():void {
      arbiters.clear();
      int1 = int2 = null;
      cbpair = null;
      freed = true;
      id = di = -1;
      next = vpp_pool;
      vpp_pool = this;
    }

    // As a list head: at the front.
    public function add(o:VPP_CallbackSet):VPP_CallbackSet {
      o._inuse = true;
      o.next = next;
      next = o;
      modified = true;
      length++;
      return o;
    }

    public function pop_unsafe():VPP_CallbackSet {
      var ret:VPP_CallbackSet = next;
      next = ret.next;
      ret.next = null;
      ret._inuse = false;
      if (next == null) pushmod = true;
      modified = true;
      length--;
      return ret;
    }
  }
}

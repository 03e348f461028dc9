// A space's registry of shared callback-type sets, ordered by their type lists: equal lists of
// interactors and constraints of the space find one set. A lookup lends the caller's list to a pooled
// key set, so a found set costs nothing from the pools.
package vpp_vodi.space {
  import vpp_vodi.callbacks.VPP_CbSet;
  import vpp_vodi.callbacks.VPP_CbSetPair;
  import vpp_vodi.util.VNPList_VPP_CbType;
  import vpp_vodi.util.VPP_Set_VPP_CbSet;

  public class VPP_CbSetManager {
    public var space:VPP_Space = null;
    public var cbsets:VPP_Set_VPP_CbSet = null;

    public function VPP_CbSetManager(space:VPP_Space) {
      cbsets = VPP_Set_VPP_CbSet.vpp_pool;
      if (cbsets == null) {
        cbsets = new VPP_Set_VPP_CbSet();
      } else {
        VPP_Set_VPP_CbSet.vpp_pool = cbsets.next;
        cbsets.next = null;
      }
      cbsets.lt = VPP_CbSet.setlt;
      this.space = space;
    }

    // The registered set of this type list, made and registered when there is none; null for no types.
    public function get(cbTypes:VNPList_VPP_CbType):VPP_CbSet {
      if (cbTypes.head == null) return null;
      var key:VPP_CbSet = VPP_CbSet.take();
      var own:VNPList_VPP_CbType = key.cbTypes;
      key.cbTypes = cbTypes;
      var found:VPP_Set_VPP_CbSet = cbsets.find_weak(key);
      var ret:VPP_CbSet;
      if (found != null) {
        ret = found.data;
      } else {
        ret = VPP_CbSet.get(cbTypes);
        cbsets.insert(ret);
        ret.manager = this;
      }
      key.cbTypes = own;
      key.release();
      return ret;
    }

    // Unregisters the set and dismantles its pairs; the set itself is released by its last user.
    public function remove(set:VPP_CbSet):void {
      cbsets.remove(set);
      while (set.cbpairs.head != null) {
        var pair:VPP_CbSetPair = set.cbpairs.pop_unsafe();
        if (pair.a !== pair.b) (set === pair.a ? pair.b : pair.a).cbpairs.remove(pair);
        pair.release();
      }
      set.manager = null;
    }
  }
}

// What shapes, bodies and compounds share as parties of interactions: a unique id, the user's data,
// the public object, the interaction group the object is assigned to directly and its callback types
// (ascending by id, no repeats). The kinds answer whether they are in a space, which interactor
// contains them (a shape its body, a body its compound), how their owner is woken and which
// callback-type registry their space keeps. While the interactor is in a space the group's and each
// type's member lists hold it, and it shares the space's set of its type list (none for no types).
package vpp_vodi.phys {
  import vodi.callbacks.CbType;
  import vodi.callbacks.CbTypeList;
  import vodi.phys.Interactor;

  import vpp_vodi.callbacks.VPP_CbSet;
  import vpp_vodi.callbacks.VPP_CbType;
  import vpp_vodi.dynamics.VPP_InteractionGroup;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.space.VPP_CallbackSet;
  import vpp_vodi.space.VPP_CallbackSetUpkeep;
  import vpp_vodi.space.VPP_CbSetManager;
  import vpp_vodi.util.VNPList_VPP_CallbackSet;
  import vpp_vodi.util.VNPList_VPP_CbType;
  import vpp_vodi.util.VNPNode_VPP_CallbackSet;
  import vpp_vodi.util.VNPNode_VPP_CbType;
  import vpp_vodi.util.VPP_CbTypeList;
  import vpp_vodi.util.VPP_ID;

  public class VPP_Interactor {
    public var id:int = 0;
    public var userData:* = null;
    public var outer_i:Interactor = null;
    public var ishape:VPP_Shape = null;
    public var ibody:VPP_Body = null;
    public var icompound:VPP_Compound = null;
    public var group:VPP_InteractionGroup = null;
    public var cbTypes:VNPList_VPP_CbType = new VNPList_VPP_CbType();
    public var wrap_cbTypes:CbTypeList = null;
    public var cbSet:VPP_CbSet = null;
    // The space's per-pair callback records that involve this interactor.
    public var cbsets:VNPList_VPP_CallbackSet = new VNPList_VPP_CallbackSet();

    public function VPP_Interactor() {
      id = VPP_ID.Interactor();
    }

    // The callback set of the two interactors, searched in the shorter of their lists, or null.
    public static function get(i1:VPP_Interactor, i2:VPP_Interactor):VPP_CallbackSet {
      var list:VNPList_VPP_CallbackSet = i1.cbsets.length < i2.cbsets.length ? i1.cbsets : i2.cbsets;
      for (var node:VNPNode_VPP_CallbackSet = list.head; node != null; node = node.next) {
        var cs:VPP_CallbackSet = node.elt;
        if ((cs.int1 === i1 && cs.int2 === i2) || (cs.int1 === i2 && cs.int2 === i1)) return cs;
      }
      return null;
    }

    public function inSpace():Boolean {
      return false;
    }

    // The interactor whose group applies when this one has none, or null at the top.
    public function container():VPP_Interactor {
      return null;
    }

    // Wakes the body or compound concerned in its space; out of a space nothing happens.
    public function wake():void {}

    // The check public setters make before a change; no change of an interactor is refused.
    public function immutable_midstep(name:String):void {}

    // The callback-type registry of the interactor's space, null out of a space.
    public function cbSetManager():VPP_CbSetManager {
      return null;
    }

    public function __iaddedToSpace():void {
      if (group != null) group.interactors.add(this);
      for (var node:VNPNode_VPP_CbType = cbTypes.head; node != null; node = node.next) node.elt.interactors.add(this);
      alloc_cbSet();
    }

    public function __iremovedFromSpace():void {
      if (group != null) group.interactors.remove(this);
      for (var node:VNPNode_VPP_CbType = cbTypes.head; node != null; node = node.next) node.elt.interactors.remove(this);
      dealloc_cbSet();
    }

    // Joins the shared set of the current type list in the space; its running interactions join the
    // callback sets of the pairs listeners care about.
    public function alloc_cbSet():void {
      var manager:VPP_CbSetManager = cbSetManager();
      if (manager == null) return;
      cbSet = manager.get(cbTypes);
      if (cbSet == null) return;
      cbSet.count++;
      cbSet.interactors.add(this);
      cbSet.validate();
      VPP_CallbackSetUpkeep.freshInteractorType(manager.space, this);
    }

    // Leaves the shared set, its running interactions first leaving the pairs' callback sets; its
    // last user unregisters and releases it.
    public function dealloc_cbSet():void {
      if (cbSet == null) return;
      VPP_CallbackSetUpkeep.nullInteractorType(cbSet.manager.space, this);
      cbSet.interactors.remove(this);
      VPP_CbSet.leave(cbSet);
      cbSet = null;
    }

    // Adds a type in id order; in a space the interactor moves to the set of its new list.
    public function insert_cbtype(cb:VPP_CbType):void {
      if (cbTypes.has(cb)) return;
      var inside:Boolean = inSpace();
      if (inside) {
        dealloc_cbSet();
        cb.interactors.add(this);
      }
      VPP_CbType.insertOrdered(cbTypes, cb);
      if (inside) {
        alloc_cbSet();
        wake();
      }
    }

    // The public type list adds through this hook and inserts nothing itself.
    public function wrap_cbTypes_adder(cb:CbType):Boolean {
      insert_cbtype(cb.vpp_inner);
      return false;
    }

    public function wrap_cbTypes_subber(cb:CbType):void {
      var t:VPP_CbType = cb.vpp_inner;
      if (!cbTypes.has(t)) return;
      var inside:Boolean = inSpace();
      if (inside) {
        dealloc_cbSet();
        t.interactors.remove(this);
      }
      cbTypes.remove(t);
      if (inside) {
        alloc_cbSet();
        wake();
      }
    }

    public function setupcbTypes():void {
      wrap_cbTypes = VPP_CbTypeList.get(cbTypes, false);
      wrap_cbTypes.vpp_inner.adder = wrap_cbTypes_adder;
      wrap_cbTypes.vpp_inner.subber = wrap_cbTypes_subber;
      wrap_cbTypes.vpp_inner.dontremove = true;
    }

    // Moves the interactor between the groups' member lists while it is in a space, and wakes its
    // owner there so that the space looks at its pairs again.
    public function setGroup(group:VPP_InteractionGroup):void {
      if (group === this.group) return;
      var inside:Boolean = inSpace();
      if (inside && this.group != null) this.group.interactors.remove(this);
      this.group = group;
      if (inside) {
        if (group != null) group.interactors.add(this);
        wake();
      }
    }

    // Onto a fresh copy out of any space: the group by plain assignment, a shallow copy of the data.
    public function copyto(ret:Interactor):void {
      ret.vpp_inner_i.group = group;
      for (var node:VNPNode_VPP_CbType = cbTypes.head; node != null; node = node.next) {
        ret.vpp_inner_i.insert_cbtype(node.elt);
      }
      if (userData != null) ret.vpp_inner_i.userData = Reflect.copy(userData);
    }
  }
}

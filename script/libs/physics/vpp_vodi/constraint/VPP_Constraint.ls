// The base of every constraint: the settings all kinds share (active, stiff or soft with a spring's
// frequency and damping, force and error limits, breaking, ignoring the joined bodies' contacts), its
// space, compound and sleep component, and its callback types with the space's shared set of them.
// The kinds provide what joins their bodies; the base's hooks do nothing.
//
// Invariants: `component` and `cbSet` are present only while the constraint is active in a space.
package vpp_vodi.constraint {
  import vodi.callbacks.CbType;
  import vodi.callbacks.CbTypeList;
  import vodi.constraint.Constraint;

  import vpp_vodi.callbacks.VPP_CbSet;
  import vpp_vodi.callbacks.VPP_CbType;
  import vpp_vodi.phys.VPP_Compound;
  import vpp_vodi.space.VPP_Component;
  import vpp_vodi.space.VPP_Space;
  import vpp_vodi.util.VNPList_VPP_CbType;
  import vpp_vodi.util.VNPNode_VPP_CbType;
  import vpp_vodi.util.VPP_CbTypeList;
  import vpp_vodi.util.VPP_Const;
  import vpp_vodi.util.VPP_ID;

  public class VPP_Constraint {
    public var id:int = 0;
    public var userData:* = null;
    public var outer:Constraint = null;
    public var space:VPP_Space = null;
    public var compound:VPP_Compound = null;
    public var component:VPP_Component = null;
    public var active:Boolean = true;
    public var stiff:Boolean = true;
    public var frequency:Number = 10;
    public var damping:Number = 1;
    public var maxForce:Number = VPP_Const.POSINF();
    public var maxError:Number = VPP_Const.POSINF();
    public var breakUnderForce:Boolean = false;
    public var breakUnderError:Boolean = false;
    public var removeOnBreak:Boolean = true;
    public var ignore:Boolean = false;
    public var __velocity:Boolean = false;
    public var pre_dt:Number = -1;
    public var cbTypes:VNPList_VPP_CbType = new VNPList_VPP_CbType();
    public var wrap_cbTypes:CbTypeList = null;
    public var cbSet:VPP_CbSet = null;

    public function VPP_Constraint() {
      id = VPP_ID.Constraint();
    }

    public function activate():void {
      if (space != null) activeInSpace();
    }

    public function deactivate():void {
      if (space != null) inactiveOrOutSpace();
    }

    public function activeInSpace():void {
      alloc_cbSet();
      component = VPP_Component.take();
      component.isBody = false;
      component.constraint = this;
    }

    public function inactiveOrOutSpace():void {
      dealloc_cbSet();
      component.release();
      component = null;
    }

    public function addedToSpace():void {
      if (active) activeInSpace();
      activeBodies();
      for (var node:VNPNode_VPP_CbType = cbTypes.head; node != null; node = node.next) node.elt.constraints.add(this);
    }

    public function removedFromSpace():void {
      if (active) inactiveOrOutSpace();
      inactiveBodies();
      for (var node:VNPNode_VPP_CbType = cbTypes.head; node != null; node = node.next) node.elt.constraints.remove(this);
    }

    public function alloc_cbSet():void {
      if (space == null) return;
      cbSet = space.cbsets.get(cbTypes);
      if (cbSet == null) return;
      cbSet.count++;
      cbSet.constraints.add(this);
    }

    public function dealloc_cbSet():void {
      if (cbSet == null) return;
      cbSet.constraints.remove(this);
      VPP_CbSet.leave(cbSet);
      cbSet = null;
    }

    // Adds a type in id order; in a space the constraint moves to the set of its new list.
    public function insert_cbtype(cb:VPP_CbType):void {
      if (cbTypes.has(cb)) return;
      if (space != null) {
        dealloc_cbSet();
        cb.constraints.add(this);
      }
      VPP_CbType.insertOrdered(cbTypes, cb);
      if (space != null) {
        alloc_cbSet();
        wake();
      }
    }

    // The public view of the callback types: adding inserts in id order (the list does not insert by
    // itself), removing moves the constraint out of the type's list and to its new set in a space.
    public function setupcbTypes():void {
      wrap_cbTypes = VPP_CbTypeList.get(cbTypes, false);
      wrap_cbTypes.vpp_inner.adder = wrap_cbTypes_adder;
      wrap_cbTypes.vpp_inner.subber = wrap_cbTypes_subber;
      wrap_cbTypes.vpp_inner.dontremove = true;
    }

    private function wrap_cbTypes_adder(cb:CbType):Boolean {
      insert_cbtype(cb.vpp_inner);
      return false;
    }

    private function wrap_cbTypes_subber(cb:CbType):void {
      var t:VPP_CbType = cb.vpp_inner;
      if (!cbTypes.has(t)) return;
      if (space != null) {
        dealloc_cbSet();
        t.constraints.remove(this);
      }
      cbTypes.remove(t);
      if (space != null) {
        alloc_cbSet();
        wake();
      }
    }

    // The base settings onto a kind's copy, through its setters: the callback types, then the
    // breaking, limits, spring, rigidity, ignoring and activity. User data, membership and the
    // debug-drawing flag stay behind.
    public function copyto(ret:Constraint):void {
      for (var node:VNPNode_VPP_CbType = cbTypes.head; node != null; node = node.next) ret.cbTypes.add(node.elt.outer);
      ret.removeOnBreak = removeOnBreak;
      ret.breakUnderError = breakUnderError;
      ret.breakUnderForce = breakUnderForce;
      ret.maxError = maxError;
      ret.maxForce = maxForce;
      ret.damping = damping;
      ret.frequency = frequency;
      ret.stiff = stiff;
      ret.ignore = ignore;
      ret.active = active;
    }

    public function wake():void {
      if (space != null) space.wake_constraint(this, false);
    }

    // What the kinds provide: registering with their bodies in a space and leaving them, and joining
    // their component with their bodies' ones when the space builds islands.
    public function activeBodies():void {}
    public function inactiveBodies():void {}
    public function forest():void {}

    // The solver's hooks: preparing for a step, applying the carried impulses again, one velocity and
    // one position iteration (each answers true when the constraint breaks), and what a break tells
    // it. A kind that joins nothing never breaks.
    public function preStep(dt:Number):Boolean {
      return false;
    }

    public function warmStart():void {}

    public function applyImpulseVel():Boolean {
      return false;
    }

    public function applyImpulsePos():Boolean {
      return false;
    }

    public function broken():void {}
    public function clearcache():void {}

    // Woken alone (not with an island): a kind that joins other bodies wakes them here.
    public function wake_connected():void {}

    // A kind's checks before a step, its drawing, what it drops when it leaves for good, whether it
    // joins the two bodies of these ids (with `ignore`, their shapes then never interact), and its
    // copy (`dict` and `todo` map bodies to their copies when a compound is copied whole).
    public function validate():void {}
    public function draw(g:*):void {}
    public function clear():void {}

    public function pair_exists(id:int, di:int):Boolean {
      return false;
    }

    public function copy(dict:Array, todo:Array):Constraint {
      return null;
    }
  }
}

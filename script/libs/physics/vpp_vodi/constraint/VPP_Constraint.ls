// The base of every constraint: the settings all kinds share (active, stiff or soft with a spring's
// frequency and damping, force and error limits, breaking, ignoring the joined bodies' contacts), its
// space, compound and sleep component, and its callback types with the space's shared set of them.
// The kinds provide what joins their bodies; the base's hooks do nothing.
//
// Invariants: `component` and `cbSet` are present only while the constraint is active in a space.
package vpp_vodi.constraint {
  import vpp_vodi.callbacks.VPP_CbSet;
  import vpp_vodi.callbacks.VPP_CbType;
  import vpp_vodi.phys.VPP_Compound;
  import vpp_vodi.space.VPP_Component;
  import vpp_vodi.space.VPP_Space;
  import vpp_vodi.util.VNPList_VPP_CbType;
  import vpp_vodi.util.VNPNode_VPP_CbType;
  import vpp_vodi.util.VPP_Const;
  import vpp_vodi.util.VPP_ID;

  public class VPP_Constraint {
    public var id:int = 0;
    public var userData:* = null;
    // The public constraint; held as Object until the public class exists.
    public var outer:Object = null;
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
  }
}

// The public base of every constraint: its space or compound, whether it takes part (`active`), its
// solver settings (rigid or a spring of `frequency` and `damping`, force and error limits and
// whether exceeding them breaks it, removal or deactivation on a break, ignoring the contacts of
// the bodies it joins), its callback types and user data. A kind of constraint sets `vpp_inner` to
// its engine record before this constructor runs; the base alone is no constraint and cannot be
// made (its record is missing, which the runtime refuses). The setters store any value and wake the
// constraint when a change matters to the solver.
package vodi.constraint {
  import vodi.callbacks.CbType;
  import vodi.callbacks.CbTypeList;
  import vodi.geom.MatMN;
  import vodi.geom.Vec3;
  import vodi.phys.Body;
  import vodi.phys.Compound;
  import vodi.space.Space;

  import vpp_vodi.constraint.VPP_Constraint;

  public class Constraint {
    public var vpp_inner:VPP_Constraint;
    public var debugDraw:Boolean = true;

    public function Constraint() {
      debugDraw = true;
      vpp_inner.insert_cbtype(CbType.ANY_CONSTRAINT.vpp_inner);
    }

    // A kind calls the function with each body it joins.
    public function visitBodies(lambda:Function):void {}

    public function toString():String {
      return "{Constraint}";
    }

    public function get stiff():Boolean {
      return vpp_inner.stiff;
    }

    public function set stiff(stiff:Boolean):void {
      if (vpp_inner.stiff == stiff) return;
      vpp_inner.stiff = stiff;
      vpp_inner.wake();
    }

    public function get space():Space {
      return vpp_inner.space == null ? null : vpp_inner.space.outer;
    }

    // Out of its space's list and into the new one's (pushed or put in front as the list's order
    // asks), whose hooks move the constraint between the spaces.
    public function set space(space:Space):void {
      if (this.space === space) return;
      leaveStep();
      if (vpp_inner.space != null) vpp_inner.space.wrap_constraints.remove(this);
      if (space != null) {
        join(space.constraints);
      } else {
        vpp_inner.space = null;
      }
    }

    public function get compound():Compound {
      return vpp_inner.compound == null ? null : vpp_inner.compound.outer;
    }

    public function set compound(compound:Compound):void {
      if (this.compound === compound) return;
      if (vpp_inner.compound != null) vpp_inner.compound.wrap_constraints.remove(this);
      if (compound != null) join(compound.constraints);
    }

    private function join(list:ConstraintList):void {
      if (list.vpp_inner.reverse_flag) list.push(this); else list.add(this);
    }

    // The constraint's cached solver state is dropped and its wake no longer pending.
    private function leaveStep():void {
      if (vpp_inner.component != null) vpp_inner.component.woken = false;
      vpp_inner.clearcache();
    }

    public function get removeOnBreak():Boolean {
      return vpp_inner.removeOnBreak;
    }

    public function set removeOnBreak(removeOnBreak:Boolean):void {
      vpp_inner.removeOnBreak = removeOnBreak;
    }

    public function get maxForce():Number {
      return vpp_inner.maxForce;
    }

    public function set maxForce(maxForce:Number):void {
      if (vpp_inner.maxForce == maxForce) return;
      vpp_inner.maxForce = maxForce;
      vpp_inner.wake();
    }

    public function get maxError():Number {
      return vpp_inner.maxError;
    }

    public function set maxError(maxError:Number):void {
      if (vpp_inner.maxError == maxError) return;
      vpp_inner.maxError = maxError;
      vpp_inner.wake();
    }

    public function get ignore():Boolean {
      return vpp_inner.ignore;
    }

    public function set ignore(ignore:Boolean):void {
      if (vpp_inner.ignore == ignore) return;
      vpp_inner.ignore = ignore;
      vpp_inner.wake();
    }

    // The spring settings matter only to a constraint that is not rigid.
    public function get frequency():Number {
      return vpp_inner.frequency;
    }

    public function set frequency(frequency:Number):void {
      if (vpp_inner.frequency == frequency) return;
      vpp_inner.frequency = frequency;
      if (!vpp_inner.stiff) vpp_inner.wake();
    }

    public function get damping():Number {
      return vpp_inner.damping;
    }

    public function set damping(damping:Number):void {
      if (vpp_inner.damping == damping) return;
      vpp_inner.damping = damping;
      if (!vpp_inner.stiff) vpp_inner.wake();
    }

    public function get breakUnderForce():Boolean {
      return vpp_inner.breakUnderForce;
    }

    public function set breakUnderForce(breakUnderForce:Boolean):void {
      if (vpp_inner.breakUnderForce == breakUnderForce) return;
      vpp_inner.breakUnderForce = breakUnderForce;
      vpp_inner.wake();
    }

    public function get breakUnderError():Boolean {
      return vpp_inner.breakUnderError;
    }

    public function set breakUnderError(breakUnderError:Boolean):void {
      if (vpp_inner.breakUnderError == breakUnderError) return;
      vpp_inner.breakUnderError = breakUnderError;
      vpp_inner.wake();
    }

    public function get active():Boolean {
      return vpp_inner.active;
    }

    // Switched on in a space, the constraint becomes live there, woken without a wake callback;
    // switched off, it is woken, leaves the live list and gives its component back.
    public function set active(active:Boolean):void {
      if (vpp_inner.active == active) return;
      leaveStep();
      var inner:VPP_Constraint = vpp_inner;
      if (active) {
        inner.active = true;
        inner.activate();
        if (inner.space != null) {
          inner.component.sleeping = true;
          inner.space.wake_constraint(inner, true);
        }
      } else {
        if (inner.space != null) {
          inner.wake();
          inner.space.live_constraints.remove(inner);
        }
        inner.active = false;
        inner.deactivate();
      }
    }

    // A kind's impulses; the base has none.
    public function impulse():MatMN {
      return null;
    }

    public function bodyImpulse(body:Body):Vec3 {
      return null;
    }

    // Made empty on first read; every read gives the same object.
    public function get userData():* {
      if (vpp_inner.userData == null) vpp_inner.userData = {};
      return vpp_inner.userData;
    }

    // Only a constraint active in a space has a sleep component: reading this of any other one
    // raises the runtime's null-object error.
    public function get isSleeping():Boolean {
      return vpp_inner.component.sleeping;
    }

    public function get cbTypes():CbTypeList {
      if (vpp_inner.wrap_cbTypes == null) vpp_inner.setupcbTypes();
      return vpp_inner.wrap_cbTypes;
    }

    // A kind's copy with the base settings carried over; the base copies to nothing.
    public function copy():Constraint {
      return vpp_inner.copy(null, null);
    }
  }
}

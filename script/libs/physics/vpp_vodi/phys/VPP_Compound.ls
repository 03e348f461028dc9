// The engine's compound: bodies, constraints and further compounds grouped into one interactor that
// enters and leaves a space whole. Its three public lists route every change through the hooks here,
// which keep each member's back link and its space membership in step with the compound's.
//
// Invariants: each member's `compound` is this compound; a member is in one compound's list, in the
// space's top-level lists, or in neither; following `compound` links upwards ends (a compound never
// becomes a member of itself or of a compound below it).
package vpp_vodi.phys {
  import vodi.phys.Body;
  import vodi.phys.BodyList;
  import vodi.phys.Compound;
  import vodi.phys.CompoundList;
  import vodi.constraint.ConstraintList;

  import vpp_vodi.constraint.VPP_Constraint;
  import vpp_vodi.space.VPP_CbSetManager;
  import vpp_vodi.space.VPP_Space;
  import vpp_vodi.util.VNPList_VPP_Body;
  import vpp_vodi.util.VNPList_VPP_Compound;
  import vpp_vodi.util.VNPList_VPP_Constraint;
  import vpp_vodi.util.VNPNode_VPP_Body;
  import vpp_vodi.util.VNPNode_VPP_Compound;
  import vpp_vodi.util.VNPNode_VPP_Constraint;
  import vpp_vodi.util.VPP_BodyList;
  import vpp_vodi.util.VPP_CompoundList;
  import vpp_vodi.util.VPP_ConstraintList;

  public class VPP_Compound extends VPP_Interactor {
    // 1 at the top, the parent's depth + 1 below it.
    public var depth:int = 1;
    public var compound:VPP_Compound = null;
    public var space:VPP_Space = null;
    public var outer:Compound = null;
    public var bodies:VNPList_VPP_Body = new VNPList_VPP_Body();
    public var constraints:VNPList_VPP_Constraint = new VNPList_VPP_Constraint();
    public var compounds:VNPList_VPP_Compound = new VNPList_VPP_Compound();
    public var wrap_bodies:BodyList = null;
    public var wrap_constraints:ConstraintList = null;
    public var wrap_compounds:CompoundList = null;

    public function VPP_Compound() {
      super();
      icompound = this;
      wrap_bodies = VPP_BodyList.get(bodies, false);
      wrap_bodies.vpp_inner.adder = bodies_adder;
      wrap_bodies.vpp_inner.subber = bodies_subber;
      wrap_constraints = VPP_ConstraintList.get(constraints, false);
      wrap_constraints.vpp_inner.adder = constraints_adder;
      wrap_constraints.vpp_inner.subber = constraints_subber;
      wrap_compounds = VPP_CompoundList.get(compounds, false);
      wrap_compounds.vpp_inner.adder = compounds_adder;
      wrap_compounds.vpp_inner.subber = compounds_subber;
    }

    override public function inSpace():Boolean {
      return space != null;
    }

    override public function container():VPP_Interactor {
      return compound;
    }

    override public function wake():void {
      if (space != null) space.wakeCompound(this);
    }

    override public function cbSetManager():VPP_CbSetManager {
      return space == null ? null : space.cbsets;
    }

    // Each adder takes the member out of the list that holds it now (its compound's, else its space's),
    // links it here and files it in this compound's space; false for a member already here.
    public function bodies_adder(x:Body):Boolean {
      var b:VPP_Body = x.vpp_inner;
      if (b.compound === this) return false;
      if (b.compound != null) b.compound.wrap_bodies.remove(x);
      else if (b.space != null) (b.space as VPP_Space).wrap_bodies.remove(x);
      b.compound = this;
      if (space != null) space.addBody(b, -1);
      return true;
    }

    public function bodies_subber(x:Body):void {
      var b:VPP_Body = x.vpp_inner;
      b.compound = null;
      if (space != null) space.remBody(b, -1);
    }

    public function constraints_adder(x:Object):Boolean {
      var con:VPP_Constraint = x.vpp_inner;
      if (con.compound === this) return false;
      if (con.compound != null) con.compound.wrap_constraints.remove(x);
      else if (con.space != null) con.space.wrap_constraints.remove(x);
      con.compound = this;
      if (space != null) space.addConstraint(con);
      return true;
    }

    public function constraints_subber(x:Object):void {
      var con:VPP_Constraint = x.vpp_inner;
      con.compound = null;
      if (space != null) space.remConstraint(con);
    }

    // A compound that holds this one, at any depth, or this one itself cannot become its member.
    public function compounds_adder(x:Compound):Boolean {
      var c:VPP_Compound = x.vpp_inner;
      if (c.compound === this) return false;
      for (var up:VPP_Compound = this; up != null; up = up.compound) {
        if (up === c) throw new Error("Error: a Compound cannot be a member of itself or of a compound it holds");
      }
      if (c.compound != null) c.compound.wrap_compounds.remove(x);
      else if (c.space != null) c.space.wrap_compounds.remove(x);
      c.compound = this;
      c.depth = depth + 1;
      if (space != null) space.addCompound(c);
      return true;
    }

    public function compounds_subber(x:Compound):void {
      var c:VPP_Compound = x.vpp_inner;
      c.compound = null;
      c.depth = 1;
      if (space != null) space.remCompound(c);
    }

    public function addedToSpace():void {
      __iaddedToSpace();
    }

    public function removedFromSpace():void {
      __iremovedFromSpace();
    }

    // Hands the members to the parent, or to the space when there is none, and leaves both; the
    // moves use the lists directly, so the members stay in the space.
    public function breakApart():void {
      if (space != null) __iremovedFromSpace();
      if (compound != null) compound.compounds.remove(this);
      else if (space != null) space.compounds.remove(this);
      while (bodies.head != null) {
        var b:VPP_Body = bodies.pop_unsafe();
        b.compound = compound;
        if (compound != null) compound.bodies.add(b);
        else if (space != null) space.bodies.add(b);
      }
      while (constraints.head != null) {
        var con:VPP_Constraint = constraints.pop_unsafe();
        con.compound = compound;
        if (compound != null) compound.constraints.add(con);
        else if (space != null) space.constraints.add(con);
      }
      while (compounds.head != null) {
        var c:VPP_Compound = compounds.pop_unsafe();
        c.compound = compound;
        if (compound != null) compound.compounds.add(c);
        else if (space != null) space.compounds.add(c);
      }
      compound = null;
      space = null;
    }

    // Copies of the sub-compounds and bodies, each joining the new compound through its public
    // `compound`; the constraints stay behind until their kinds can copy themselves.
    public function copy():Compound {
      var ret:Compound = new Compound();
      for (var sub:VNPNode_VPP_Compound = compounds.head; sub != null; sub = sub.next) sub.elt.copy().compound = ret;
      for (var b:VNPNode_VPP_Body = bodies.head; b != null; b = b.next) b.elt.copy().compound = ret;
      copyto(ret);
      return ret;
    }

    // Every body at any depth below: the compound's own first, then each sub-compound's.
    public function visitBodies(lambda:Function):void {
      for (var node:VNPNode_VPP_Body = bodies.head; node != null; node = node.next) lambda(node.elt.outer);
      for (var sub:VNPNode_VPP_Compound = compounds.head; sub != null; sub = sub.next) sub.elt.visitBodies(lambda);
    }

    // Every compound below, pre-order.
    public function visitCompounds(lambda:Function):void {
      for (var sub:VNPNode_VPP_Compound = compounds.head; sub != null; sub = sub.next) {
        lambda(sub.elt.outer);
        sub.elt.visitCompounds(lambda);
      }
    }

    public function visitConstraints(lambda:Function):void {
      for (var node:VNPNode_VPP_Constraint = constraints.head; node != null; node = node.next) lambda(node.elt.outer);
      for (var sub:VNPNode_VPP_Compound = compounds.head; sub != null; sub = sub.next) sub.elt.visitConstraints(lambda);
    }
  }
}

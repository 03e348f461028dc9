// The warm start of collision arbiters, on the data their pre-step prepared (their velocity and
// position iterations run on packed rows, VPP_SolverRows and VPP_PositionRows): the impulses carried
// from earlier steps applied again, positively on the second body and negatively on the first.
package vpp_vodi.dynamics {
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.util.VNPList_VPP_ColArbiter;
  import vpp_vodi.util.VNPNode_VPP_ColArbiter;
  import vpp_vodi.util.VPP_Flags;

  public class VPP_ContactSolver {
    public function VPP_ContactSolver() {}

    // ---- Over a space's arbiters ----
    // Each arbiter that takes part (active and accepted): the warm start walks a space's list; the
    // iterations' rows are packed from the lists once for all of them, so that no iteration chases
    // list nodes (and their flags) ten times a step.

    public static function warmList(list:VNPList_VPP_ColArbiter):void {
      for (var node:VNPNode_VPP_ColArbiter = list.head; node != null; node = node.next) {
        var arb:VPP_ColArbiter = node.elt;
        if (arb.active && (arb.immState & VPP_Flags.id_ImmState_ACCEPT) != 0) warmStart(arb);
      }
    }

    // The list's arbiters that take part, in list order, after the rows packed so far: a velocity row
    // each with velocities, a position row each with positions.
    public static function pack(list:VNPList_VPP_ColArbiter, velocities:Boolean, positions:Boolean):void {
      for (var node:VNPNode_VPP_ColArbiter = list.head; node != null; node = node.next) {
        var arb:VPP_ColArbiter = node.elt;
        if (arb.active && (arb.immState & VPP_Flags.id_ImmState_ACCEPT) != 0) {
          if (velocities) VPP_SolverRows.add(arb);
          if (positions) VPP_PositionRows.add(arb);
        }
      }
    }

    // One contact's carried normal and tangent impulses, applied again.
    private static function warmContact(arb:VPP_ColArbiter, c:VPP_IContact):void {
      var b1:VPP_Body = arb.b1;
      var b2:VPP_Body = arb.b2;
      var jx:Number = arb.nx * c.jnAcc - arb.ny * c.jtAcc;
      var jy:Number = arb.ny * c.jnAcc + arb.nx * c.jtAcc;
      b1.velx -= jx * b1.imass;
      b1.vely -= jy * b1.imass;
      b1.angvel -= b1.iinertia * (jy * c.r1x - jx * c.r1y);
      b2.velx += jx * b2.imass;
      b2.vely += jy * b2.imass;
      b2.angvel += b2.iinertia * (jy * c.r2x - jx * c.r2y);
    }

    public static function warmStart(arb:VPP_ColArbiter):void {
      warmContact(arb, arb.c1);
      if (arb.hc2) warmContact(arb, arb.c2);
      arb.b2.angvel += arb.jrAcc * arb.b2.iinertia;
      arb.b1.angvel -= arb.jrAcc * arb.b1.iinertia;
    }
  }
}

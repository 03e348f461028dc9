// The packing of a space's collision arbiters into the rows their warm start and their velocity and
// position iterations run on (VPP_SolverRows, VPP_PositionRows): each arbiter that takes part (active
// and accepted), packed once for all of them, so that no iteration chases list nodes (and their
// flags) ten times a step.
package vpp_vodi.dynamics {
  import vpp_vodi.util.VNPList_VPP_ColArbiter;
  import vpp_vodi.util.VNPNode_VPP_ColArbiter;
  import vpp_vodi.util.VPP_Flags;

  public class VPP_ContactSolver {
    public function VPP_ContactSolver() {}

    // The list's arbiters that take part, in list order, after the rows packed so far: a position row
    // each, and a velocity row each with velocities.
    public static function pack(list:VNPList_VPP_ColArbiter, velocities:Boolean):void {
      for (var node:VNPNode_VPP_ColArbiter = list.head; node != null; node = node.next) {
        var arb:VPP_ColArbiter = node.elt;
        if (arb.active && (arb.immState & VPP_Flags.id_ImmState_ACCEPT) != 0) {
          if (velocities) VPP_SolverRows.add(arb);
          VPP_PositionRows.add(arb);
        }
      }
    }
  }
}

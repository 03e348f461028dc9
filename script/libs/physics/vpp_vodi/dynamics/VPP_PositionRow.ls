// One collision arbiter as the position iterations' packed rows see it: the arbiter (for the block
// stored back), its two bodies, the kind of
// contact, whether the reference face is the second shape's and whether it solves two contacts, then
// the normal, the reference face in its body's frame, the radius and bias, the solved contacts' local
// anchors, the 2x2 block of the last two-contact correction, and the correction an iteration
// measured for a circle row, for the walk to apply. Kept in a pool and reused, chained to the next
// row of the pool.
package vpp_vodi.dynamics {
  import vpp_vodi.phys.VPP_Body;

  public final class VPP_PositionRow {
    public var ptype:int = 0;
    public var rev:Boolean = false;
    public var two:Boolean = false;
    public var arb:VPP_ColArbiter = null;
    public var b1:VPP_Body = null;
    public var b2:VPP_Body = null;
    public var nx:Number = 0;
    public var ny:Number = 0;
    public var lnormx:Number = 0;
    public var lnormy:Number = 0;
    public var lproj:Number = 0;
    public var radius:Number = 0;
    public var biasCoef:Number = 0;
    // The first contact's anchors on the first and second body, and the second contact's on the first.
    public var lr11x:Number = 0;
    public var lr11y:Number = 0;
    public var lr12x:Number = 0;
    public var lr12y:Number = 0;
    public var lr21x:Number = 0;
    public var lr21y:Number = 0;
    public var kMassa:Number = 0;
    public var kMassb:Number = 0;
    public var kMassc:Number = 0;
    public var pushx:Number = 0;
    public var pushy:Number = 0;
    public var pushj:Number = 0;
    public var turn1:Number = 0;
    public var turn2:Number = 0;
    // The next row of the pool.
    public var next:VPP_PositionRow = null;

    public function VPP_PositionRow() {}
  }
}

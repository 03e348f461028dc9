// One collision arbiter as the velocity iterations' packed rows see it: the arbiter (for the impulses
// stored back), its two bodies, whether it
// solves two contacts and whether it has rolling friction, and, in the order an iteration reads them,
// its normal, each contact's constant velocity term, arms, masses, bounce, friction and accumulated
// impulses, the surface velocities, the 2x2 block with its inverse, the rolling friction's
// accumulated impulse, mass and coefficient, and the normal arms. Kept in a pool and reused, chained
// to the next row of the pool.
package vpp_vodi.dynamics {
  import vpp_vodi.phys.VPP_Body;

  public final class VPP_SolverRow {
    public var two:Boolean = false;
    public var rolls:Boolean = false;
    public var arb:VPP_ColArbiter = null;
    public var b1:VPP_Body = null;
    public var b2:VPP_Body = null;
    public var nx:Number = 0;
    public var ny:Number = 0;
    public var k1x:Number = 0;
    public var k1y:Number = 0;
    public var r11x:Number = 0;
    public var r11y:Number = 0;
    public var r12x:Number = 0;
    public var r12y:Number = 0;
    public var jt1:Number = 0;
    public var tMass1:Number = 0;
    public var surfacex:Number = 0;
    public var friction1:Number = 0;
    public var jn1:Number = 0;
    public var rt1a:Number = 0;
    public var rt1b:Number = 0;
    public var k2x:Number = 0;
    public var k2y:Number = 0;
    public var r21x:Number = 0;
    public var r21y:Number = 0;
    public var r22x:Number = 0;
    public var r22y:Number = 0;
    public var jt2:Number = 0;
    public var tMass2:Number = 0;
    public var friction2:Number = 0;
    public var jn2:Number = 0;
    public var rt2a:Number = 0;
    public var rt2b:Number = 0;
    public var surfacey:Number = 0;
    public var bounce1:Number = 0;
    public var bounce2:Number = 0;
    public var Ka:Number = 0;
    public var Kb:Number = 0;
    public var Kc:Number = 0;
    public var kMassa:Number = 0;
    public var kMassb:Number = 0;
    public var kMassc:Number = 0;
    public var nMass1:Number = 0;
    public var nMass2:Number = 0;
    public var jrAcc:Number = 0;
    public var rMass:Number = 0;
    public var rfric:Number = 0;
    public var rn1a:Number = 0;
    public var rn1b:Number = 0;
    public var rn2a:Number = 0;
    public var rn2b:Number = 0;
    // The next row of the pool.
    public var next:VPP_SolverRow = null;

    public function VPP_SolverRow() {}
  }
}

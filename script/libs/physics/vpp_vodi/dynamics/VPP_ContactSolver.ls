// The solver of one collision arbiter, on the data its pre-step prepared (its velocity iterations run
// on packed rows, VPP_SolverRows): the warm start applies the impulses carried from earlier steps
// again; a position iteration moves and turns the bodies to take out what is left of the overlap
// beyond the slop. Impulses act positively on the second body and negatively on the first; every change is
// written to the bodies at once, so the arbiters after see it.
package vpp_vodi.dynamics {
  import vodi.Config;

  import vpp_vodi.geom.VPP_FastSqrt;
  import vpp_vodi.geom.VPP_SweepMotion;
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.util.VNPList_VPP_ColArbiter;
  import vpp_vodi.util.VNPNode_VPP_ColArbiter;
  import vpp_vodi.util.VPP_Flags;

  public class VPP_ContactSolver {
    public function VPP_ContactSolver() {}

    // ---- Over a space's arbiters ----
    // Each arbiter that takes part (active and accepted): the warm start walks a space's list; the
    // iterations walk the order gathered from the lists once for all of them, so that an iteration
    // reads the arbiters one after the other instead of chasing list nodes (and their flags) ten
    // times a step. The calls for each arbiter are this class's own.

    public static function warmList(list:VNPList_VPP_ColArbiter):void {
      for (var node:VNPNode_VPP_ColArbiter = list.head; node != null; node = node.next) {
        var arb:VPP_ColArbiter = node.elt;
        if (arb.active && (arb.immState & VPP_Flags.id_ImmState_ACCEPT) != 0) warmStart(arb);
      }
    }

    // The list's arbiters that take part, in list order, into order from position n on; answers the
    // position after them.
    public static function gather(list:VNPList_VPP_ColArbiter, order:Vector.<VPP_ColArbiter>, n:int):int {
      for (var node:VNPNode_VPP_ColArbiter = list.head; node != null; node = node.next) {
        var arb:VPP_ColArbiter = node.elt;
        if (arb.active && (arb.immState & VPP_Flags.id_ImmState_ACCEPT) != 0) order[n++] = arb;
      }
      return n;
    }

    // The slop is read once for the walk: a step changes no tuning constant.
    public static function iteratePos(order:Vector.<VPP_ColArbiter>, count:int):void {
      var slop:Number = Config.collisionSlop;
      for (var i:int = 0; i < count; i++) {
        var arb:VPP_ColArbiter = order[i];
        if (arb.ptype == VPP_ColArbiter.CIRCLE ? circlePos(arb, slop) : facePos(arb, slop)) {
          var b1:VPP_Body = arb.b1;
          var b2:VPP_Body = arb.b2;
          var nx:Number = arb.pushx;
          var ny:Number = arb.pushy;
          var j:Number = arb.pushj;
          b1.posx -= nx * j * b1.imass;
          b1.posy -= ny * j * b1.imass;
          VPP_SweepMotion.turn(b1, arb.turn1);
          b2.posx += nx * j * b2.imass;
          b2.posy += ny * j * b2.imass;
          VPP_SweepMotion.turn(b2, arb.turn2);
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

    // ---- Position iterations ----
    // circlePos and facePos measure what is left of the overlap and answer whether the bodies are to
    // move: by the positional impulse pushj along (pushx, pushy), the first body turning by turn1 and
    // the second by turn2, which the walk above applies. facePos calls nothing, so that it runs
    // without a frame of its own.

    // A positional impulse j along (nx, ny) with normal arms rn1, rn2, for the walk.
    private static function push(arb:VPP_ColArbiter, j:Number, nx:Number, ny:Number, rn1:Number, rn2:Number):Boolean {
      arb.pushx = nx;
      arb.pushy = ny;
      arb.pushj = j;
      arb.turn1 = -rn1 * arb.b1.iinertia * j;
      arb.turn2 = rn2 * arb.b2.iinertia * j;
      return true;
    }

    private static function circlePos(arb:VPP_ColArbiter, slop:Number):Boolean {
      var b1:VPP_Body = arb.b1;
      var b2:VPP_Body = arb.b2;
      var c:VPP_IContact = arb.c1;
      var p1x:Number = b1.posx + (b1.axisy * c.lr1x - b1.axisx * c.lr1y);
      var p1y:Number = b1.posy + (c.lr1x * b1.axisx + c.lr1y * b1.axisy);
      var p2x:Number = b2.posx + (b2.axisy * c.lr2x - b2.axisx * c.lr2y);
      var p2y:Number = b2.posy + (c.lr2x * b2.axisx + c.lr2y * b2.axisy);
      var dx:Number = p2x - p1x;
      var dy:Number = p2y - p1y;
      var dist:Number = VPP_FastSqrt.fastSqrt(dx * dx + dy * dy);
      var err0:Number = dist - (arb.radius - slop);
      var err:Number = err0;
      if (dx * arb.nx + dy * arb.ny < 0) {
        dx = -dx;
        dy = -dy;
        err -= arb.radius;
      }
      if (err >= 0) return false;
      if (dist < Config.epsilon) {
        if (b1.smass != 0) b1.posx += Config.epsilon * 10; else b2.posx += Config.epsilon * 10;
        return false;
      }
      var inv:Number = 1 / dist;
      var nx:Number = dx * inv;
      var ny:Number = dy * inv;
      var mx:Number = (p1x + p2x) * 0.5;
      var my:Number = (p1y + p2y) * 0.5;
      var rn1:Number = (mx - b1.posx) * ny - (my - b1.posy) * nx;
      var rn2:Number = (mx - b2.posx) * ny - (my - b2.posy) * nx;
      var k:Number = b2.smass + rn2 * rn2 * b2.sinertia + b1.smass + rn1 * rn1 * b1.sinertia;
      if (k == 0) return false;
      return push(arb, -arb.biasCoef * err0 / k, nx, ny, rn1, rn2);
    }

    private static function facePos(arb:VPP_ColArbiter, slop:Number):Boolean {
      var b1:VPP_Body = arb.b1;
      var b2:VPP_Body = arb.b2;
      var ref:VPP_Body = arb.ptype == VPP_ColArbiter.FACE1 ? b1 : b2;
      var inc:VPP_Body = arb.ptype == VPP_ColArbiter.FACE1 ? b2 : b1;
      var nx:Number = ref.axisy * arb.lnormx - ref.axisx * arb.lnormy;
      var ny:Number = arb.lnormx * ref.axisx + arb.lnormy * ref.axisy;
      var proj:Number = arb.lproj + nx * ref.posx + ny * ref.posy;
      var c1:VPP_IContact = arb.c1;
      var q1x:Number = inc.posx + (inc.axisy * c1.lr1x - inc.axisx * c1.lr1y);
      var q1y:Number = inc.posy + (c1.lr1x * inc.axisx + c1.lr1y * inc.axisy);
      var err1:Number = q1x * nx + q1y * ny - proj - arb.radius + slop;
      var err2:Number = 0;
      var q2x:Number = 0;
      var q2y:Number = 0;
      if (arb.hc2) {
        var c2:VPP_IContact = arb.c2;
        q2x = inc.posx + (inc.axisy * c2.lr1x - inc.axisx * c2.lr1y);
        q2y = inc.posy + (c2.lr1x * inc.axisx + c2.lr1y * inc.axisy);
        err2 = q2x * nx + q2y * ny - proj - arb.radius + slop;
      }
      if (!(err1 < 0) && !(err2 < 0)) return false;
      if (arb.rev) {
        nx = -nx;
        ny = -ny;
      }
      var rn1a:Number = (q1x - b1.posx) * ny - (q1y - b1.posy) * nx;
      var rn2a:Number = (q1x - b2.posx) * ny - (q1y - b2.posy) * nx;
      if (!arb.hc2) {
        var k:Number = b2.smass + rn2a * rn2a * b2.sinertia + b1.smass + rn1a * rn1a * b1.sinertia;
        if (k == 0) return false;
        // push's record, written out so that this calls nothing.
        var j:Number = -arb.biasCoef * err1 / k;
        arb.pushx = nx;
        arb.pushy = ny;
        arb.pushj = j;
        arb.turn1 = -rn1a * b1.iinertia * j;
        arb.turn2 = rn2a * b2.iinertia * j;
        return true;
      }
      var rn1b:Number = (q2x - b1.posx) * ny - (q2y - b1.posy) * nx;
      var rn2b:Number = (q2x - b2.posx) * ny - (q2y - b2.posy) * nx;
      var m:Number = b1.smass + b2.smass;
      var ka:Number = arb.kMassa = m + b1.sinertia * rn1a * rn1a + b2.sinertia * rn2a * rn2a;
      var kb:Number = arb.kMassb = m + b1.sinertia * rn1a * rn1b + b2.sinertia * rn2a * rn2b;
      var kc:Number = arb.kMassc = m + b1.sinertia * rn1b * rn1b + b2.sinertia * rn2b * rn2b;
      var e:Number = err1 * arb.biasCoef;
      var d:Number = err2 * arb.biasCoef;
      var det:Number = ka * kc - kb * kb;
      var j1:Number;
      var j2:Number;
      if (det != det) {
        j1 = j2 = 0;
      } else if (det == 0) {
        j1 = ka != 0 ? -e / ka : 0;
        j2 = kc != 0 ? -d / kc : 0;
      } else {
        j1 = (1 / det) * (kc * -e - kb * -d);
        j2 = (1 / det) * (ka * -d - kb * -e);
      }
      if (!(j1 >= 0 && j2 >= 0)) {
        j1 = -e / ka;
        j2 = 0;
        if (!(j1 >= 0 && kb * j1 + d >= 0)) {
          j1 = 0;
          j2 = -d / kc;
          if (!(j2 >= 0 && kb * j2 + e >= 0)) return false;
        }
      }
      arb.pushx = nx;
      arb.pushy = ny;
      arb.pushj = j1 + j2;
      arb.turn1 = -b1.iinertia * (rn1a * j1 + rn1b * j2);
      arb.turn2 = b2.iinertia * (rn2a * j1 + rn2b * j2);
      return true;
    }
  }
}

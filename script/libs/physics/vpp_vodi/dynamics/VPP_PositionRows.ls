// The position iterations over packed rows: what a position iteration reads of each arbiter that
// takes part (its bodies, kind of contact, reference face, radius, bias and the solved contacts' local
// anchors, VPP_PositionRow) is copied once into a row record, the rows taken from a pool in solving
// order, so that an iteration reads records made one after the other instead of chasing arbiter and
// contact records; the pool is a chain of every row made, as the velocity rows' is. The bodies'
// positions and orientations are read and written on the bodies themselves, as every correction moves
// them for the rows after. The 2x2 block a two-contact correction computes goes back to its arbiter
// when the iterations are done (`store`). An iteration computes every sum and product the records'
// solver would, in the same order, so the numbers are the same to the bit. The pool is kept between
// steps, so that a steady step makes nothing; `clear` lets go of the model's records.
package vpp_vodi.dynamics {
  import vodi.Config;

  import vpp_vodi.geom.VPP_FastSqrt;
  import vpp_vodi.geom.VPP_SweepMotion;
  import vpp_vodi.phys.VPP_Body;

  public class VPP_PositionRows {
    public function VPP_PositionRows() {}

    // The pool's first row, the last packed one (null when none is) and the count of packed rows,
    // the first rowCount of the chain.
    private static var first:VPP_PositionRow = null;
    private static var last:VPP_PositionRow = null;
    private static var rowCount:int = 0;

    // No rows, and no arbiter or body held by the pool.
    public static function clear():void {
      var row:VPP_PositionRow = first;
      for (var i:int = 0; i < rowCount; i++) {
        row.arb = null;
        row.b1 = null;
        row.b2 = null;
        row = row.next;
      }
      rowCount = 0;
      last = null;
    }

    // The arbiter's row after the others.
    public static function add(arb:VPP_ColArbiter):void {
      var row:VPP_PositionRow = last == null ? first : last.next;
      if (row == null) {
        row = new VPP_PositionRow();
        if (last == null) first = row; else last.next = row;
      }
      last = row;
      rowCount++;
      row.arb = arb;
      row.ptype = arb.ptype;
      row.rev = arb.rev;
      row.two = arb.hc2;
      row.b1 = arb.b1;
      row.b2 = arb.b2;
      row.nx = arb.nx;
      row.ny = arb.ny;
      row.lnormx = arb.lnormx;
      row.lnormy = arb.lnormy;
      row.lproj = arb.lproj;
      row.radius = arb.radius;
      row.biasCoef = arb.biasCoef;
      var c:VPP_IContact = arb.c1;
      row.lr11x = c.lr1x;
      row.lr11y = c.lr1y;
      row.lr12x = c.lr2x;
      row.lr12y = c.lr2y;
      if (arb.hc2) {
        c = arb.c2;
        row.lr21x = c.lr1x;
        row.lr21y = c.lr1y;
        row.kMassa = arb.kMassa;
        row.kMassb = arb.kMassb;
        row.kMassc = arb.kMassc;
      }
    }

    // The two-contact rows' last 2x2 blocks to their arbiters.
    public static function store():void {
      var next:VPP_PositionRow = first;
      for (var i:int = 0; i < rowCount; i++) {
        var row:VPP_PositionRow = next;
        next = row.next;
        if (row.two) {
          var arb:VPP_ColArbiter = row.arb;
          arb.kMassa = row.kMassa;
          arb.kMassb = row.kMassb;
          arb.kMassc = row.kMassc;
        }
      }
    }

    // One position iteration over every row: each row whose overlap is beyond the slop moves and turns
    // its bodies at once, so the rows after see it. The slop is read once: a step changes no tuning
    // constant. A face row's correction is measured here in the loop, so that a row whose overlap is
    // within the slop (most rows of a settled pile) costs no call; a circle row's by circlePos.
    public static function iteratePos():void {
      var slop:Number = Config.collisionSlop;
      var next:VPP_PositionRow = first;
      for (var i:int = rowCount; i > 0; i--) {
        var row:VPP_PositionRow = next;
        next = row.next;
        var b1:VPP_Body = row.b1;
        var b2:VPP_Body = row.b2;
        // The positional impulse j along (nx, ny), the first body turning by turn1, the second by turn2.
        var nx:Number;
        var ny:Number;
        var j:Number;
        var turn1:Number;
        var turn2:Number;
        if (row.ptype == VPP_ColArbiter.CIRCLE) {
          if (!circlePos(row, slop)) continue;
          nx = row.pushx;
          ny = row.pushy;
          j = row.pushj;
          turn1 = row.turn1;
          turn2 = row.turn2;
        } else {
          var ref:VPP_Body = row.ptype == VPP_ColArbiter.FACE1 ? b1 : b2;
          var inc:VPP_Body = row.ptype == VPP_ColArbiter.FACE1 ? b2 : b1;
          nx = ref.axisy * row.lnormx - ref.axisx * row.lnormy;
          ny = row.lnormx * ref.axisx + row.lnormy * ref.axisy;
          var proj:Number = row.lproj + nx * ref.posx + ny * ref.posy;
          var q1x:Number = inc.posx + (inc.axisy * row.lr11x - inc.axisx * row.lr11y);
          var q1y:Number = inc.posy + (row.lr11x * inc.axisx + row.lr11y * inc.axisy);
          var err1:Number = q1x * nx + q1y * ny - proj - row.radius + slop;
          var err2:Number = 0;
          var q2x:Number = 0;
          var q2y:Number = 0;
          if (row.two) {
            q2x = inc.posx + (inc.axisy * row.lr21x - inc.axisx * row.lr21y);
            q2y = inc.posy + (row.lr21x * inc.axisx + row.lr21y * inc.axisy);
            err2 = q2x * nx + q2y * ny - proj - row.radius + slop;
          }
          if (!(err1 < 0) && !(err2 < 0)) continue;
          if (row.rev) {
            nx = -nx;
            ny = -ny;
          }
          var rn1a:Number = (q1x - b1.posx) * ny - (q1y - b1.posy) * nx;
          var rn2a:Number = (q1x - b2.posx) * ny - (q1y - b2.posy) * nx;
          if (!row.two) {
            var k:Number = b2.smass + rn2a * rn2a * b2.sinertia + b1.smass + rn1a * rn1a * b1.sinertia;
            if (k == 0) continue;
            j = -row.biasCoef * err1 / k;
            turn1 = -rn1a * b1.iinertia * j;
            turn2 = rn2a * b2.iinertia * j;
          } else {
            var rn1b:Number = (q2x - b1.posx) * ny - (q2y - b1.posy) * nx;
            var rn2b:Number = (q2x - b2.posx) * ny - (q2y - b2.posy) * nx;
            var m:Number = b1.smass + b2.smass;
            var ka:Number = row.kMassa = m + b1.sinertia * rn1a * rn1a + b2.sinertia * rn2a * rn2a;
            var kb:Number = row.kMassb = m + b1.sinertia * rn1a * rn1b + b2.sinertia * rn2a * rn2b;
            var kc:Number = row.kMassc = m + b1.sinertia * rn1b * rn1b + b2.sinertia * rn2b * rn2b;
            var e:Number = err1 * row.biasCoef;
            var d:Number = err2 * row.biasCoef;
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
                if (!(j2 >= 0 && kb * j2 + e >= 0)) continue;
              }
            }
            j = j1 + j2;
            turn1 = -b1.iinertia * (rn1a * j1 + rn1b * j2);
            turn2 = b2.iinertia * (rn2a * j1 + rn2b * j2);
          }
        }
        b1.posx -= nx * j * b1.imass;
        b1.posy -= ny * j * b1.imass;
        VPP_SweepMotion.turn(b1, turn1);
        b2.posx += nx * j * b2.imass;
        b2.posy += ny * j * b2.imass;
        VPP_SweepMotion.turn(b2, turn2);
      }
    }

    // circlePos measures what is left of a circle row's overlap and answers whether the bodies are to
    // move: by the positional impulse pushj along (pushx, pushy), the first body turning by turn1 and
    // the second by turn2, which the walk above applies.

    // A positional impulse j along (nx, ny) with normal arms rn1, rn2, for the walk.
    private static function push(row:VPP_PositionRow, j:Number, nx:Number, ny:Number, rn1:Number, rn2:Number):Boolean {
      row.pushx = nx;
      row.pushy = ny;
      row.pushj = j;
      row.turn1 = -rn1 * row.b1.iinertia * j;
      row.turn2 = rn2 * row.b2.iinertia * j;
      return true;
    }

    private static function circlePos(row:VPP_PositionRow, slop:Number):Boolean {
      var b1:VPP_Body = row.b1;
      var b2:VPP_Body = row.b2;
      var p1x:Number = b1.posx + (b1.axisy * row.lr11x - b1.axisx * row.lr11y);
      var p1y:Number = b1.posy + (row.lr11x * b1.axisx + row.lr11y * b1.axisy);
      var p2x:Number = b2.posx + (b2.axisy * row.lr12x - b2.axisx * row.lr12y);
      var p2y:Number = b2.posy + (row.lr12x * b2.axisx + row.lr12y * b2.axisy);
      var dx:Number = p2x - p1x;
      var dy:Number = p2y - p1y;
      var dist:Number = VPP_FastSqrt.fastSqrt(dx * dx + dy * dy);
      var err0:Number = dist - (row.radius - slop);
      var err:Number = err0;
      if (dx * row.nx + dy * row.ny < 0) {
        dx = -dx;
        dy = -dy;
        err -= row.radius;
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
      return push(row, -row.biasCoef * err0 / k, nx, ny, rn1, rn2);
    }
  }
}

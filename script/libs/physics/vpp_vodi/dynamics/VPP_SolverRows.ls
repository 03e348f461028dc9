// The warm start and the velocity iterations over packed rows: what they read of each arbiter that
// takes part (its normal, arms, effective masses, bounce, friction and accumulated impulses,
// VPP_SolverRow) is copied once into a row record beside its two bodies, the rows taken from a pool in
// solving order, so that they read records made one after the other instead of chasing arbiter and
// contact records. The pool is a chain of every row made, linked once when the row is made, so that a
// walk reads each row from the one before instead of through a vector's checks. The bodies'
// velocities are read and written on the bodies themselves. The accumulated impulses go back to the
// model's records when the iterations are done (`store`). The warm start and an iteration compute
// every sum and product the records' solver would, in the same order, so the numbers are the same to
// the bit. The pool is kept between steps, so that a steady step makes nothing; `clear` lets go of
// the model's records.
package vpp_vodi.dynamics {
  import vpp_vodi.phys.VPP_Body;

  public class VPP_SolverRows {
    public function VPP_SolverRows() {}

    // The pool's first row, the last packed one (null when none is) and the count of packed rows,
    // the first rowCount of the chain.
    private static var first:VPP_SolverRow = null;
    private static var last:VPP_SolverRow = null;
    private static var rowCount:int = 0;

    // No rows, and no arbiter or body held by the pool.
    public static function clear():void {
      var row:VPP_SolverRow = first;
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
      var row:VPP_SolverRow = last == null ? first : last.next;
      if (row == null) {
        row = new VPP_SolverRow();
        if (last == null) first = row; else last.next = row;
      }
      last = row;
      rowCount++;
      row.arb = arb;
      row.b1 = arb.b1;
      row.b2 = arb.b2;
      row.two = arb.hc2;
      row.rolls = arb.radius != 0;
      row.nx = arb.nx;
      row.ny = arb.ny;
      row.surfacex = arb.surfacex;
      row.surfacey = arb.surfacey;
      row.k1x = arb.k1x;
      row.k1y = arb.k1y;
      row.rt1a = arb.rt1a;
      row.rt1b = arb.rt1b;
      // The second contact's normal arms take part (times a zero impulse) with one contact too.
      row.rn1a = arb.rn1a;
      row.rn1b = arb.rn1b;
      row.rn2a = arb.rn2a;
      row.rn2b = arb.rn2b;
      // The warm start applies the rolling friction's impulse whatever the contacts.
      row.jrAcc = arb.jrAcc;
      var c:VPP_IContact = arb.c1;
      row.r11x = c.r1x;
      row.r11y = c.r1y;
      row.r12x = c.r2x;
      row.r12y = c.r2y;
      row.nMass1 = c.nMass;
      row.tMass1 = c.tMass;
      row.bounce1 = c.bounce;
      row.friction1 = c.friction;
      row.jn1 = c.jnAcc;
      row.jt1 = c.jtAcc;
      if (arb.hc2) {
        row.k2x = arb.k2x;
        row.k2y = arb.k2y;
        row.rt2a = arb.rt2a;
        row.rt2b = arb.rt2b;
        row.Ka = arb.Ka;
        row.Kb = arb.Kb;
        row.Kc = arb.Kc;
        row.kMassa = arb.kMassa;
        row.kMassb = arb.kMassb;
        row.kMassc = arb.kMassc;
        c = arb.c2;
        row.r21x = c.r1x;
        row.r21y = c.r1y;
        row.r22x = c.r2x;
        row.r22y = c.r2y;
        row.nMass2 = c.nMass;
        row.tMass2 = c.tMass;
        row.bounce2 = c.bounce;
        row.friction2 = c.friction;
        row.jn2 = c.jnAcc;
        row.jt2 = c.jtAcc;
      } else if (arb.radius != 0) {
        row.rMass = arb.rMass;
        row.rfric = arb.rfric;
      }
    }

    // The accumulated impulses to their contacts and arbiters.
    public static function store():void {
      var next:VPP_SolverRow = first;
      for (var i:int = 0; i < rowCount; i++) {
        var row:VPP_SolverRow = next;
        next = row.next;
        var arb:VPP_ColArbiter = row.arb;
        var c:VPP_IContact = arb.c1;
        c.jnAcc = row.jn1;
        c.jtAcc = row.jt1;
        if (arb.hc2) {
          c = arb.c2;
          c.jnAcc = row.jn2;
          c.jtAcc = row.jt2;
        } else if (arb.radius != 0) {
          arb.jrAcc = row.jrAcc;
        }
      }
    }

    // The warm start of every row: the impulses carried from earlier steps applied again, positively
    // on the second body and negatively on the first, each solved contact's normal and tangent ones,
    // then the rolling friction's.
    public static function warmStart():void {
      var next:VPP_SolverRow = first;
      for (var i:int = 0; i < rowCount; i++) {
        var row:VPP_SolverRow = next;
        next = row.next;
        var b1:VPP_Body = row.b1;
        var b2:VPP_Body = row.b2;
        warmContact(b1, b2, row.nx, row.ny, row.jn1, row.jt1, row.r11x, row.r11y, row.r12x, row.r12y);
        if (row.two) warmContact(b1, b2, row.nx, row.ny, row.jn2, row.jt2, row.r21x, row.r21y, row.r22x, row.r22y);
        b2.angvel += row.jrAcc * b2.iinertia;
        b1.angvel -= row.jrAcc * b1.iinertia;
      }
    }

    // One contact's normal and tangent impulses jn and jt along the normal (nx, ny), at the arms r1
    // and r2 from the first and second body.
    private static function warmContact(b1:VPP_Body, b2:VPP_Body, nx:Number, ny:Number, jn:Number, jt:Number,
                                        r1x:Number, r1y:Number, r2x:Number, r2y:Number):void {
      var jx:Number = nx * jn - ny * jt;
      var jy:Number = ny * jn + nx * jt;
      b1.velx -= jx * b1.imass;
      b1.vely -= jy * b1.imass;
      b1.angvel -= b1.iinertia * (jy * r1x - jx * r1y);
      b2.velx += jx * b2.imass;
      b2.vely += jy * b2.imass;
      b2.angvel += b2.iinertia * (jy * r2x - jx * r2y);
    }

    // One velocity iteration over every row, in order. A row's friction at each solved contact comes
    // first, then rolling friction (one contact only) and the normal impulses, two contacts together
    // as a 2x2 block, each accumulated impulse clamped (normal ones at 0, friction at the friction
    // times the normal one). The bodies' velocities and inverse masses are read into locals once a
    // row and written back at its end (an arbiter's two bodies are never the same body). The rows are
    // solved in the walk itself, which calls nothing, so that a row costs no call.
    public static function iterateVel():void {
      var next:VPP_SolverRow = first;
      for (var i:int = rowCount; i > 0; i--) {
        var row:VPP_SolverRow = next;
        next = row.next;
        var b1:VPP_Body = row.b1;
        var b2:VPP_Body = row.b2;
        var im1:Number = b1.imass;
        var ii1:Number = b1.iinertia;
        var im2:Number = b2.imass;
        var ii2:Number = b2.iinertia;
        var v1x:Number = b1.velx;
        var v1y:Number = b1.vely;
        var w1:Number = b1.angvel;
        var v2x:Number = b2.velx;
        var v2y:Number = b2.vely;
        var w2:Number = b2.angvel;
        var nx:Number = row.nx;
        var ny:Number = row.ny;
        // Friction at a contact: the accumulated tangent impulse within the friction cone of the normal
        // impulse accumulated so far.
        var vx:Number = row.k1x + v2x - row.r12y * w2 - (v1x - row.r11y * w1);
        var vy:Number = row.k1y + v2y + row.r12x * w2 - (v1y + row.r11x * w1);
        var old:Number = row.jt1;
        var j:Number = old - row.tMass1 * (row.surfacex + (vy * nx - vx * ny));
        var max:Number = row.friction1 * row.jn1;
        if (j > max) j = max; else if (j < -max) j = -max;
        row.jt1 = j;
        j -= old;
        var jx:Number = -ny * j;
        var jy:Number = nx * j;
        v2x += jx * im2;
        v2y += jy * im2;
        v1x -= jx * im1;
        v1y -= jy * im1;
        w2 += j * row.rt1b * ii2;
        w1 -= j * row.rt1a * ii1;
        // The normal impulses' changes at the first and second contact.
        var j1:Number;
        var j2:Number = 0;
        if (row.two) {
          vx = row.k2x + v2x - row.r22y * w2 - (v1x - row.r21y * w1);
          vy = row.k2y + v2y + row.r22x * w2 - (v1y + row.r21x * w1);
          old = row.jt2;
          j = old - row.tMass2 * (row.surfacex + (vy * nx - vx * ny));
          max = row.friction2 * row.jn2;
          if (j > max) j = max; else if (j < -max) j = -max;
          row.jt2 = j;
          j -= old;
          jx = -ny * j;
          jy = nx * j;
          v2x += jx * im2;
          v2y += jy * im2;
          v1x -= jx * im1;
          v1y -= jy * im1;
          w2 += j * row.rt2b * ii2;
          w1 -= j * row.rt2a * ii1;
          // The two accumulated normal impulses that leave neither contact approaching, from the normal
          // velocities and the impulses accumulated so far: both, the first alone, the second alone or
          // none; when no case holds the impulses stay as they are for this iteration.
          var a1:Number = row.jn1;
          var a2:Number = row.jn2;
          vx = row.k1x + v2x - row.r12y * w2 - (v1x - row.r11y * w1);
          vy = row.k1y + v2y + row.r12x * w2 - (v1y + row.r11x * w1);
          var vn1:Number = vx * nx + vy * ny;
          vx = row.k2x + v2x - row.r22y * w2 - (v1x - row.r21y * w1);
          vy = row.k2y + v2y + row.r22x * w2 - (v1y + row.r21x * w1);
          var vn2:Number = vx * nx + vy * ny;
          var bx:Number = vn1 + row.surfacey + row.bounce1 - (row.Ka * a1 + row.Kb * a2);
          var by:Number = vn2 + row.surfacey + row.bounce2 - (row.Kb * a1 + row.Kc * a2);
          var x1:Number = -(row.kMassa * bx + row.kMassb * by);
          var x2:Number = -(row.kMassb * bx + row.kMassc * by);
          var solved:Boolean = true;
          if (!(x1 >= 0 && x2 >= 0)) {
            x1 = -row.nMass1 * bx;
            x2 = 0;
            if (!(x1 >= 0 && by + row.Kb * x1 >= 0)) {
              x1 = 0;
              x2 = -row.nMass2 * by;
              if (!(x2 >= 0 && bx + row.Kb * x2 >= 0)) {
                if (!(bx >= 0 && by >= 0)) solved = false;
                x2 = 0;
              }
            }
          }
          if (!solved) {
            b1.velx = v1x;
            b1.vely = v1y;
            b1.angvel = w1;
            b2.velx = v2x;
            b2.vely = v2y;
            b2.angvel = w2;
            continue;
          }
          row.jn1 = x1;
          row.jn2 = x2;
          j1 = x1 - a1;
          j2 = x2 - a2;
        } else {
          if (row.rolls) {
            old = row.jrAcc;
            j = old - (w2 - w1) * row.rMass;
            max = row.rfric * row.jn1;
            if (j > max) j = max; else if (j < -max) j = -max;
            row.jrAcc = j;
            j -= old;
            w2 += j * ii2;
            w1 -= j * ii1;
          }
          vx = row.k1x + v2x - row.r12y * w2 - (v1x - row.r11y * w1);
          vy = row.k1y + v2y + row.r12x * w2 - (v1y + row.r11x * w1);
          old = row.jn1;
          j = old - row.nMass1 * (row.surfacey + row.bounce1 + (vx * nx + vy * ny));
          if (j < 0) j = 0;
          row.jn1 = j;
          j1 = j - old;
        }
        j = j1 + j2;
        b2.velx = v2x + nx * j * im2;
        b2.vely = v2y + ny * j * im2;
        b1.velx = v1x - nx * j * im1;
        b1.vely = v1y - ny * j * im1;
        b2.angvel = w2 + (j1 * row.rn1b + j2 * row.rn2b) * ii2;
        b1.angvel = w1 - (j1 * row.rn1a + j2 * row.rn2a) * ii1;
      }
    }
  }
}

// The solver phases of a step over a space's awake bodies, its arbiters and its live constraints: the
// pre-step of constraints and arbiters, the sort of the dynamic contacts, the velocity update (gravity,
// force, world drag), the warm start, the velocity iterations, the position update with the boxes of
// moving bodies widened over their motion, and the position iterations.
package vpp_vodi.space {
  import vodi.Config;

  import vpp_vodi.constraint.VPP_Constraint;
  import vpp_vodi.dynamics.VPP_ColArbiter;
  import vpp_vodi.dynamics.VPP_ContactSolver;
  import vpp_vodi.dynamics.VPP_FluidArbiter;
  import vpp_vodi.dynamics.VPP_PositionRows;
  import vpp_vodi.dynamics.VPP_SolverRows;
  import vpp_vodi.geom.VPP_AABB;
  import vpp_vodi.geom.VPP_SweepMotion;
  import vpp_vodi.geom.VPP_Vec2;
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.util.VNPList_VPP_Body;
  import vpp_vodi.util.VNPList_VPP_ColArbiter;
  import vpp_vodi.util.VNPNode_VPP_Body;
  import vpp_vodi.util.VNPNode_VPP_ColArbiter;
  import vpp_vodi.util.VNPNode_VPP_Constraint;
  import vpp_vodi.util.VNPNode_VPP_FluidArbiter;
  import vpp_vodi.util.VNPNode_VPP_SensorArbiter;
  import vpp_vodi.util.VNPNode_VPP_Shape;
  import vpp_vodi.util.VPP_Flags;

  public class VPP_SpaceSolver {
    public function VPP_SpaceSolver() {}

    // ---- Pre-step ----

    // The live constraints prepare themselves (a broken one leaves them), then every arbiter list
    // runs its pre-step, losing the arbiters that went to sleep or expired.
    public static function prestep(space:VPP_Space, dt:Number):void {
      var pre:VNPNode_VPP_Constraint = null;
      var node:VNPNode_VPP_Constraint = space.live_constraints.head;
      while (node != null) {
        var con:VPP_Constraint = node.elt;
        if (!con.preStep(dt)) {
          pre = node;
          node = node.next;
          continue;
        }
        node = space.live_constraints.erase(pre);
        space.breakConstraint(con);
      }
      prestepCol(space, space.c_arbiters_true, dt);
      prestepCol(space, space.c_arbiters_false, dt);
      var fpre:VNPNode_VPP_FluidArbiter = null;
      var f:VNPNode_VPP_FluidArbiter = space.f_arbiters.head;
      while (f != null) {
        if (VPP_ArbiterPreStep.run(space, f.elt, dt, false)) {
          f = space.f_arbiters.erase(fpre);
        } else {
          fpre = f;
          f = f.next;
        }
      }
      var spre:VNPNode_VPP_SensorArbiter = null;
      var s:VNPNode_VPP_SensorArbiter = space.s_arbiters.head;
      while (s != null) {
        if (VPP_ArbiterPreStep.run(space, s.elt, dt, false)) {
          s = space.s_arbiters.erase(spre);
        } else {
          spre = s;
          s = s.next;
        }
      }
    }

    private static function prestepCol(space:VPP_Space, list:VNPList_VPP_ColArbiter, dt:Number):void {
      var pre:VNPNode_VPP_ColArbiter = null;
      var node:VNPNode_VPP_ColArbiter = list.head;
      while (node != null) {
        if (VPP_ArbiterPreStep.run(space, node.elt, dt, false)) {
          node = list.erase(pre);
        } else {
          pre = node;
          node = node.next;
        }
      }
    }

    // ---- Contact sort ----

    // The sort's scratch, kept between steps so that a steady step makes nothing: the list's nodes in
    // list order (their places nulled after each sort, so no node outlives its space here, the length
    // kept, so that the next sort stores into places it has), each arbiter's key (1
    // and its first contact's depth while active, else 0), and the order being merged and the one
    // merged into, as positions in the list.
    private static const sortNodes:Vector.<VNPNode_VPP_ColArbiter> = new Vector.<VNPNode_VPP_ColArbiter>();
    private static const sortActive:Vector.<int> = new Vector.<int>();
    private static const sortDepth:Vector.<Number> = new Vector.<Number>();
    private static const sortFrom:Vector.<int> = new Vector.<int>();
    private static const sortTo:Vector.<int> = new Vector.<int>();

    // A bottom-up merge sort of the dynamic arbiters, over their nodes: runs of 1, 2, 4, ... positions
    // from the head, each left run merged with the right run after it. Among active arbiters the
    // shallower first contact waits, so on equal depth the right run's arbiter comes first; an inactive
    // one keeps the left first. The merges work on positions and on the keys read once per arbiter, so
    // that they chase no node, arbiter or contact; the nodes are linked in the merged order at the end.
    public static function sortContacts(list:VNPList_VPP_ColArbiter):void {
      if (list.head == null || list.head.next == null) return;
      var nodes:Vector.<VNPNode_VPP_ColArbiter> = sortNodes;
      var actives:Vector.<int> = sortActive;
      var depths:Vector.<Number> = sortDepth;
      var from:Vector.<int> = sortFrom;
      var to:Vector.<int> = sortTo;
      var n:int = 0;
      for (var node:VNPNode_VPP_ColArbiter = list.head; node != null; node = node.next) {
        var arb:VPP_ColArbiter = node.elt;
        nodes[n] = node;
        if (arb.active) {
          actives[n] = 1;
          depths[n] = arb.oc1.dist;
        } else {
          actives[n] = 0;
          depths[n] = 0;
        }
        from[n] = n;
        to[n] = n;
        n++;
      }
      var run:int = 1;
      var merges:int = 2;
      while (merges > 1) {
        merges = 0;
        var left:int = 0;
        var out:int = 0;
        while (left < n) {
          merges++;
          var right:int = left + run;
          if (right > n) right = n;
          var lend:int = right;
          var rend:int = right + run;
          if (rend > n) rend = n;
          if (left < lend && right < rend) {
            // The keys of the two runs' fronts, read again only for the side that moved on.
            var a:int = from[left];
            var activeA:Boolean = actives[a] != 0;
            var depthA:Number = depths[a];
            var b:int = from[right];
            var activeB:Boolean = actives[b] != 0;
            var depthB:Number = depths[b];
            for (;;) {
              if (!activeA || !activeB || depthA < depthB) {
                to[out++] = a;
                if (++left == lend) break;
                a = from[left];
                activeA = actives[a] != 0;
                depthA = depths[a];
              } else {
                to[out++] = b;
                if (++right == rend) break;
                b = from[right];
                activeB = actives[b] != 0;
                depthB = depths[b];
              }
            }
          }
          while (left < lend) to[out++] = from[left++];
          while (right < rend) to[out++] = from[right++];
          left = rend;
        }
        var swap:Vector.<int> = from;
        from = to;
        to = swap;
        run *= 2;
      }
      var tail:VNPNode_VPP_ColArbiter = nodes[from[0]];
      list.head = tail;
      for (var i:int = 1; i < n; i++) {
        var next:VNPNode_VPP_ColArbiter = nodes[from[i]];
        tail.next = next;
        tail = next;
      }
      tail.next = null;
      for (i = 0; i < n; i++) nodes[i] = null;
      list.modified = true;
      list.pushmod = true;
    }

    // ---- Velocities ----

    // Gravity at the centre of mass, the applied force and torque and the world drags, for the awake
    // dynamic bodies that can move, respectively turn.
    public static function updateVel(space:VPP_Space, dt:Number):void {
      var lin:Number = 1 - space.global_lin_drag * dt;
      var ang:Number = 1 - space.global_ang_drag * dt;
      var gx:Number = space.gravityx;
      var gy:Number = space.gravityy;
      for (var node:VNPNode_VPP_Body = space.live.head; node != null; node = node.next) {
        var b:VPP_Body = node.elt;
        if (b.smass != 0) {
          var k:Number = b.imass * dt;
          b.velx = lin * b.velx + k * (b.forcex + gx * b.gravMass);
          b.vely = lin * b.vely + k * (b.forcey + gy * b.gravMass);
        }
        if (b.sinertia != 0) {
          var arm:Number = (b.worldCOMx - b.posx) * gy - (b.worldCOMy - b.posy) * gx;
          b.angvel = ang * b.angvel + b.iinertia * ((b.torque + b.gravMass * arm) * dt);
        }
      }
    }

    // The fluid arbiters' warm start, then the collision arbiters', from their rows, packed here for
    // the velocity iterations that follow, then the live constraints'.
    public static function warmStart(space:VPP_Space):void {
      for (var f:VNPNode_VPP_FluidArbiter = space.f_arbiters.head; f != null; f = f.next) {
        if (f.elt.active && (f.elt.immState & VPP_Flags.id_ImmState_ACCEPT) != 0) f.elt.warmStart();
      }
      packRows(space, true);
      VPP_SolverRows.warmStart();
      for (var c:VNPNode_VPP_Constraint = space.live_constraints.head; c != null; c = c.next) c.elt.warmStart();
    }

    // The rows of the collision arbiters that take part in the iterations, in the order they are
    // solved: those between dynamic bodies, then those with a static or kinematic body. Packed by the
    // warm start and again after a constraint broke (taking it out of the space may wake bodies and so
    // change the lists). The position rows are packed with the velocity rows: what they copy stays as
    // it is until the position phase unless the continuous pass resolved an impact (the narrow phase
    // and pre-step run again there) or a constraint breaks, so that phase packs again only then.
    // Emptied after the position phase, so that no arbiter outlives its space there.
    private static var positionsPacked:Boolean = false;

    private static function packRows(space:VPP_Space, velocities:Boolean):void {
      if (velocities) VPP_SolverRows.clear();
      VPP_PositionRows.clear();
      VPP_ContactSolver.pack(space.c_arbiters_false, velocities);
      VPP_ContactSolver.pack(space.c_arbiters_true, velocities);
      positionsPacked = true;
    }

    // Each iteration: the fluid drags, the live constraints (a broken one leaves them), the contacts
    // between dynamic bodies, then those with a static or kinematic body, these on packed rows,
    // their impulses stored back after the phase or before the rows are packed again. The warm start
    // just before packed the rows.
    public static function iterateVel(space:VPP_Space, times:int):void {
      var packed:Boolean = true;
      for (var i:int = 0; i < times; i++) {
        for (var f:VNPNode_VPP_FluidArbiter = space.f_arbiters.head; f != null; f = f.next) {
          var fa:VPP_FluidArbiter = f.elt;
          if (fa.active && (fa.immState & VPP_Flags.id_ImmState_ACCEPT) != 0 && !fa.nodrag) fa.applyImpulseVel();
        }
        var pre:VNPNode_VPP_Constraint = null;
        var node:VNPNode_VPP_Constraint = space.live_constraints.head;
        while (node != null) {
          var con:VPP_Constraint = node.elt;
          if (!con.applyImpulseVel()) {
            pre = node;
            node = node.next;
            continue;
          }
          node = space.live_constraints.erase(pre);
          space.breakConstraint(con);
          if (packed) VPP_SolverRows.store();
          packed = false;
        }
        if (!packed) {
          packRows(space, true);
          packed = true;
        }
        VPP_SolverRows.iterateVel();
      }
      if (packed) VPP_SolverRows.store();
      VPP_SolverRows.clear();
    }

    // ---- Positions ----

    // The shape's world data and box at its body's current pose, no validity flag touched.
    private static function place(s:VPP_Shape):void {
      VPP_SweepMotion.refreshSweptGeometry(s);
      var box:VPP_AABB = s.aabb;
      if (s.type == VPP_Flags.id_ShapeType_CIRCLE) {
        var r:Number = s.radius;
        box.minx = s.worldCOMx - r;
        box.miny = s.worldCOMy - r;
        box.maxx = s.worldCOMx + r;
        box.maxy = s.worldCOMy + r;
        return;
      }
      var g:VPP_Vec2 = s.polygon.gverts.next;
      box.minx = box.maxx = g.x;
      box.miny = box.maxy = g.y;
      for (g = g.next; g != null; g = g.next) {
        if (g.x < box.minx) box.minx = g.x; else if (g.x > box.maxx) box.maxx = g.x;
        if (g.y < box.miny) box.miny = g.y; else if (g.y > box.maxy) box.maxy = g.y;
      }
    }

    private static function widen(box:VPP_AABB, minx:Number, miny:Number, maxx:Number, maxy:Number):void {
      if (minx < box.minx) box.minx = minx;
      if (miny < box.miny) box.miny = miny;
      if (maxx > box.maxx) box.maxx = maxx;
      if (maxy > box.maxy) box.maxy = maxy;
    }

    // Every awake dynamic and kinematic body moves over the step (turning less than a full turn), its
    // placement at the step's start kept first for the sleep test and the stale marks after it; a
    // body that moves enough to be swept gets its shapes' boxes widened over the motion, sampled at up
    // to 8 sub-steps by its spin, and synchronised with the broad phase.
    public static function updatePos(space:VPP_Space, dt:Number):void {
      movePos(space, space.live, dt);
      movePos(space, space.kinematics, dt);
    }

    private static function movePos(space:VPP_Space, list:VNPList_VPP_Body, dt:Number):void {
      var w:Number = 2 * Math.PI / dt;
      for (var node:VNPNode_VPP_Body = list.head; node != null; node = node.next) {
        var b:VPP_Body = node.elt;
        b.pre_posx = b.posx;
        b.pre_posy = b.posy;
        b.pre_rot = b.rot;
        b.sweepTime = 0;
        b.sweep_angvel = b.angvel % w;
        VPP_SweepMotion.advanceToSweepTime(b, dt);
        var v2:Number = (b.velx * b.velx + b.vely * b.vely) * dt * dt;
        var a2:Number = b.angvel * b.angvel * dt * dt;
        var lin:Number = Config.staticCCDLinearThreshold * b.sweepRadius;
        var ang:Number = Config.staticCCDAngularThreshold;
        if (b.disableCCD || !(v2 > lin * lin || a2 > ang * ang || b.type == VPP_Flags.id_BodyType_KINEMATIC)) {
          b.sweepFrozen = true;
          b.bullet = false;
          continue;
        }
        sweepShapes(space, b, dt);
        b.sweepFrozen = false;
        if (b.type == VPP_Flags.id_BodyType_DYNAMIC && b.bulletEnabled) {
          var blin:Number = Config.bulletCCDLinearThreshold * b.sweepRadius;
          var bang:Number = Config.bulletCCDAngularThreshold;
          if (v2 > blin * blin || a2 > bang * bang) b.bullet = true;
        }
      }
    }

    private static function sweepShapes(space:VPP_Space, b:VPP_Body, dt:Number):void {
      var a:Number = b.sweep_angvel < 0 ? -b.sweep_angvel : b.sweep_angvel;
      for (var node:VNPNode_VPP_Shape = b.shapes.head; node != null; node = node.next) {
        var s:VPP_Shape = node.elt;
        var box:VPP_AABB = s.aabb;
        var minx:Number = box.minx;
        var miny:Number = box.miny;
        var maxx:Number = box.maxx;
        var maxy:Number = box.maxy;
        var n:int = int(a * dt * s.sweepCoef * (1 / 120));
        if (n > 8) n = 8;
        VPP_SweepMotion.advanceToSweepTime(b, dt);
        place(s);
        widen(box, minx, miny, maxx, maxy);
        for (var i:int = 1; i < n; i++) {
          minx = box.minx;
          miny = box.miny;
          maxx = box.maxx;
          maxy = box.maxy;
          VPP_SweepMotion.advanceToSweepTime(b, ((a * dt) / n) * i * (1 / a));
          place(s);
          widen(box, minx, miny, maxx, maxy);
        }
        space.bphase.sync(s);
      }
    }

    // Each iteration: the stiff constraints' position errors (a broken one leaves them), then the
    // overlaps of the contacts between dynamic bodies, then those with a static or kinematic body,
    // these on packed rows, what they computed for their arbiters stored back after the phase or
    // before the rows are packed again. impacts: the continuous pass resolved an impact since the
    // velocity phase packed the rows.
    public static function iteratePos(space:VPP_Space, times:int, impacts:Boolean):void {
      var packed:Boolean = positionsPacked && !impacts;
      for (var i:int = 0; i < times; i++) {
        var pre:VNPNode_VPP_Constraint = null;
        var node:VNPNode_VPP_Constraint = space.live_constraints.head;
        while (node != null) {
          var con:VPP_Constraint = node.elt;
          if (con.__velocity || !con.stiff || !con.applyImpulsePos()) {
            pre = node;
            node = node.next;
            continue;
          }
          node = space.live_constraints.erase(pre);
          space.breakConstraint(con);
          if (packed) VPP_PositionRows.store();
          packed = false;
        }
        if (!packed) {
          packRows(space, false);
          packed = true;
        }
        VPP_PositionRows.iteratePos();
      }
      if (packed) VPP_PositionRows.store();
      VPP_PositionRows.clear();
      positionsPacked = false;
    }
  }
}

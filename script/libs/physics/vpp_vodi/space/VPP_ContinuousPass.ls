// Continuous collisions: fast bodies kept from passing through others within a step. The broad phase
// hands each pair whose swept boxes overlap to `event`, which sweeps the pair to its time of impact
// (a body against a static or kinematic one whenever one of them is swept, two dynamic bodies only
// when one is a bullet) and files the impact. `run` then takes the earliest impact again and again:
// both bodies go back to that moment, the narrow phase and the arbiter's pre-step run there, four
// velocity passes resolve the impact (warm started only by impulses the step's solver has not applied
// already) and the dynamic bodies stay frozen at that moment for the rest of the step; the impacts of a body frozen meanwhile are swept again against it standing still. At the
// end every body still swept moves to the end of the step.
package vpp_vodi.space {
  import vodi.Config;

  import vpp_vodi.dynamics.VPP_Arbiter;
  import vpp_vodi.dynamics.VPP_ColArbiter;
  import vpp_vodi.dynamics.VPP_SolverRows;
  import vpp_vodi.geom.VPP_Collide;
  import vpp_vodi.geom.VPP_SweepDistance;
  import vpp_vodi.geom.VPP_SweepMotion;
  import vpp_vodi.geom.VPP_ToiEvent;
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.util.VNPList_VPP_ToiEvent;
  import vpp_vodi.util.VNPNode_VPP_Body;
  import vpp_vodi.util.VNPNode_VPP_ToiEvent;
  import vpp_vodi.util.VPP_Flags;

  public class VPP_ContinuousPass {
    public function VPP_ContinuousPass() {}

    private static function bodyOf(s:VPP_Shape):VPP_Body {
      return s.body as VPP_Body;
    }

    // The event's shapes exchanged, so that its first body is the one swept against the other.
    private static function swap(e:VPP_ToiEvent):void {
      var s:VPP_Shape = e.s1;
      e.s1 = e.s2;
      e.s2 = s;
    }

    // The pair's impact filed in the space's events when one can happen within the step; the pair's
    // arbiter is answered unchanged.
    public static function event(space:VPP_Space, s1:VPP_Shape, s2:VPP_Shape, stat:Boolean, in_arb:VPP_Arbiter):VPP_Arbiter {
      var b1:VPP_Body = bodyOf(s1);
      var b2:VPP_Body = bodyOf(s2);
      if ((b1.sweepFrozen && b2.sweepFrozen) || b1.disableCCD || b2.disableCCD) return in_arb;
      if (in_arb != null && in_arb.colarb == null) return in_arb;
      // Two dynamic bodies neither of them a bullet (most pairs) are not swept: told before the kind,
      // which is only asked of the pairs left.
      if (!stat && !b1.bullet && !b2.bullet) return in_arb;
      var kind:int = VPP_NarrowPhase.kindOf(s1, s2, b1, b2);
      if (kind != VPP_Arbiter.COL && kind != VPP_Arbiter.SENSOR) return in_arb;
      var e:VPP_ToiEvent = VPP_ToiEvent.take();
      e.failed = e.slipped = false;
      var kin:Boolean = b1.type == VPP_Flags.id_BodyType_KINEMATIC || b2.type == VPP_Flags.id_BodyType_KINEMATIC;
      if (stat && !kin) {
        var first:Boolean = b1.type == VPP_Flags.id_BodyType_DYNAMIC;
        e.s1 = first ? s1 : s2;
        e.s2 = first ? s2 : s1;
        e.kinematic = false;
        VPP_SweepDistance.staticSweep(e, space.pre_dt, 0, Config.collisionSlopCCD);
      } else {
        e.s1 = s1;
        e.s2 = s2;
        e.kinematic = kin;
        if (b1.sweepFrozen || b2.sweepFrozen) {
          if (b1.sweepFrozen) {
            swap(e);
            e.frozen2 = true;
            e.frozen1 = false;
          }
          VPP_SweepDistance.staticSweep(e, space.pre_dt, 0, Config.collisionSlopCCD);
        } else {
          VPP_SweepDistance.dynamicSweep(e, space.pre_dt, 0, Config.collisionSlopCCD, false);
        }
      }
      if (e.failed || (stat && e.toi < 0)) {
        VPP_ToiEvent.release(e);
        return in_arb;
      }
      space.toiEvents.add(e);
      e.frozen1 = bodyOf(e.s1).sweepFrozen;
      e.frozen2 = bodyOf(e.s2).sweepFrozen;
      e.arbiter = in_arb != null ? in_arb.colarb : null;
      return in_arb;
    }

    // Answers whether an impact was resolved, the narrow phase and an arbiter's pre-step having run
    // again.
    public static function run(space:VPP_Space, dt:Number):Boolean {
      var wrap:Number = 2 * Math.PI / dt;
      var events:VNPList_VPP_ToiEvent = space.toiEvents;
      space.bphase.broadphase(space, false);
      var t:Number = 0;
      var impacts:Boolean = false;
      while (t < 1 && events.head != null) {
        var best:VPP_ToiEvent = earliest(events, dt);
        if (best == null) break;
        events.erase(bestPre);
        impact(space, best, dt, wrap);
        impacts = true;
        t = best.toi;
      }
      while (events.head != null) VPP_ToiEvent.release(events.pop_unsafe());
      for (var k:VNPNode_VPP_Body = space.kinematics.head; k != null; k = k.next) {
        VPP_SweepMotion.advanceToSweepTime(k.elt, dt);
        k.elt.sweepTime = 0;
      }
      for (var d:VNPNode_VPP_Body = space.live.head; d != null; d = d.next) {
        if (!d.elt.sweepFrozen) VPP_SweepMotion.advanceToSweepTime(d.elt, dt);
        d.elt.sweepTime = 0;
      }
      return impacts;
    }

    // The earliest event that can be handled, or null, and in `bestPre` the node before it (null for
    // the head). Events whose bodies both froze are dropped unless they overlap; those with a body
    // frozen since their sweep are swept again against it (kinematic ones are dropped). A kinematic
    // impact goes before a non-kinematic one unless that one is strictly earlier and met later.
    private static var bestPre:VNPNode_VPP_ToiEvent = null;

    private static function earliest(events:VNPList_VPP_ToiEvent, dt:Number):VPP_ToiEvent {
      var best:VPP_ToiEvent = null;
      bestPre = null;
      var bestTime:Number = 2.0;
      var bestKinematic:Boolean = false;
      var pre:VNPNode_VPP_ToiEvent = null;
      var node:VNPNode_VPP_ToiEvent = events.head;
      while (node != null) {
        var e:VPP_ToiEvent = node.elt;
        var b1:VPP_Body = bodyOf(e.s1);
        var b2:VPP_Body = bodyOf(e.s2);
        var drop:Boolean = false;
        if (b1.sweepFrozen && b2.sweepFrozen) {
          if (e.toi != 0 && VPP_Collide.testCollide_safe(e.s1, e.s2)) e.toi = 0; else drop = true;
        }
        if (!drop && (e.frozen1 != b1.sweepFrozen || e.frozen2 != b2.sweepFrozen)) {
          if (e.kinematic) {
            drop = true;
          } else {
            e.frozen1 = b1.sweepFrozen;
            e.frozen2 = b2.sweepFrozen;
            if (e.frozen1) {
              swap(e);
              e.frozen1 = false;
              e.frozen2 = true;
            }
            VPP_SweepDistance.staticSweep(e, dt, 0, Config.collisionSlopCCD);
            if (e.toi < 0) drop = true;
          }
        }
        if (drop) {
          node = events.erase(pre);
          VPP_ToiEvent.release(e);
          continue;
        }
        if (e.toi >= 0 && (e.toi < bestTime || (!bestKinematic && e.kinematic))) {
          best = e;
          bestPre = pre;
          bestTime = e.toi;
          bestKinematic = e.kinematic;
        }
        pre = node;
        node = node.next;
      }
      return best;
    }

    // Both bodies back at the moment of impact; the collision there resolved and the dynamic bodies
    // frozen.
    private static function impact(space:VPP_Space, best:VPP_ToiEvent, dt:Number, wrap:Number):void {
      var s1:VPP_Shape = best.s1;
      var s2:VPP_Shape = best.s2;
      var b1:VPP_Body = bodyOf(s1);
      var b2:VPP_Body = bodyOf(s2);
      if (!b1.sweepFrozen) {
        VPP_SweepMotion.advanceToSweepTime(b1, best.toi * dt);
        VPP_SweepMotion.refreshSweptGeometry(s1);
      }
      if (!b2.sweepFrozen) {
        VPP_SweepMotion.advanceToSweepTime(b2, best.toi * dt);
        VPP_SweepMotion.refreshSweptGeometry(s2);
      }
      // An arbiter the step's solver already worked on has its impulses in the bodies' velocities:
      // applying them again as a warm start would push the bodies by impulses no contact reports.
      var solvedInStep:Boolean = best.arbiter != null && best.arbiter.active && best.arbiter.up_stamp == space.stamp &&
                                 (best.arbiter.immState & VPP_Flags.id_ImmState_ACCEPT) != 0;
      var arb:VPP_Arbiter = space.narrowPhase(s1, s2, true, best.arbiter, true);
      if (arb == null) {
        if (best.arbiter != null && best.arbiter.pair != null) {
          best.arbiter.pair.arb = null;
          best.arbiter.pair = null;
        }
        return;
      }
      var left:Boolean = space.presteparb(arb, dt, true);
      var solved:Boolean = arb.type == VPP_Arbiter.COL && arb.active && (arb.immState & VPP_Flags.id_ImmState_ACCEPT) != 0;
      if (!solved) return;
      if (!left) {
        var ca:VPP_ColArbiter = arb.colarb;
        VPP_SolverRows.add(ca);
        if (!solvedInStep) VPP_SolverRows.warmStart();
        for (var i:int = 0; i < 4; i++) VPP_SolverRows.iterateVel();
        VPP_SolverRows.store();
        VPP_SolverRows.clear();
        b1.sweep_angvel = b1.angvel % wrap;
        b2.sweep_angvel = b2.angvel % wrap;
      }
      freeze(b1, best);
      freeze(b2, best);
    }

    private static function freeze(b:VPP_Body, best:VPP_ToiEvent):void {
      if (b.sweepFrozen || b.type == VPP_Flags.id_BodyType_KINEMATIC) return;
      b.sweepFrozen = true;
      if (best.failed) {
        b.sweep_angvel = b.angvel = 0;
      } else if (best.slipped) {
        b.sweep_angvel *= Config.angularCCDSlipScale;
        b.angvel = b.sweep_angvel;
      } else {
        b.angvel = b.sweep_angvel;
      }
    }
  }
}

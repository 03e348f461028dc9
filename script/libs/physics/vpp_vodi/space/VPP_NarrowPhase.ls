// The narrow phase of one pair of shapes whose boxes overlap: it decides the kind of interaction
// (sensor before fluid before collision, each by its filter channel; none for a pair two interaction
// groups ignore or two bodies that cannot move), finds or makes the pair's arbiter of that kind
// (retiring one of another kind), runs the exact test once per step (the continuous pass may test
// again) and keeps the arbiter's stamps: `stamp` the step of the last test, `up_stamp` that of the last
// success, `fresh` an interaction that begins (again) now. New arbiters join their bodies' lists and
// the space list of their kind; a failed first test sends the new arbiter straight back to its pool.
package vpp_vodi.space {
  import vpp_vodi.dynamics.VPP_Arbiter;
  import vpp_vodi.dynamics.VPP_ColArbiter;
  import vpp_vodi.dynamics.VPP_FluidArbiter;
  import vpp_vodi.dynamics.VPP_InteractionGroup;
  import vpp_vodi.dynamics.VPP_SensorArbiter;
  import vpp_vodi.geom.VPP_Collide;
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.util.VNPList_VPP_Arbiter;
  import vpp_vodi.util.VNPNode_VPP_Arbiter;
  import vpp_vodi.util.VNPNode_VPP_Constraint;
  import vpp_vodi.util.VPP_Flags;

  public class VPP_NarrowPhase {
    public function VPP_NarrowPhase() {}

    // The kind of interaction of the pair (a VPP_Arbiter kind bit), b1 and b2 the shapes' bodies, 0 for
    // none: none either between two bodies that a constraint of the first one joins with `ignore` set.
    // Interaction groups can ignore the pair only when the first shape's chain holds a group, so they
    // are looked up only when the shape or its body has one or the body is in a compound: the start of
    // the walk VPP_InteractionGroup.nearest makes (shape, body, compounds), inline as it runs per pair.
    public static function kindOf(s1:VPP_Shape, s2:VPP_Shape, b1:VPP_Body, b2:VPP_Body):int {
      var grouped:Boolean = s1.group != null || b1.group != null || b1.compound != null;
      if (grouped && VPP_InteractionGroup.pair_ignored(s1, s2)) return 0;
      for (var c:VNPNode_VPP_Constraint = b1.constraints.head; c != null; c = c.next) {
        if (c.elt.ignore && c.elt.pair_exists(b1.id, b2.id)) return 0;
      }
      if ((s1.sensorEnabled || s2.sensorEnabled) && s1.filter.shouldSense(s2.filter)) return VPP_Arbiter.SENSOR;
      if (b1.imass == 0 && b2.imass == 0 && b1.iinertia == 0 && b2.iinertia == 0) return 0;
      if ((s1.fluidEnabled || s2.fluidEnabled) && s1.filter.shouldFlow(s2.filter)) return VPP_Arbiter.FLUID;
      if (s1.filter.shouldCollide(s2.filter)) return VPP_Arbiter.COL;
      return 0;
    }

    // The arbiter of the ordered pair (id, di) in the shorter of the two bodies' lists (the second's
    // on a tie).
    private static function find(b1:VPP_Body, b2:VPP_Body, id:int, di:int):VPP_Arbiter {
      var list:VNPList_VPP_Arbiter = b1.arbiters.length < b2.arbiters.length ? b1.arbiters : b2.arbiters;
      for (var node:VNPNode_VPP_Arbiter = list.head; node != null; node = node.next) {
        if (node.elt.id == id && node.elt.di == di) return node.elt;
      }
      return null;
    }

    private static function take(kind:int):VPP_Arbiter {
      if (kind == VPP_Arbiter.COL) return VPP_ColArbiter.take();
      if (kind == VPP_Arbiter.FLUID) return VPP_FluidArbiter.take();
      return VPP_SensorArbiter.take();
    }

    // An arbiter of the wrong kind steps down: off its bodies and its broad-phase pair, inactive; the
    // pre-step takes it out of its space list.
    private static function retire(space:VPP_Space, arb:VPP_Arbiter):void {
      arb.cleared = true;
      arb.b1.arbiters.remove(arb);
      arb.b2.arbiters.remove(arb);
      if (arb.pair != null) {
        arb.pair.arb = null;
        arb.pair = null;
      }
      arb.active = false;
      space.f_arbiters.modified = true;
    }

    // The kind's exact test, the first shape of the pair first.
    private static function test(arb:VPP_Arbiter, a:VPP_Shape, b:VPP_Shape, rev:Boolean):Boolean {
      if (arb.colarb != null) return VPP_Collide.contactCollide(a, b, arb.colarb, rev);
      if (arb.fluidarb != null) return VPP_Collide.flowCollide(a, b, arb.fluidarb);
      return VPP_Collide.testCollide(a, b);
    }

    private static function fileArbiter(space:VPP_Space, arb:VPP_Arbiter):void {
      if (arb.colarb != null) {
        (arb.colarb.stat ? space.c_arbiters_true : space.c_arbiters_false).add(arb.colarb);
      } else if (arb.fluidarb != null) {
        space.f_arbiters.add(arb.fluidarb);
      } else {
        space.s_arbiters.add(arb.sensorarb);
      }
    }

    public static function run(space:VPP_Space, s1:VPP_Shape, s2:VPP_Shape, stat:Boolean, in_arb:VPP_Arbiter,
                               continuous:Boolean):VPP_Arbiter {
      var b1:VPP_Body = s1.body as VPP_Body;
      var b2:VPP_Body = s2.body as VPP_Body;
      var kind:int = kindOf(s1, s2, b1, b2);
      if (kind == 0) return null;
      var first:VPP_Shape = s1;
      var second:VPP_Shape = s2;
      if (s2.type < s1.type || (s2.type == s1.type && s2.id < s1.id)) {
        first = s2;
        second = s1;
      }
      var rev:Boolean = first === s2;
      var arb:VPP_Arbiter = in_arb != null ? in_arb : find(b1, b2, first.id, second.id);
      var made:Boolean = false;
      var replaced:Boolean = false;
      if (arb != null && arb.type == kind) {
        var col:VPP_ColArbiter = arb.colarb;
        if (col != null) {
          rev = col.s1 !== first;
          if (col.stat != stat) {
            if (!col.sleeping) {
              (col.stat ? space.c_arbiters_true : space.c_arbiters_false).remove(col);
              (stat ? space.c_arbiters_true : space.c_arbiters_false).add(col);
            }
            col.stat = stat;
          }
        }
      } else {
        if (arb != null) {
          retire(space, arb);
          replaced = true;
        }
        arb = take(kind);
        if (replaced) arb.intchange = true;
        made = true;
        if (arb.colarb != null) arb.colarb.stat = stat;
      }
      if (!made && arb.stamp == space.stamp && !continuous) return arb;
      arb.stamp = space.stamp;
      if (!test(arb, first, second, rev)) {
        if (!made) return arb;
        if (arb.colarb != null) {
          arb.colarb.forgetUser();
          arb.colarb.release();
        } else if (arb.fluidarb != null) {
          arb.fluidarb.release();
        } else {
          arb.sensorarb.release();
        }
        return null;
      }
      if (made) {
        arb.b1 = b1;
        arb.ws1 = s1;
        arb.b2 = b2;
        arb.ws2 = s2;
        arb.id = first.id;
        arb.di = second.id;
        b1.arbiters.add(arb);
        b2.arbiters.add(arb);
        arb.active = true;
        arb.present = 0;
        arb.cleared = arb.sleeping = arb.fresh = arb.presentable = false;
        if (arb.colarb != null) {
          arb.colarb.s1 = s1;
          arb.colarb.s2 = s2;
          arb.colarb.mixMaterials();
        } else if (arb.fluidarb != null) {
          var f:VPP_FluidArbiter = arb.fluidarb;
          f.nx = 0;
          f.ny = 1;
          f.dampx = f.dampy = f.adamp = 0;
        }
        fileArbiter(space, arb);
        arb.fresh = !replaced;
      } else {
        arb.fresh = arb.up_stamp < space.stamp - 1 || (arb.endGenerated == space.stamp && continuous);
      }
      arb.up_stamp = arb.stamp;
      // A fresh or undecided interaction is accepted unless its pre-listeners decide otherwise (a space
      // without PRE listeners has none to ask).
      if (arb.fresh || (arb.immState & VPP_Flags.id_ImmState_ALWAYS) == 0) {
        arb.immState = VPP_Flags.id_ImmState_ACCEPT;
        if (space.preListeners != 0) VPP_PreListenerProtocol.decide(space, arb, s1, s2, continuous);
      }
      if (arb.sensorarb == null && (arb.immState & VPP_Flags.id_ImmState_ACCEPT) != 0) {
        if (arb.b1.type == VPP_Flags.id_BodyType_DYNAMIC && arb.b1.component.sleeping) space.non_inlined_wake(arb.b1, false);
        if (arb.b2.type == VPP_Flags.id_BodyType_DYNAMIC && arb.b2.component.sleeping) space.non_inlined_wake(arb.b2, false);
      }
      if (arb.sleeping) {
        arb.sleeping = false;
        fileArbiter(space, arb);
      }
      return arb;
    }
  }
}

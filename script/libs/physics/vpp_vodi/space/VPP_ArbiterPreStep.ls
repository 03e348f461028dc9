// The pre-step of one arbiter, once a step before the solver: an arbiter whose two bodies sleep goes
// to sleep; the interaction's begin and end are told to the callback sets of the interactors on both
// sides; an expired arbiter (retired, or not refreshed by the narrow phase for
// `Config.arbiterExpirationDelay` steps for a collision, at once for a fluid or sensor arbiter) goes
// back to its pool with its contacts; the arbiter is active exactly when this step refreshed it, and an
// active, accepted arbiter runs its kind's preparation. A true answer tells the caller to unlink the
// arbiter from the space list it was found in.
package vpp_vodi.space {
  import vodi.Config;

  import vpp_vodi.callbacks.VPP_CbSet;
  import vpp_vodi.callbacks.VPP_CbSetPair;
  import vpp_vodi.callbacks.VPP_InteractionListener;
  import vpp_vodi.dynamics.VPP_Arbiter;
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.phys.VPP_Compound;
  import vpp_vodi.phys.VPP_Interactor;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.util.VNPList_VPP_Interactor;
  import vpp_vodi.util.VNPNode_VPP_InteractionListener;
  import vpp_vodi.util.VNPNode_VPP_Interactor;
  import vpp_vodi.util.VPP_Flags;

  public class VPP_ArbiterPreStep {
    public function VPP_ArbiterPreStep() {}

    // Both bodies can sleep only when a body fell asleep since the arbiters' last sleep pass
    // (`bodySlept`, VPP_Space.sleepArbiters), so their components are read only then.
    public static function run(space:VPP_Space, arb:VPP_Arbiter, dt:Number, cont:Boolean):Boolean {
      var stamp:int = space.stamp;
      if (space.bodySlept && !arb.cleared && arb.b1.component.sleeping && arb.b2.component.sleeping) {
        arb.sleep_stamp = stamp;
        arb.sleeping = true;
        return true;
      }
      if (!arb.cleared || arb.present != 0 || arb.intchange) {
        var ending:Boolean = !cont && arb.up_stamp == stamp - 1 && !arb.cleared && !arb.intchange;
        var beginning:Boolean = arb.fresh && !arb.cleared && !arb.intchange;
        if (ending) arb.endGenerated = stamp;
        if (beginning || ending || arb.cleared || arb.intchange) interactionEvents(space, arb, beginning || arb.intchange);
        arb.fresh = false;
        arb.intchange = false;
      }
      var delay:int = arb.colarb != null ? Config.arbiterExpirationDelay : 0;
      if (arb.cleared || arb.up_stamp + delay < stamp) {
        release(arb);
        return true;
      }
      var was:Boolean = arb.active;
      arb.active = arb.presentable = arb.up_stamp == stamp;
      if ((arb.immState & VPP_Flags.id_ImmState_ACCEPT) == 0) {
        if (arb.colarb != null) arb.colarb.refreshContacts();
      } else if (arb.active && arb.type != VPP_Arbiter.SENSOR) {
        if (arb.colarb != null) arb.colarb.preStep(dt);
        else arb.fluidarb.preStep(space.gravityx, space.gravityy, dt);
      }
      if (arb.active != was) {
        arb.b1.arbiters.modified = true;
        arb.b2.arbiters.modified = true;
        space.c_arbiters_true.modified = space.c_arbiters_false.modified = true;
        space.s_arbiters.modified = space.f_arbiters.modified = true;
      }
      return false;
    }

    // Off its bodies and its broad-phase pair (unless retired already), back to its kind's pool.
    private static function release(arb:VPP_Arbiter):void {
      if (!arb.cleared) {
        arb.b1.arbiters.remove(arb);
        arb.b2.arbiters.remove(arb);
        if (arb.pair != null) {
          arb.pair.arb = null;
          arb.pair = null;
        }
      }
      arb.b1 = arb.b2 = null;
      arb.active = false;
      arb.intchange = false;
      if (arb.colarb != null) arb.colarb.release();
      else if (arb.fluidarb != null) arb.fluidarb.release();
      else arb.sensorarb.release();
    }

    // ---- Interaction events ----

    // The interactors of a side that carry callback types, outermost first: the compounds of the
    // shape's body below the innermost compound it shares with the other side, then the body, then the
    // shape.
    public static function chains(space:VPP_Space, s1:VPP_Shape, s2:VPP_Shape):void {
      chain(space.mrca1, s1, s2.body as VPP_Body);
      chain(space.mrca2, s2, s1.body as VPP_Body);
    }

    private static function chain(list:VNPList_VPP_Interactor, s:VPP_Shape, other:VPP_Body):void {
      list.clear();
      if (s.cbSet != null) list.add(s);
      var b:VPP_Body = s.body as VPP_Body;
      if (b.cbSet != null) list.add(b);
      for (var c:VPP_Compound = b.compound; c != null && !encloses(c, other); c = c.compound) {
        if (c.cbSet != null) list.add(c);
      }
    }

    private static function encloses(c:VPP_Compound, b:VPP_Body):Boolean {
      for (var x:VPP_Compound = b.compound; x != null; x = x.compound) {
        if (x === c) return true;
      }
      return false;
    }

    // The begin (or the end) of the arbiter's interaction told to every pair of interactors of the two
    // sides whose callback-type sets have interaction listeners: a begin lists the arbiter in the
    // pair's callback set (made on first need), an end takes it out and drops the set once empty.
    // BEGIN reaches a listener only for the first arbiter of its kinds between the two, END only for
    // the last. An end between interactors that never got a set has nothing to tell and is skipped.
    // Also the end of the arbiters of a shape leaving its space (VPP_Space.detachShape).
    public static function interactionEvents(space:VPP_Space, arb:VPP_Arbiter, beginning:Boolean):void {
      chains(space, arb.ws1, arb.ws2);
      for (var n1:VNPNode_VPP_Interactor = space.mrca1.head; n1 != null; n1 = n1.next) {
        var i1:VPP_Interactor = n1.elt;
        for (var n2:VNPNode_VPP_Interactor = space.mrca2.head; n2 != null; n2 = n2.next) {
          var i2:VPP_Interactor = n2.elt;
          var pair:VPP_CbSetPair = VPP_CbSet.pair(i1.cbSet, i2.cbSet);
          if (pair.listeners.head == null) continue;
          var cs:VPP_CallbackSet = VPP_Interactor.get(i1, i2);
          if (beginning) {
            if (cs == null) {
              cs = VPP_CallbackSet.get(i1, i2);
              space.add_callbackset(cs);
            }
            queueInteraction(space, pair, arb, cs, VPP_Flags.id_CbEvent_BEGIN);
            if (cs.add_arb(arb)) arb.present++;
            continue;
          }
          if (cs == null) continue;
          arb.present--;
          cs.remove_arb(arb);
          queueInteraction(space, pair, arb, cs, VPP_Flags.id_CbEvent_END);
          if (cs.arbiters.head == null) space.remove_callbackset(cs);
        }
      }
    }

    // One callback for each listener of the pair waiting for the event on the arbiter's kinds, while
    // the set holds no other arbiter of those kinds; its interactors in the order the listener's
    // option types accept.
    private static function queueInteraction(space:VPP_Space, pair:VPP_CbSetPair, arb:VPP_Arbiter,
                                             cs:VPP_CallbackSet, event:int):void {
      var index:int = 0;
      for (var node:VNPNode_VPP_InteractionListener = pair.listeners.head; node != null; node = node.next) {
        var x:VPP_InteractionListener = node.elt;
        if (x.event == event && (x.itype & arb.type) != 0 && cs.empty_arb(x.itype)) {
          space.queueInteraction(x, event, cs, pair.inOrder(index, cs.int1));
        }
        index++;
      }
    }
  }
}

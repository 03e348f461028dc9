// The space's records: the callback queue's links; callback-type sets (their order, shared pair
// records, registration and release through the manager); per-pair callback sets from the pool;
// the forest's find and union; and the constraint base in and out of a space, with its sleep
// component and a set shared by two constraints.
package {
  import lumio.display.Sprite;

  import vodi.callbacks.BodyListener;
  import vodi.callbacks.CbEvent;
  import vodi.callbacks.CbType;
  import vodi.callbacks.ConstraintListener;
  import vodi.space.Space;

  import vpp_vodi.callbacks.VPP_Callback;
  import vpp_vodi.callbacks.VPP_CbSet;
  import vpp_vodi.callbacks.VPP_CbSetPair;
  import vpp_vodi.callbacks.VPP_CbType;
  import vpp_vodi.callbacks.VPP_Listener;
  import vpp_vodi.constraint.VPP_Constraint;
  import vpp_vodi.dynamics.VPP_Arbiter;
  import vpp_vodi.dynamics.VPP_ColArbiter;
  import vpp_vodi.dynamics.VPP_FluidArbiter;
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.space.VPP_CallbackSet;
  import vpp_vodi.space.VPP_CbSetManager;
  import vpp_vodi.space.VPP_Component;
  import vpp_vodi.space.VPP_Space;
  import vpp_vodi.util.VNPList_VPP_CbType;
  import vpp_vodi.util.VPP_Flags;

  public class records extends Sprite {
    private static function queue(h:VPP_Callback, names:Array):String {
      var shown:Array = [];
      for (var c:VPP_Callback = h.next; c != null; c = c.next) shown.push(names[c.index]);
      var back:Array = [];
      for (var r:VPP_Callback = h.prev; r != null; r = r.prev) back.unshift(names[r.index]);
      return shown.join("") + (shown.join("") == back.join("") ? "" : " (backwards " + back.join("") + ")") + " length " +
             h.length;
    }

    // A body listener on every body, without a handler, in the space.
    private static function bodyListener(space:Space, event:CbEvent):VPP_Listener {
      var l:BodyListener = new BodyListener(event, CbType.ANY_BODY, null);
      l.space = space;
      return l.vpp_inner;
    }

    private static function typeList(types:Array):VNPList_VPP_CbType {
      var list:VNPList_VPP_CbType = new VNPList_VPP_CbType();
      for (var i:int = types.length - 1; i >= 0; i--) list.add(types[i].vpp_inner);
      return list;
    }

    public function records() {
      var names:Array = ["a", "b", "c"];
      var h:VPP_Callback = new VPP_Callback();
      var recs:Array = [];
      for (var i:int = 0; i < 3; i++) {
        recs.push(new VPP_Callback());
        recs[i].index = i;
      }
      h.push(recs[0]);
      h.push(recs[1]);
      h.push_rev(recs[2]);
      trace("push a, b, push_rev c:", queue(h, names), "at 1", names[h.at(1).index]);
      trace("pop", names[h.pop().index], "pop_rev", names[h.pop_rev().index], "left", queue(h, names));
      trace("splice the only one gives", h.splice(recs[0]), "empty", h.empty(), h.next, h.prev, h.length);
      h.push(recs[0]);
      h.push(recs[1]);
      h.push(recs[2]);
      trace("splice the middle gives", names[h.splice(recs[1]).index], queue(h, names));
      h.clear();
      trace("cleared", queue(h, names), h.empty());

      // Sets of callback types: order, pair records and the manager.
      var t5:CbType = new CbType();
      var t9:CbType = new CbType();
      var t6:CbType = new CbType();
      var s5:VPP_CbSet = VPP_CbSet.get(typeList([t5]));
      var s59:VPP_CbSet = VPP_CbSet.get(typeList([t5, t9]));
      var s6:VPP_CbSet = VPP_CbSet.get(typeList([t6]));
      trace("order: {5} < {5,9}", VPP_CbSet.setlt(s5, s59), "{5,9} < {6}", VPP_CbSet.setlt(s59, s6), "{5,9} < {5}",
            VPP_CbSet.setlt(s59, s5), "{5} < {5}", VPP_CbSet.setlt(s5, s5), "listed by their types",
            t5.vpp_inner.cbsets.length, t9.vpp_inner.cbsets.length);
      var p:VPP_CbSetPair = VPP_CbSet.pair(s59, s5);
      trace("pair: lesser first", p.a === s5 && p.b === s59, "its listeners up to date", !p.zip_listeners, "found again either way",
            VPP_CbSet.pair(s5, s59) === p, "listed once each", s5.cbpairs.length, s59.cbpairs.length);
      var self:VPP_CbSetPair = VPP_CbSet.pair(s6, s6);
      trace("a set with itself: one record listed once", self.a === s6 && self.b === s6, s6.cbpairs.length);

      var space:Space = new Space();
      var m:VPP_CbSetManager = space.vpp_inner.cbsets;
      var registered:int = m.cbsets.size();
      var pooled:VPP_CbSet = VPP_CbSet.vpp_pool;
      var found:VPP_CbSet = m.get(typeList([t5, t9]));
      trace("manager: none for no types", m.get(new VNPList_VPP_CbType()), "equal lists one set",
            m.get(typeList([t5, t9])) === found, "apart from {5}", m.get(typeList([t5])) !== found, "registered",
            m.cbsets.size() - registered, "key back in the pool", VPP_CbSet.vpp_pool === pooled || VPP_CbSet.vpp_pool.cbTypes.length == 0);
      var other:VPP_CbSet = m.get(typeList([t5]));
      var shared:VPP_CbSetPair = VPP_CbSet.pair(found, other);
      VPP_CbSet.pair(found, found);
      found.count = 1;
      VPP_CbSet.leave(found);
      trace("last user leaves: unregistered", m.cbsets.size() - registered, "manager", found.manager, "other's pairs",
            other.cbpairs.length, "pair pooled", VPP_CbSetPair.vpp_pool === shared || shared.a == null, shared.b,
            "types no longer list it", t9.vpp_inner.cbsets.has(found), "in the pool", VPP_CbSet.vpp_pool === found);

      // Per-pair callback sets.
      var b1:VPP_Body = new VPP_Body();
      var b2:VPP_Body = new VPP_Body();
      var one:VPP_CallbackSet = VPP_CallbackSet.get(b2, b1);
      var two:VPP_CallbackSet = VPP_CallbackSet.get(b1, b2);
      trace("pair order by id:", one.int1 === b1 && two.int1 === b1, one.id == b1.id, one.di == b2.id, "states",
            one.COLLISIONstate, one.SENSORstate, one.FLUIDstate);
      one.COLLISIONstate = 4;
      one.SENSORstamp = 9;
      one.lazydel = true;
      one.release();
      trace("released:", one.freed, one.id, one.di, one.int1);
      var again:VPP_CallbackSet = VPP_CallbackSet.get(b1, b2);
      trace("taken again:", again === one, again.freed, again.lazydel, again.COLLISIONstate, again.SENSORstamp, again.id);

      // Arbiters presented through a pair (stand-ins carrying only their kind bit).
      var fluid:VPP_Arbiter = new VPP_FluidArbiter();
      var collision:VPP_Arbiter = new VPP_ColArbiter();
      trace("add_arb:", again.add_arb(fluid), again.add_arb(fluid), again.arbiters.length, "empty of collisions",
            again.empty_arb(1), "of collisions or fluids", again.empty_arb(5));
      again.arbiters.pushmod = again.arbiters.modified = false;
      again.remove_arb(collision);
      trace("removing an absent one changes no flag:", again.arbiters.modified, again.arbiters.pushmod,
            "try_remove_arb", again.try_remove_arb(collision));
      again.remove_arb(fluid);
      trace("removing the only one:", again.arbiters.length, "pushmod", again.arbiters.pushmod);

      // A space's live pair sets go back to the pool when it is cleared.
      var pairs:Space = new Space();
      var i1:VPP_Body = new VPP_Body();
      var i2:VPP_Body = new VPP_Body();
      var live:VPP_CallbackSet = VPP_CallbackSet.get(i1, i2);
      live.add_arb(collision);
      pairs.vpp_inner.add_callbackset(live);
      trace("linked:", i1.cbsets.has(live), i2.cbsets.has(live), pairs.vpp_inner.callbackset_list.length, live._inuse);
      pairs.clear();
      trace("after clear: pooled", VPP_CallbackSet.vpp_pool === live, "ids", live.id, live.di, "arbiters",
            live.arbiters.length, "live sets", pairs.vpp_inner.callbackset_list.length);

      // The forest.
      var c:Array = [];
      for (var k:int = 0; k < 6; k++) c.push(new VPP_Component());
      trace("new component: own parent", c[0].parent === c[0], "rank", c[0].rank, "island", c[0].island,
            "flags", c[0].sleeping, c[0].woken, c[0].isBody);
      c[0].parent = c[1];
      c[1].parent = c[2];
      c[2].parent = c[3];
      var root:VPP_Component = c[0].find();
      trace("find on a chain: root", root === c[3], "all point at it", c[0].parent === c[3], c[1].parent === c[3],
            c[2].parent === c[3]);
      c[3].rank = 1;
      c[4].rank = 1;
      VPP_Component.union(c[3], c[4]);
      trace("union of rank 1 roots: first stays", c[4].parent === c[3], "rank", c[3].rank);
      VPP_Component.union(c[5], c[0]);
      trace("rank 0 under rank 2: parent", c[5].parent === c[3], "ranks", c[3].rank, c[5].rank);

      // The constraint base.
      var con:VPP_Constraint = new VPP_Constraint();
      trace("new constraint:", con.active, con.stiff, con.frequency, con.damping, con.maxForce, con.maxError,
            con.breakUnderForce, con.breakUnderError, con.removeOnBreak, con.ignore, con.pre_dt);
      con.activate();
      con.deactivate();
      trace("activation out of a space:", con.component, con.cbSet);
      var twin:VPP_Constraint = new VPP_Constraint();
      var idle:VPP_Constraint = new VPP_Constraint();
      idle.active = false;
      for each (var x:VPP_Constraint in [con, twin, idle]) x.insert_cbtype(VPP_CbType.ANY_CONSTRAINT.vpp_inner);
      for each (var y:VPP_Constraint in [con, twin, idle]) space.vpp_inner.addConstraint(y);
      trace("in a space: shared set", con.cbSet === twin.cbSet, "count", con.cbSet.count, "awake",
            space.liveConstraints.length, "inactive: component", idle.component, "set", idle.cbSet, "listed by its type",
            VPP_CbType.ANY_CONSTRAINT.vpp_inner.constraints.length);
      space.vpp_inner.remConstraint(twin);
      trace("one leaves: set kept", con.cbSet.count, "its component", twin.component, "awake",
            space.liveConstraints.length);
      space.step(1 / 60);
      trace("a lone constraint's island stays awake:", space.liveConstraints.length, con.component.sleeping);

      // Sleep, wake and break callbacks, queued for the listeners (without handlers) of the member's
      // type set that wait for the event, the later made first.
      var events:Space = new Space();
      var inner:VPP_Space = events.vpp_inner;
      var dyn:VPP_Body = new VPP_Body();
      dyn.type = VPP_Flags.id_BodyType_DYNAMIC;
      dyn.insert_cbtype(VPP_CbType.ANY_BODY.vpp_inner);
      var kin:VPP_Body = new VPP_Body();
      kin.type = VPP_Flags.id_BodyType_KINEMATIC;
      kin.insert_cbtype(VPP_CbType.ANY_BODY.vpp_inner);
      var bare:VPP_Body = new VPP_Body();
      bare.type = VPP_Flags.id_BodyType_DYNAMIC;
      for each (var member:VPP_Body in [dyn, kin, bare]) inner.addBody(member, -1);
      var wakeL:VPP_Listener = bodyListener(events, CbEvent.WAKE);
      var sleepB:VPP_Listener = bodyListener(events, CbEvent.SLEEP);
      var sleepA:VPP_Listener = bodyListener(events, CbEvent.SLEEP);
      inner.bodyCbWake(dyn);
      inner.bodyCbWake(bare);
      trace("wake outside a step: marked", dyn.component.woken, "queued", inner.callbacks.length, "no types: marked",
            bare.component.woken);
      inner.bodyCbSleep(dyn);
      inner.bodyCbSleep(kin);
      var first:VPP_Callback = inner.callbacks.at(0);
      trace("sleep: queued", inner.callbacks.length, "in the listeners' order", first.listener === wakeL ? "wake" :
            first.listener === sleepA ? "A" : "B", inner.callbacks.at(1).listener === sleepB ? "B" : "?", "event",
            first.event, "body", first.body === dyn);
      inner.midstep = true;
      dyn.component.woken = false;
      inner.bodyCbWake(dyn);
      trace("wake in a step: queued", inner.callbacks.length, "last is the wake", inner.callbacks.prev.listener === wakeL,
            "marked", dyn.component.woken);
      inner.midstep = false;
      var breaking:VPP_Constraint = new VPP_Constraint();
      breaking.insert_cbtype(VPP_CbType.ANY_CONSTRAINT.vpp_inner);
      inner.addConstraint(breaking);
      new ConstraintListener(CbEvent.BREAK, CbType.ANY_CONSTRAINT, null).space = events;
      inner.callbacks.clear();
      inner.constraintCbBreak(breaking);
      inner.constraintCbSleep(breaking);
      trace("constraint break outside a step: queued", inner.callbacks.length, "event", inner.callbacks.next.event,
            "constraint", inner.callbacks.next.constraint === breaking);
      inner.bodyCbWake(dyn);
      var marked:Boolean = dyn.component.woken;
      events.step(1 / 60);
      trace("delivered by the step:", inner.callbacks.length, "records pooled", VPP_Callback.vpp_pool != null,
            "the wake marked before it raised then", marked, !dyn.component.woken);
    }
  }
}

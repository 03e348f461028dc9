// Keeps the callback sets of running interactions in step when what listens to them changes: an
// interactor's callback types (its set entered or left) or the only interaction listener between two
// callback-type sets (come or gone). An arbiter concerns the pairs of interactors of its two sides'
// chains (each shape, its body and the compounds below the innermost one the two bodies share, those
// with callback types only); a pair that some listener cares about holds the arbiter in its callback
// set. The fresh operations add the presentable arbiters to the sets of the pairs concerned (making a
// set on first need); the null operations take them out again, dropping emptied sets. None of them
// queues a callback: a BEGIN already told stays told, and END reaches a listener only through a set
// that holds the arbiter.
package vpp_vodi.space {
  import vpp_vodi.callbacks.VPP_CbSet;
  import vpp_vodi.dynamics.VPP_Arbiter;
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.phys.VPP_Compound;
  import vpp_vodi.phys.VPP_Interactor;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.util.VNPList_VPP_Interactor;
  import vpp_vodi.util.VNPNode_VPP_Arbiter;
  import vpp_vodi.util.VNPNode_VPP_Body;
  import vpp_vodi.util.VNPNode_VPP_Compound;
  import vpp_vodi.util.VNPNode_VPP_Interactor;

  public class VPP_CallbackSetUpkeep {
    public function VPP_CallbackSetUpkeep() {}

    // The interactor's set has just been entered: the pairs it is part of gain their arbiters where a
    // listener cares. A compound stands for every body inside it at any depth.
    public static function freshInteractorType(space:VPP_Space, intx:VPP_Interactor, me:VPP_Interactor = null):void {
      if (me == null) me = intx;
      if (intx.icompound != null) {
        eachMember(intx.icompound, space, me, freshInteractorType);
        return;
      }
      for (var a:VNPNode_VPP_Arbiter = bodyOf(intx).arbiters.head; a != null; a = a.next) {
        var arb:VPP_Arbiter = a.elt;
        if (!arb.presentable || !touches(arb, intx)) continue;
        VPP_ArbiterPreStep.chains(space, arb.ws1, arb.ws2);
        for (var n1:VNPNode_VPP_Interactor = space.mrca1.head; n1 != null; n1 = n1.next) {
          for (var n2:VNPNode_VPP_Interactor = space.mrca2.head; n2 != null; n2 = n2.next) {
            var i:VPP_Interactor = n1.elt;
            var j:VPP_Interactor = n2.elt;
            if (i !== me && j !== me) continue;
            if (VPP_CbSet.empty_intersection(i.cbSet, j.cbSet)) continue;
            hold(space, i, j, arb);
          }
        }
      }
    }

    // The interactor's set is about to be left: its pairs let go of their arbiters.
    public static function nullInteractorType(space:VPP_Space, intx:VPP_Interactor, me:VPP_Interactor = null):void {
      if (me == null) me = intx;
      if (intx.icompound != null) {
        eachMember(intx.icompound, space, me, nullInteractorType);
        return;
      }
      for (var a:VNPNode_VPP_Arbiter = bodyOf(intx).arbiters.head; a != null; a = a.next) {
        var arb:VPP_Arbiter = a.elt;
        if (arb.present == 0 || !touches(arb, intx)) continue;
        VPP_ArbiterPreStep.chains(space, arb.ws1, arb.ws2);
        for (var n1:VNPNode_VPP_Interactor = space.mrca1.head; n1 != null; n1 = n1.next) {
          for (var n2:VNPNode_VPP_Interactor = space.mrca2.head; n2 != null; n2 = n2.next) {
            if (n1.elt !== me && n2.elt !== me) continue;
            var cs:VPP_CallbackSet = VPP_Interactor.get(n1.elt, n2.elt);
            if (cs == null) continue;
            arb.present--;
            cs.remove_arb(arb);
            if (cs.arbiters.head == null) space.remove_callbackset(cs);
          }
        }
      }
    }

    // A listener is now the only one between the two sets: their interactors' pairs gain their
    // presentable arbiters.
    public static function freshListenerType(space:VPP_Space, cb1:VPP_CbSet, cb2:VPP_CbSet):void {
      var work:VNPList_VPP_Interactor = workList(cb1, cb2);
      while (work.head != null) {
        var e:VPP_Interactor = work.pop_unsafe();
        if (expand(work, e)) continue;
        for (var a:VNPNode_VPP_Arbiter = bodyOf(e).arbiters.head; a != null; a = a.next) {
          var arb:VPP_Arbiter = a.elt;
          if (!arb.presentable || !touches(arb, e)) continue;
          VPP_ArbiterPreStep.chains(space, arb.ws1, arb.ws2);
          for (var n1:VNPNode_VPP_Interactor = space.mrca1.head; n1 != null; n1 = n1.next) {
            for (var n2:VNPNode_VPP_Interactor = space.mrca2.head; n2 != null; n2 = n2.next) {
              if (between(n1.elt, n2.elt, cb1, cb2)) hold(space, n1.elt, n2.elt, arb);
            }
          }
        }
      }
    }

    // The only listener between the two sets goes: their interactors' pairs' callback sets empty and
    // leave.
    public static function nullListenerType(space:VPP_Space, cb1:VPP_CbSet, cb2:VPP_CbSet):void {
      var work:VNPList_VPP_Interactor = workList(cb1, cb2);
      while (work.head != null) {
        var e:VPP_Interactor = work.pop_unsafe();
        if (expand(work, e)) continue;
        for (var a:VNPNode_VPP_Arbiter = bodyOf(e).arbiters.head; a != null; a = a.next) {
          var arb:VPP_Arbiter = a.elt;
          if (arb.present == 0 || !touches(arb, e)) continue;
          VPP_ArbiterPreStep.chains(space, arb.ws1, arb.ws2);
          for (var n1:VNPNode_VPP_Interactor = space.mrca1.head; n1 != null; n1 = n1.next) {
            for (var n2:VNPNode_VPP_Interactor = space.mrca2.head; n2 != null; n2 = n2.next) {
              if (!between(n1.elt, n2.elt, cb1, cb2)) continue;
              var cs:VPP_CallbackSet = VPP_Interactor.get(n1.elt, n2.elt);
              if (cs == null) continue;
              while (cs.arbiters.head != null) cs.arbiters.pop_unsafe().present--;
              space.remove_callbackset(cs);
            }
          }
        }
      }
    }

    // The pair's callback set (made on first need) holds the arbiter once.
    private static function hold(space:VPP_Space, i:VPP_Interactor, j:VPP_Interactor, arb:VPP_Arbiter):void {
      var cs:VPP_CallbackSet = VPP_Interactor.get(i, j);
      if (cs == null) {
        cs = VPP_CallbackSet.get(i, j);
        space.add_callbackset(cs);
      }
      if (cs.add_arb(arb)) arb.present++;
    }

    // One interactor of each of the two sets.
    private static function between(i:VPP_Interactor, j:VPP_Interactor, cb1:VPP_CbSet, cb2:VPP_CbSet):Boolean {
      return (i.cbSet === cb1 && j.cbSet === cb2) || (i.cbSet === cb2 && j.cbSet === cb1);
    }

    private static function bodyOf(x:VPP_Interactor):VPP_Body {
      return x.ibody != null ? x.ibody : x.ishape.body as VPP_Body;
    }

    // A shape concerns only its own arbiters; a body all of its arbiters.
    private static function touches(arb:VPP_Arbiter, x:VPP_Interactor):Boolean {
      var s:VPP_Shape = x.ishape;
      return s == null || arb.ws1 === s || arb.ws2 === s;
    }

    private static function eachMember(c:VPP_Compound, space:VPP_Space, me:VPP_Interactor, f:Function):void {
      for (var b:VNPNode_VPP_Body = c.bodies.head; b != null; b = b.next) f(space, b.elt, me);
      for (var sub:VNPNode_VPP_Compound = c.compounds.head; sub != null; sub = sub.next) f(space, sub.elt, me);
    }

    private static function workList(cb1:VPP_CbSet, cb2:VPP_CbSet):VNPList_VPP_Interactor {
      var work:VNPList_VPP_Interactor = new VNPList_VPP_Interactor();
      var n:VNPNode_VPP_Interactor;
      for (n = cb1.interactors.head; n != null; n = n.next) work.add(n.elt);
      if (cb2 !== cb1) for (n = cb2.interactors.head; n != null; n = n.next) work.add(n.elt);
      return work;
    }

    // A compound's bodies and sub-compounds take its place on the work list.
    private static function expand(work:VNPList_VPP_Interactor, e:VPP_Interactor):Boolean {
      if (e.icompound == null) return false;
      for (var b:VNPNode_VPP_Body = e.icompound.bodies.head; b != null; b = b.next) work.add(b.elt);
      for (var sub:VNPNode_VPP_Compound = e.icompound.compounds.head; sub != null; sub = sub.next) work.add(sub.elt);
      return true;
    }
  }
}

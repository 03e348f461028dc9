// Decides a fresh or undecided arbiter through the pre-listeners of every pairing of an interactor of
// the first shape's chain with one of the second's (the chains of VPP_ArbiterPreStep.chains) that
// listen to the arbiter's kind. The pairing's callback set keeps the decision per kind with its step:
// a decision for good (ALWAYS) is reused as long as the set lives, one for this step only within the
// step (outside the continuous stage); otherwise the handlers are asked, in the pair's listener
// order, each answer overriding the one before and null keeping it. A later pairing overrides an
// earlier one. When an impure listener took part and the decision is not for good, the bodies wake.
package vpp_vodi.space {
  import vodi.callbacks.PreCallback;
  import vodi.callbacks.PreFlag;

  import vpp_vodi.callbacks.VPP_Callback;
  import vpp_vodi.callbacks.VPP_CbSet;
  import vpp_vodi.callbacks.VPP_CbSetPair;
  import vpp_vodi.callbacks.VPP_InteractionListener;
  import vpp_vodi.dynamics.VPP_Arbiter;
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.phys.VPP_Interactor;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.util.VNPNode_VPP_InteractionListener;
  import vpp_vodi.util.VNPNode_VPP_Interactor;
  import vpp_vodi.util.VPP_Flags;

  public class VPP_PreListenerProtocol {
    // The pre-listeners of the pairing being decided; the space's step is not re-entered, so one list
    // serves every space.
    private static var prelisteners:Vector.<VPP_InteractionListener> = new Vector.<VPP_InteractionListener>();

    public function VPP_PreListenerProtocol() {}

    // Asked only in a space with PRE listeners (VPP_NarrowPhase): without one there is no pre-listener
    // to ask and the arbiter stays accepted.
    public static function decide(space:VPP_Space, arb:VPP_Arbiter, s1:VPP_Shape, s2:VPP_Shape, continuous:Boolean):void {
      var kind:int = arb.type;
      var impure:Boolean = false;
      VPP_ArbiterPreStep.chains(space, s1, s2);
      for (var n1:VNPNode_VPP_Interactor = space.mrca1.head; n1 != null; n1 = n1.next) {
        for (var n2:VNPNode_VPP_Interactor = space.mrca2.head; n2 != null; n2 = n2.next) {
          var i1:VPP_Interactor = n1.elt;
          var i2:VPP_Interactor = n2.elt;
          if (VPP_CbSet.empty_intersection(i1.cbSet, i2.cbSet)) continue;
          prelisteners.length = 0;
          var pair:VPP_CbSetPair = VPP_CbSet.pair(i1.cbSet, i2.cbSet);
          for (var l:VNPNode_VPP_InteractionListener = pair.listeners.head; l != null; l = l.next) {
            var x:VPP_InteractionListener = l.elt;
            if (x.event != VPP_Flags.id_CbEvent_PRE || (x.itype & kind) == 0) continue;
            prelisteners.push(x);
            if (!x.pure) impure = true;
          }
          if (prelisteners.length == 0) continue;
          var set:VPP_CallbackSet = VPP_Interactor.get(i1, i2);
          var made:Boolean = set == null;
          if (made) {
            set = VPP_CallbackSet.get(i1, i2);
            space.add_callbackset(set);
          }
          var state:int = stateOf(set, kind);
          if (!made && ((stampOf(set, kind) == space.stamp && !continuous) || (state & VPP_Flags.id_ImmState_ALWAYS) != 0)) {
            arb.immState = state;
            continue;
          }
          ask(space, arb, set, i1);
        }
      }
      prelisteners.length = 0;
      if (!impure || (arb.immState & VPP_Flags.id_ImmState_ALWAYS) != 0) return;
      wakeIfMoving(space, arb.b1, arb.sensorarb != null);
      wakeIfMoving(space, arb.b2, arb.sensorarb != null);
    }

    // A dynamic body wakes; for a sensor a kinematic one too.
    private static function wakeIfMoving(space:VPP_Space, b:VPP_Body, sensing:Boolean):void {
      if (sensing ? b.type != VPP_Flags.id_BodyType_STATIC : b.type == VPP_Flags.id_BodyType_DYNAMIC) space.non_inlined_wake(b, false);
    }

    // The handlers of `prelisteners` asked about the arbiter, their decision stored in the set.
    private static function ask(space:VPP_Space, arb:VPP_Arbiter, set:VPP_CallbackSet, i1:VPP_Interactor):void {
      var kind:int = arb.type;
      var i:int;
      for (i = 0; i < prelisteners.length; i++) mark(set, prelisteners[i].itype, kind, space.stamp, true);
      var was:Boolean = arb.active;
      arb.active = true;
      if (arb.colarb != null) arb.colarb.refreshContacts();
      var cb:VPP_Callback = space.precb.vpp_inner;
      cb.pre_arbiter = arb;
      cb.set = set;
      try {
        for (i = 0; i < prelisteners.length; i++) {
          var x:VPP_InteractionListener = prelisteners[i];
          cb.listener = x;
          var inOrder:Boolean = x.options1.compatible(set.int1.cbTypes) && x.options2.compatible(set.int2.cbTypes);
          cb.int1 = inOrder ? set.int1 : set.int2;
          cb.int2 = inOrder ? set.int2 : set.int1;
          cb.pre_swapped = cb.int1 !== i1;
          if (x.handlerp == null) continue;
          var answer:PreFlag = x.handlerp(space.precb);
          if (answer != null) arb.immState = immStateOf(answer);
        }
      } finally {
        arb.active = was;
      }
      for (i = 0; i < prelisteners.length; i++) mark(set, prelisteners[i].itype, kind, arb.immState, false);
    }

    private static function immStateOf(answer:PreFlag):int {
      if (answer === PreFlag.ACCEPT) return VPP_Flags.id_ImmState_ACCEPT | VPP_Flags.id_ImmState_ALWAYS;
      if (answer === PreFlag.ACCEPT_ONCE) return VPP_Flags.id_ImmState_ACCEPT;
      if (answer === PreFlag.IGNORE) return VPP_Flags.id_ImmState_IGNORE | VPP_Flags.id_ImmState_ALWAYS;
      return VPP_Flags.id_ImmState_IGNORE;
    }

    private static function stateOf(set:VPP_CallbackSet, kind:int):int {
      return kind == VPP_Flags.id_InteractionType_COLLISION ? set.COLLISIONstate :
             kind == VPP_Flags.id_InteractionType_SENSOR ? set.SENSORstate : set.FLUIDstate;
    }

    private static function stampOf(set:VPP_CallbackSet, kind:int):int {
      return kind == VPP_Flags.id_InteractionType_COLLISION ? set.COLLISIONstamp :
             kind == VPP_Flags.id_InteractionType_SENSOR ? set.SENSORstamp : set.FLUIDstamp;
    }

    // The stamp (or the state) of the arbiter's kind, or of all three kinds for a listener of any kind.
    private static function mark(set:VPP_CallbackSet, itype:int, kind:int, value:int, stamp:Boolean):void {
      var kinds:int = itype == VPP_Flags.id_InteractionType_ANY ? itype : kind;
      if ((kinds & VPP_Flags.id_InteractionType_COLLISION) != 0) {
        if (stamp) set.COLLISIONstamp = value; else set.COLLISIONstate = value;
      }
      if ((kinds & VPP_Flags.id_InteractionType_SENSOR) != 0) {
        if (stamp) set.SENSORstamp = value; else set.SENSORstate = value;
      }
      if ((kinds & VPP_Flags.id_InteractionType_FLUID) != 0) {
        if (stamp) set.FLUIDstamp = value; else set.FLUIDstate = value;
      }
    }
  }
}

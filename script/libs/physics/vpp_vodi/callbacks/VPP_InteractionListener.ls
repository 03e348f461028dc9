// A listener of interactions between two interactors, one matched by each option type: an
// interaction listener (BEGIN, END, ONGOING) or a pre-listener (PRE). While in a space it stands in
// the `listeners` list of every type either option type includes, and it tells the space which pairs
// of callback-type sets have it as their only interaction listener when it comes (so the space keeps
// callback sets of their running interactions) and when it goes (so it drops them). A pre-listener
// wakes the interactors of its types whenever its registration changes, so that their running
// interactions are decided again.
package vpp_vodi.callbacks {
  import vodi.callbacks.InteractionListener;
  import vodi.callbacks.InteractionType;
  import vodi.callbacks.OptionType;
  import vodi.callbacks.PreListener;

  import vpp_vodi.space.VPP_CallbackSetUpkeep;
  import vpp_vodi.util.VNPNode_VPP_CbSet;
  import vpp_vodi.util.VNPNode_VPP_CbType;
  import vpp_vodi.util.VNPNode_VPP_Interactor;
  import vpp_vodi.util.VPP_Flags;

  public class VPP_InteractionListener extends VPP_Listener {
    // The union of both include lists while one walk uses it, and the pairs of sets found alone.
    private static var union:Vector.<VPP_CbType> = new Vector.<VPP_CbType>();
    private static var lonePairs:Vector.<VPP_CbSet> = new Vector.<VPP_CbSet>();

    public var options1:VPP_OptionType = null;
    public var options2:VPP_OptionType = null;
    public var itype:int = 0;
    public var handleri:Function = null;
    public var handlerp:Function = null;
    public var pure:Boolean = false;
    public var allowSleepingCallbacks:Boolean = false;
    public var outer_zni:InteractionListener = null;
    public var outer_znp:PreListener = null;

    public function VPP_InteractionListener(options1:OptionType, options2:OptionType, event:int, type:int) {
      super();
      this.type = type;
      this.event = event;
      interaction = this;
      this.options1 = options1.vpp_inner;
      this.options2 = options2.vpp_inner;
    }

    // The interaction-type bits of a public value (any other value than the three kinds is all of
    // them), and back (null for bits that are none of the four values).
    public static function bitsOf(t:InteractionType):int {
      return t === InteractionType.COLLISION ? 1 : t === InteractionType.SENSOR ? 2 : t === InteractionType.FLUID ? 4 : 7;
    }

    public function get interactionType():InteractionType {
      return itype == 1 ? InteractionType.COLLISION : itype == 2 ? InteractionType.SENSOR : itype == 4 ? InteractionType.FLUID :
             itype == 7 ? InteractionType.ANY : null;
    }

    public function set interactionType(t:InteractionType):void {
      if (t !== interactionType) itype = bitsOf(t);
    }

    // The interaction type's name in the listener's text.
    public function itypeName():String {
      return itype == 1 ? "COLLISION" : itype == 2 ? "SENSOR" : itype == 4 ? "FLUID" : "ALL";
    }

    private function isPre():Boolean {
      return type == VPP_Flags.id_ListenerType_PRE;
    }

    // Each type either option type includes, once, in increasing id order, into `union`.
    private function collectUnion():void {
      union.length = 0;
      var a:VNPNode_VPP_CbType = options1.includes.head;
      var b:VNPNode_VPP_CbType = options2.includes.head;
      while (a != null || b != null) {
        if (b == null || (a != null && a.elt.id < b.elt.id)) {
          union.push(a.elt);
          a = a.next;
        } else if (a == null || b.elt.id < a.elt.id) {
          union.push(b.elt);
          b = b.next;
        } else {
          union.push(a.elt);
          a = a.next;
          b = b.next;
        }
      }
    }

    // An event swap leaves and enters the space again, so the space's count of PRE listeners follows.
    override public function addedToSpace():void {
      if (event == VPP_Flags.id_CbEvent_PRE) space.preListeners++;
      register();
      options1.own(this);
      options2.own(this);
    }

    override public function removedFromSpace():void {
      options1.disown(this);
      options2.disown(this);
      unregister();
      if (event == VPP_Flags.id_CbEvent_PRE) space.preListeners--;
    }

    // The pairs it is alone on are reported after it has entered every list: they have just gained
    // their first listener.
    override public function register():void {
      collectUnion();
      for (var i:int = 0; i < union.length; i++) {
        VPP_Listener.insertOrdered(union[i].listeners, this);
        touch(union[i]);
      }
      with_uniquesets(true);
    }

    // The pairs it is alone on are reported while it still counts: they are about to lose their
    // last listener.
    override public function unregister():void {
      with_uniquesets(false);
      collectUnion();
      for (var i:int = 0; i < union.length; i++) {
        union[i].listeners.remove(this);
        touch(union[i]);
      }
    }

    // A precedence change does not change which pairs the listener is on: it only moves.
    override public function invalidate_precedence():void {
      if (space == null) return;
      collectUnion();
      for (var i:int = 0; i < union.length; i++) {
        union[i].listeners.remove(this);
        VPP_Listener.insertOrdered(union[i].listeners, this);
        touch(union[i]);
      }
    }

    // The type's sets and their pairs rebuild their lists; a pre-listener wakes the type's interactors.
    private function touch(t:VPP_CbType):void {
      for (var s:VNPNode_VPP_CbSet = t.cbsets.head; s != null; s = s.next) {
        s.elt.zip_listeners = true;
        s.elt.invalidate_pairs();
      }
      if (isPre()) wakeType(t);
    }

    private static function wakeType(t:VPP_CbType):void {
      for (var n:VNPNode_VPP_Interactor = t.interactors.head; n != null; n = n.next) n.elt.wake();
    }

    // Every interactor carrying a type either option type includes.
    public function wake():void {
      collectUnion();
      for (var i:int = 0; i < union.length; i++) wakeType(union[i]);
    }

    // Reports to the space, once each, the pairs of this space's callback-type sets, one holding a
    // type of `options1` and the other one of `options2`, whose only interaction listener this is:
    // as new when `fresh`, else as going away.
    public function with_uniquesets(fresh:Boolean):void {
      if (space == null) return;
      lonePairs.length = 0;
      for (var x:VNPNode_VPP_CbType = options1.includes.head; x != null; x = x.next) {
        for (var y:VNPNode_VPP_CbType = options2.includes.head; y != null; y = y.next) {
          for (var a:VNPNode_VPP_CbSet = x.elt.cbsets.head; a != null; a = a.next) {
            if (a.elt.manager == null || a.elt.manager.space !== space) continue;
            for (var b:VNPNode_VPP_CbSet = y.elt.cbsets.head; b != null; b = b.next) {
              if (b.elt.manager === a.elt.manager) noteIfAlone(a.elt, b.elt);
            }
          }
        }
      }
      for (var i:int = 0; i < lonePairs.length; i += 2) {
        if (fresh) VPP_CallbackSetUpkeep.freshListenerType(space, lonePairs[i], lonePairs[i + 1]);
        else VPP_CallbackSetUpkeep.nullListenerType(space, lonePairs[i], lonePairs[i + 1]);
      }
      lonePairs.length = 0;
    }

    private function noteIfAlone(a:VPP_CbSet, b:VPP_CbSet):void {
      a.validate();
      b.validate();
      if (!VPP_CbSet.single_intersection(a, b, this)) return;
      var first:VPP_CbSet = VPP_CbSet.setlt(a, b) ? a : b;
      var second:VPP_CbSet = first === a ? b : a;
      for (var i:int = 0; i < lonePairs.length; i += 2) {
        if (lonePairs[i] === first && lonePairs[i + 1] === second) return;
      }
      lonePairs.push(first, second);
    }
  }
}

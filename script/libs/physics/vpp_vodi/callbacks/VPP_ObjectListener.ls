// What body and constraint listeners share: one option type, the handler, and registration in the
// kind's listener list of every included callback type (`listsOf`), each set of those types told to
// rebuild its cached list of the kind (`flag`). Exclusion takes effect in those rebuilds.
package vpp_vodi.callbacks {
  import vodi.callbacks.OptionType;

  import vpp_vodi.util.VNPNode_VPP_CbSet;
  import vpp_vodi.util.VNPNode_VPP_CbType;

  public class VPP_ObjectListener extends VPP_Listener {
    public var options:VPP_OptionType = null;
    public var handler:Function = null;

    public function VPP_ObjectListener(options:OptionType, event:int, handler:Function) {
      super();
      this.event = event;
      this.handler = handler;
      this.options = options.vpp_inner;
    }

    // The type's list of listeners of this kind.
    public function listsOf(t:VPP_CbType):* {
      return null;
    }

    // The set's cached list of this kind is stale.
    public function flag(s:VPP_CbSet):void {}

    override public function addedToSpace():void {
      register();
      options.own(this);
    }

    override public function removedFromSpace():void {
      options.disown(this);
      unregister();
    }

    override public function register():void {
      for (var t:VNPNode_VPP_CbType = options.includes.head; t != null; t = t.next) {
        VPP_Listener.insertOrdered(listsOf(t.elt), this);
        flagSets(t.elt);
      }
    }

    override public function unregister():void {
      for (var t:VNPNode_VPP_CbType = options.includes.head; t != null; t = t.next) {
        listsOf(t.elt).remove(this);
        flagSets(t.elt);
      }
    }

    private function flagSets(t:VPP_CbType):void {
      for (var s:VNPNode_VPP_CbSet = t.cbsets.head; s != null; s = s.next) flag(s.elt);
    }
  }
}

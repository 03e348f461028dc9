// A listener of bodies falling asleep and waking up.
package vpp_vodi.callbacks {
  import vodi.callbacks.BodyListener;
  import vodi.callbacks.OptionType;

  import vpp_vodi.util.VPP_Flags;

  public class VPP_BodyListener extends VPP_ObjectListener {
    public var outer_zn:BodyListener = null;

    public function VPP_BodyListener(options:OptionType, event:int, handler:Function) {
      super(options, event, handler);
      type = VPP_Flags.id_ListenerType_BODY;
      body = this;
    }

    override public function listsOf(t:VPP_CbType):* {
      return t.bodylisteners;
    }

    override public function flag(s:VPP_CbSet):void {
      s.zip_bodylisteners = true;
    }
  }
}

// A listener of constraints falling asleep, waking up and breaking.
package vpp_vodi.callbacks {
  import vodi.callbacks.ConstraintListener;
  import vodi.callbacks.OptionType;

  import vpp_vodi.util.VPP_Flags;

  public class VPP_ConstraintListener extends VPP_ObjectListener {
    public var outer_zn:ConstraintListener = null;

    public function VPP_ConstraintListener(options:OptionType, event:int, handler:Function) {
      super(options, event, handler);
      type = VPP_Flags.id_ListenerType_CONSTRAINT;
      constraint = this;
    }

    override public function listsOf(t:VPP_CbType):* {
      return t.conlisteners;
    }

    override public function flag(s:VPP_CbSet):void {
      s.zip_conlisteners = true;
    }
  }
}

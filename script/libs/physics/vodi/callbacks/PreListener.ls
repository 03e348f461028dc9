// Decides interactions of the chosen kinds between two interactors, one matched by each option type,
// before the solver sees them: its handler answers a PreFlag (or null to leave the decision as it
// is). A pure pre-listener promises that its answers depend on nothing but the interaction, so a
// pair it decided may sleep.
package vodi.callbacks {
  import vpp_vodi.callbacks.VPP_InteractionListener;
  import vpp_vodi.callbacks.VPP_OptionType;
  import vpp_vodi.util.VPP_Flags;

  public final class PreListener extends Listener {
    public var vpp_inner_zn:VPP_InteractionListener = null;

    public function PreListener(interactionType:InteractionType, options1:*, options2:*, handler:Function,
                                precedence:int = 0, pure:Boolean = false) {
      super();
      vpp_inner_zn = new VPP_InteractionListener(VPP_OptionType.argument(options1), VPP_OptionType.argument(options2),
                                                 VPP_Flags.id_CbEvent_PRE, VPP_Flags.id_ListenerType_PRE);
      vpp_inner = vpp_inner_zn;
      vpp_inner.outer = this;
      vpp_inner_zn.outer_znp = this;
      vpp_inner.precedence = precedence;
      vpp_inner_zn.pure = pure;
      vpp_inner_zn.handlerp = handler;
      this.interactionType = interactionType;
    }

    public function get interactionType():InteractionType {
      return vpp_inner_zn.interactionType;
    }

    public function set interactionType(interactionType:InteractionType):void {
      vpp_inner_zn.interactionType = interactionType;
    }

    public function get options1():OptionType {
      return vpp_inner_zn.options1.outer;
    }

    public function set options1(options:OptionType):void {
      vpp_inner_zn.options1.set(options.vpp_inner);
    }

    public function get options2():OptionType {
      return vpp_inner_zn.options2.outer;
    }

    public function set options2(options:OptionType):void {
      vpp_inner_zn.options2.set(options.vpp_inner);
    }

    public function get handler():Function {
      return vpp_inner_zn.handlerp;
    }

    // A new handler may decide differently: the interactors concerned wake.
    public function set handler(handler:Function):void {
      vpp_inner_zn.handlerp = handler;
      vpp_inner_zn.wake();
    }

    public function get pure():Boolean {
      return vpp_inner_zn.pure;
    }

    public function set pure(pure:Boolean):void {
      if (!pure) vpp_inner_zn.wake();
      vpp_inner_zn.pure = pure;
    }

    override public function toString():String {
      return "PreListener{" + vpp_inner_zn.itypeName() + "::" + options1 + ":" + options2 + "}" + " precedence=" + precedence;
    }
  }
}

// Hears interactions of the chosen kinds between two interactors, one matched by each option type:
// their beginning (BEGIN), every step they go on (ONGOING) and their end (END).
package vodi.callbacks {
  import vpp_vodi.callbacks.VPP_InteractionListener;
  import vpp_vodi.callbacks.VPP_OptionType;
  import vpp_vodi.util.VPP_Flags;

  public final class InteractionListener extends Listener {
    public var vpp_inner_zn:VPP_InteractionListener = null;

    public function InteractionListener(event:CbEvent, interactionType:InteractionType, options1:*, options2:*,
                                        handler:Function, precedence:int = 0) {
      super();
      var id:int = event === CbEvent.BEGIN ? 0 : event === CbEvent.END ? 1 : event === CbEvent.ONGOING ? 6 : -1;
      vpp_inner_zn = new VPP_InteractionListener(VPP_OptionType.argument(options1), VPP_OptionType.argument(options2), id,
                                                 VPP_Flags.id_ListenerType_INTERACTION);
      vpp_inner = vpp_inner_zn;
      vpp_inner.outer = this;
      vpp_inner_zn.outer_zni = this;
      vpp_inner.precedence = precedence;
      vpp_inner_zn.handleri = handler;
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
      return vpp_inner_zn.handleri;
    }

    public function set handler(handler:Function):void {
      vpp_inner_zn.handleri = handler;
    }

    public function get allowSleepingCallbacks():Boolean {
      return vpp_inner_zn.allowSleepingCallbacks;
    }

    public function set allowSleepingCallbacks(allow:Boolean):void {
      vpp_inner_zn.allowSleepingCallbacks = allow;
    }

    override public function toString():String {
      return "InteractionListener{" + eventName() + "#" + vpp_inner_zn.itypeName() + "::" + options1 + ":" + options2 + "}" +
             " precedence=" + precedence;
    }
  }
}

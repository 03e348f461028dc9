// Hears bodies carrying the option type's callback types fall asleep (SLEEP) and wake up (WAKE).
package vodi.callbacks {
  import vpp_vodi.callbacks.VPP_BodyListener;
  import vpp_vodi.callbacks.VPP_OptionType;

  public final class BodyListener extends Listener {
    public var vpp_inner_zn:VPP_BodyListener = null;

    public function BodyListener(event:CbEvent, options:*, handler:Function, precedence:int = 0) {
      super();
      var id:int = event === CbEvent.WAKE ? 2 : event === CbEvent.SLEEP ? 3 : -1;
      vpp_inner_zn = new VPP_BodyListener(VPP_OptionType.argument(options), id, handler);
      vpp_inner = vpp_inner_zn;
      vpp_inner.outer = this;
      vpp_inner_zn.outer_zn = this;
      vpp_inner.precedence = precedence;
    }

    public function get options():OptionType {
      return vpp_inner_zn.options.outer;
    }

    // Copies the selection of `options` into the listener's own option type.
    public function set options(options:OptionType):void {
      vpp_inner_zn.options.set(options.vpp_inner);
    }

    public function get handler():Function {
      return vpp_inner_zn.handler;
    }

    public function set handler(handler:Function):void {
      vpp_inner_zn.handler = handler;
    }

    override public function toString():String {
      return "BodyListener{" + eventName() + "::" + options + "}";
    }
  }
}

// What a handler is given: a reusable view over the engine's callback record, valid while the handler
// runs (afterwards its subjects read as the null-reference error until the record is used again).
package vodi.callbacks {
  import vpp_vodi.callbacks.VPP_Callback;
  import vpp_vodi.callbacks.VPP_Listener;

  public class Callback {
    public var vpp_inner:VPP_Callback = null;

    public function Callback() {
      vpp_inner = null;
    }

    public function get event():CbEvent {
      return VPP_Listener.eventOf(vpp_inner.event);
    }

    public function get listener():Listener {
      return vpp_inner.listener.outer;
    }

    public function toString():String {
      return "";
    }
  }
}

// The public listener: its kind, event, precedence and space. Made only through its kinds; a bare
// Listener has no engine object.
package vodi.callbacks {
  import vodi.space.Space;

  import vpp_vodi.callbacks.VPP_Listener;

  public class Listener {
    public var vpp_inner:VPP_Listener = null;

    public function Listener() {
      vpp_inner = null;
    }

    public function get type():ListenerType {
      return VPP_Listener.types[vpp_inner.type];
    }

    public function get event():CbEvent {
      return VPP_Listener.eventOf(vpp_inner.event);
    }

    // Any value that is none of the other events stands for BREAK.
    public function set event(event:CbEvent):void {
      if (VPP_Listener.eventOf(vpp_inner.event) === event) return;
      var ids:Array = [CbEvent.BEGIN, 0, CbEvent.ONGOING, 6, CbEvent.END, 1, CbEvent.SLEEP, 3, CbEvent.WAKE, 2, CbEvent.PRE, 5];
      var id:int = 4;
      for (var i:int = 0; i < ids.length; i += 2) {
        if (ids[i] === event) {
          id = ids[i + 1];
          break;
        }
      }
      vpp_inner.swapEvent(id);
    }

    public function get precedence():int {
      return vpp_inner.precedence;
    }

    public function set precedence(precedence:int):void {
      if (precedence == vpp_inner.precedence) return;
      vpp_inner.precedence = precedence;
      vpp_inner.invalidate_precedence();
    }

    public function get space():Space {
      return vpp_inner.space == null ? null : vpp_inner.space.outer;
    }

    public function set space(space:Space):void {
      var current:Space = this.space;
      if (space === current) return;
      if (current != null) current.listeners.remove(this);
      if (space != null) space.listeners.add(this);
    }

    // The event's name, "null" for none.
    protected function eventName():String {
      var e:CbEvent = VPP_Listener.eventOf(vpp_inner.event);
      return e == null ? "null" : e.toString();
    }

    public function toString():String {
      return "";
    }
  }
}

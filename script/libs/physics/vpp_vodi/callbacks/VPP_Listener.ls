// What every listener kind shares: its kind and event ids, its precedence and creation id, the space
// it is in and its public object, and the one order every list of listeners follows (higher
// precedence first; among equal precedences the later listener first). A kind registers with the
// callback types its options include while it is in a space (`register`, undone by `unregister`);
// its option types tell it of every change through those two steps, so one option type may serve
// several listeners at once.
package vpp_vodi.callbacks {
  import vodi.callbacks.CbEvent;
  import vodi.callbacks.Listener;
  import vodi.callbacks.ListenerType;

  import vpp_vodi.space.VPP_Space;
  import vpp_vodi.util.VPP_ID;

  public class VPP_Listener {
    // The public listener type of each kind id, and the public event of each event id.
    private static var typeValues:Vector.<ListenerType> = null;
    private static var eventValues:Vector.<CbEvent> = null;

    public var type:int = 0;
    public var event:int = 0;
    public var precedence:int = 0;
    public var id:int = 0;
    public var space:VPP_Space = null;
    public var outer:Listener = null;
    public var interaction:VPP_InteractionListener = null;
    public var constraint:VPP_ConstraintListener = null;
    public var body:VPP_BodyListener = null;

    public function VPP_Listener() {
      id = VPP_ID.Listener();
    }

    public static function get types():Vector.<ListenerType> {
      if (typeValues == null) {
        typeValues = new Vector.<ListenerType>();
        typeValues.push(ListenerType.BODY, ListenerType.CONSTRAINT, ListenerType.INTERACTION, ListenerType.PRE);
      }
      return typeValues;
    }

    public static function get events():Vector.<CbEvent> {
      if (eventValues == null) {
        eventValues = new Vector.<CbEvent>();
        eventValues.push(CbEvent.BEGIN, CbEvent.END, CbEvent.WAKE, CbEvent.SLEEP, CbEvent.BREAK, CbEvent.PRE,
                         CbEvent.ONGOING);
      }
      return eventValues;
    }

    // The public event of an event id, null for -1.
    public static function eventOf(event:int):CbEvent {
      return event < 0 ? null : events[event];
    }

    // True when `a` comes strictly before `b` in listener order.
    public static function setlt(a:VPP_Listener, b:VPP_Listener):Boolean {
      return a.precedence > b.precedence || (a.precedence == b.precedence && a.id > b.id);
    }

    // Into a typed list of listeners before the first one it comes before, or at the end.
    public static function insertOrdered(list:*, x:VPP_Listener):void {
      var pre:* = null;
      for (var node:* = list.head; node != null && !setlt(x, node.elt); node = node.next) pre = node;
      list.insert(pre, x);
    }

    // A new event: a listener in a space registers again under it.
    public function swapEvent(newEvent:int):void {
      if (space == null) {
        event = newEvent;
        return;
      }
      removedFromSpace();
      event = newEvent;
      addedToSpace();
    }

    // The space has set `space`: the listener registers and its option types start telling it of
    // their changes.
    public function addedToSpace():void {}

    // The space is about to clear `space`: the listener's option types stop telling it of their
    // changes and it unregisters.
    public function removedFromSpace():void {}

    // The precedence has changed: the listener takes its new place in every list that holds it.
    public function invalidate_precedence():void {
      if (space == null) return;
      unregister();
      register();
    }

    // Registration with the callback types the options include, and its undoing.
    public function register():void {}

    public function unregister():void {}
  }
}

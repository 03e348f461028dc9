// The native half of Event: construction, the flags, the text forms and clone.
import lumio.events.*;

var plain:Event = new Event("enterFrame");
trace(plain.toString());
trace(plain.formatToString("Event", "type", "bubbles"));
trace("fresh:", plain.eventPhase, plain.target, plain.currentTarget);

// preventDefault only takes on a cancelable event.
for each (var cancelable:Boolean in [false, true]) {
  var event:Event = new Event("change", true, cancelable);
  event.preventDefault();
  trace("cancelable", cancelable, "prevented", event.isDefaultPrevented());
}

// The stop flags are not readable; they show in dispatch (see the dispatch tests). Calling them is total.
plain.stopPropagation();
plain.stopImmediatePropagation();

var copy:Event = new Event("x", true, true).clone();
trace("clone:", copy, copy.target);

try {
  new Event(null);
} catch (error:TypeError) {
  trace(error);
}

trace(new EventDispatcher(), EventPhase.CAPTURING_PHASE, EventPhase.AT_TARGET, EventPhase.BUBBLING_PHASE);
trace(Event.ACTIVATE, Event.HTML_DOM_INITIALIZE, Event.LOCATION_CHANGE, Event.FULLSCREEN);

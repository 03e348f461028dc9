// The stop flags, the default, re-dispatch of a dispatched event, the aggregate target, and the fields
// a listener sees.
import lumio.events.*;

var dispatcher:EventDispatcher = new EventDispatcher();
var seen:Array = [];
dispatcher.addEventListener("stop", function(event:Event):void {
  seen.push("a");
  event.stopPropagation();
}, false, 2);
dispatcher.addEventListener("stop", function(event:Event):void { seen.push("b"); }, false, 1);
dispatcher.dispatchEvent(new Event("stop"));
trace("stopPropagation lets the object's other listeners run:", seen.join(""));

seen = [];
dispatcher.addEventListener("immediate", function(event:Event):void {
  seen.push("a");
  event.stopImmediatePropagation();
}, false, 2);
dispatcher.addEventListener("immediate", function(event:Event):void { seen.push("b"); }, false, 1);
dispatcher.dispatchEvent(new Event("immediate"));
trace("stopImmediatePropagation ends at once:", seen.join(""));

// The answer is false only when a listener prevented the default of a cancelable event.
dispatcher.addEventListener("cancel", function(event:Event):void { event.preventDefault(); });
trace("cancelable:", dispatcher.dispatchEvent(new Event("cancel", false, true)));
trace("not cancelable:", dispatcher.dispatchEvent(new Event("cancel", false, false)));
trace("nobody listens:", dispatcher.dispatchEvent(new Event("nobody", false, true)));

// A dispatched event keeps its target; dispatching it again sends a clone.
var event:Event = new Event("again");
var received:Array = [];
dispatcher.addEventListener("again", function(e:Event):void {
  received.push(e);
  trace("  listener:", e.type, e.eventPhase, e.target == dispatcher, e.currentTarget == dispatcher);
});
dispatcher.dispatchEvent(event);
dispatcher.dispatchEvent(event);
trace("first is the original:", received[0] == event, "second a clone:", received[1] != event);
trace("original keeps its target:", event.target == dispatcher, event.eventPhase);

try {
  dispatcher.dispatchEvent(null);
} catch (error:TypeError) {
  trace(error);
}

// An aggregate target is what events name as target and currentTarget.
class Wrapper implements IEventDispatcher {
  public var inner:EventDispatcher;
  public function Wrapper() { inner = new EventDispatcher(this); }
  public function addEventListener(type:String, listener:Function, useCapture:Boolean = false, priority:int = 0,
                                   useWeakReference:Boolean = false):void {
    inner.addEventListener(type, listener, useCapture, priority, useWeakReference);
  }
  public function removeEventListener(type:String, listener:Function, useCapture:Boolean = false):void {
    inner.removeEventListener(type, listener, useCapture);
  }
  public function dispatchEvent(event:Event):Boolean { return inner.dispatchEvent(event); }
  public function hasEventListener(type:String):Boolean { return inner.hasEventListener(type); }
  public function willTrigger(type:String):Boolean { return inner.willTrigger(type); }
}
var wrapper:Wrapper = new Wrapper();
wrapper.addEventListener("wrapped", function(e:Event):void {
  trace("aggregate:", e.target == wrapper, e.currentTarget == wrapper, e.target == wrapper.inner);
});
wrapper.dispatchEvent(new Event("wrapped"));

// Subclasses of Event dispatch like Event, and their clone is their own.
class Custom extends Event {
  public var payload:String;
  public function Custom(type:String, payload:String) {
    super(type, true);
    this.payload = payload;
  }
  override public function clone():Event { return new Custom(type, payload); }
}
dispatcher.addEventListener("custom", function(e:Event):void { trace("custom:", Custom(e).payload, e.bubbles, e); });
var custom:Custom = new Custom("custom", "data");
dispatcher.dispatchEvent(custom);
dispatcher.dispatchEvent(custom);

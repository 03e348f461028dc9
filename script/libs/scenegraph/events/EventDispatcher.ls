// Listeners per event type, called in the order they were added, each at most once per type. A
// dispatch iterates the listener vector as it was when it began: an addition appends to that same
// vector past the count read at the start (so it runs from the next dispatch on), and a removal
// stores a new vector (so a later listener removed during the dispatch still runs in it). A bubbling
// event dispatched by a display object travels up its parent chain, fixed before any listener runs.
package skylark.events {
  import lumio.utils.Dictionary;

  import skylark.display.DisplayObject;

  public class EventDispatcher {
    // Spare chain vectors for bubbling: nested dispatches each take their own.
    private static var sBubbleChains:Array = [];

    // Event type to the Vector.<Function> of its listeners; null until the first listener.
    private var _eventListeners:Dictionary;

    public function EventDispatcher() {
    }

    public function addEventListener(type:String, listener:Function):void {
      if (_eventListeners == null) _eventListeners = new Dictionary();
      var listeners:Vector.<Function> = _eventListeners[type] as Vector.<Function>;
      if (listeners == null) {
        listeners = new Vector.<Function>();
        listeners[0] = listener;
        _eventListeners[type] = listeners;
      } else if (listeners.indexOf(listener) == -1) {
        listeners[listeners.length] = listener;
      }
    }

    public function removeEventListener(type:String, listener:Function):void {
      if (_eventListeners == null) return;
      var listeners:Vector.<Function> = _eventListeners[type] as Vector.<Function>;
      var count:int = listeners ? listeners.length : 0;
      if (count == 0) return;
      var index:int = listeners.indexOf(listener);
      if (index == -1) return;
      // A new vector, so that a dispatch iterating over the old one is not disturbed.
      var remaining:Vector.<Function> = new Vector.<Function>();
      for (var i:int = 0; i < count; ++i) {
        if (i != index) remaining[remaining.length] = listeners[i];
      }
      _eventListeners[type] = remaining;
    }

    // Without a type (null or empty) every listener of the object goes.
    public function removeEventListeners(type:String = null):void {
      if (type && _eventListeners) {
        delete _eventListeners[type];
      } else {
        _eventListeners = null;
      }
    }

    public function dispatchEvent(event:Event):void {
      var bubbles:Boolean = event.bubbles;
      // A type whose listeners were all removed keeps its key and is still dispatched (to nobody).
      if (!bubbles && (_eventListeners == null || !(event.type in _eventListeners))) return;
      // The earlier target comes back afterwards, so an event may be dispatched again from inside
      // a listener without being cloned.
      var previousTarget:EventDispatcher = event.target;
      event.setTarget(this);
      if (bubbles && this is DisplayObject) {
        bubbleEvent(event);
      } else {
        invokeEvent(event);
      }
      if (previousTarget) event.setTarget(previousTarget);
    }

    // Calls this object's listeners; answers whether propagation must stop.
    internal function invokeEvent(event:Event):Boolean {
      var listeners:Vector.<Function> = _eventListeners ? _eventListeners[event.type] as Vector.<Function> : null;
      var count:int = listeners ? listeners.length : 0;
      if (count == 0) return false;
      event.setCurrentTarget(this);
      for (var i:int = 0; i < count; ++i) {
        // A listener gets as many of (event, data) as it declares parameters.
        var listener:Function = listeners[i];
        var arity:int = listener.length;
        if (arity == 0) {
          listener();
        } else if (arity == 1) {
          listener(event);
        } else {
          listener(event, event.data);
        }
        if (event.stopsImmediatePropagation) return true;
      }
      return event.stopsPropagation;
    }

    internal function bubbleEvent(event:Event):void {
      var chain:Vector.<DisplayObject>;
      var element:DisplayObject = this as DisplayObject;
      var length:int = 1;
      if (sBubbleChains.length > 0) {
        chain = sBubbleChains.pop();
      } else {
        chain = new Vector.<DisplayObject>();
      }
      chain[0] = element;
      // The whole chain first: listeners that re-parent objects do not change this dispatch.
      while ((element = element.parent) != null) chain[int(length++)] = element;
      for (var i:int = 0; i < length; ++i) {
        if (chain[i].invokeEvent(event)) break;
      }
      chain.length = 0;
      sBubbleChains[sBubbleChains.length] = chain;
    }

    // Dispatches a pooled event, and only when it bubbles or someone listens for the type.
    public function dispatchEventWith(type:String, bubbles:Boolean = false, data:Object = null):void {
      if (bubbles || hasEventListener(type)) {
        var event:Event = Event.fromPool(type, bubbles, data);
        dispatchEvent(event);
        Event.toPool(event);
      }
    }

    public function hasEventListener(type:String, listener:Function = null):Boolean {
      var listeners:Vector.<Function> = _eventListeners ? _eventListeners[type] as Vector.<Function> : null;
      if (listeners == null) return false;
      return listener != null ? listeners.indexOf(listener) != -1 : listeners.length != 0;
    }
  }
}

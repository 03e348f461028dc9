// What the touch processor dispatches once per cycle: every current touch, the Shift and Control
// states, and the time of the latest touch. One event travels along the chains of all the touches
// updated in the cycle and reaches each dispatcher at most once.
package skylark.events {
  import skylark.display.DisplayObject;

  public class TouchEvent extends Event {
    public static const TOUCH:String = "touch";

    // Scratch space of getTouch and interactsWith; empty between calls.
    private static var sTouches:Vector.<Touch> = new Vector.<Touch>();

    private var _shiftKey:Boolean;
    private var _ctrlKey:Boolean;
    private var _timestamp:Number;
    private var _visitedObjects:Vector.<EventDispatcher>;

    public function TouchEvent(type:String, touches:Vector.<Touch>, shiftKey:Boolean = false,
                               ctrlKey:Boolean = false, bubbles:Boolean = true) {
      super(type, bubbles, touches);
      _shiftKey = shiftKey;
      _ctrlKey = ctrlKey;
      _visitedObjects = new Vector.<EventDispatcher>();
      // The latest timestamp; NaN ones never win.
      _timestamp = -1.0;
      var count:int = touches ? touches.length : 0;
      for (var i:int = 0; i < count; ++i) {
        if (touches[i].timestamp > _timestamp) _timestamp = touches[i].timestamp;
      }
    }

    // The touches on `target` or inside it, in the given phase (any when null), after what `out`
    // already holds.
    public function getTouches(target:DisplayObject, phase:String = null, out:Vector.<Touch> = null):Vector.<Touch> {
      if (out == null) out = new Vector.<Touch>();
      var all:Vector.<Touch> = data as Vector.<Touch>;
      var count:int = all.length;
      for (var i:int = 0; i < count; ++i) {
        var touch:Touch = all[i];
        if (touch.isTouching(target) && (phase == null || phase == touch.phase)) out[out.length] = touch;
      }
      return out;
    }

    // The first such touch, or with a non-negative `id` the first with that id; null when none.
    public function getTouch(target:DisplayObject, phase:String = null, id:int = -1):Touch {
      getTouches(target, phase, sTouches);
      var found:Touch = null;
      var count:int = sTouches.length;
      for (var i:int = 0; i < count && found == null; ++i) {
        if (id < 0 || sTouches[i].id == id) found = sTouches[i];
      }
      sTouches.length = 0;
      return found;
    }

    // Whether a touch on `target` or inside it has not ended.
    public function interactsWith(target:DisplayObject):Boolean {
      getTouches(target, null, sTouches);
      var result:Boolean = false;
      for (var i:int = sTouches.length - 1; i >= 0 && !result; --i) {
        result = sTouches[i].phase != TouchPhase.ENDED;
      }
      sTouches.length = 0;
      return result;
    }

    // The chain's first element as the target; each element not yet visited by this event hears it
    // (only the first when the event does not bubble), until one stops the propagation.
    internal function dispatch(chain:Vector.<EventDispatcher>):void {
      var count:int = chain ? chain.length : 0;
      if (count == 0) return;
      if (!bubbles) count = 1;
      var previousTarget:EventDispatcher = target;
      setTarget(chain[0]);
      for (var i:int = 0; i < count; ++i) {
        var element:EventDispatcher = chain[i];
        if (_visitedObjects.indexOf(element) != -1) continue;
        var stop:Boolean = element.invokeEvent(this);
        _visitedObjects[_visitedObjects.length] = element;
        if (stop) break;
      }
      setTarget(previousTarget);
    }

    public function get touches():Vector.<Touch> { return (data as Vector.<Touch>).concat(); }
    public function get timestamp():Number { return _timestamp; }
    public function get shiftKey():Boolean { return _shiftKey; }
    public function get ctrlKey():Boolean { return _ctrlKey; }
  }
}

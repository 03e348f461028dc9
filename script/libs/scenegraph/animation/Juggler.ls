// The animation clock: every frame its owner calls advanceTime with the seconds that passed, and
// the juggler passes them on to each object it holds, in the order they were added. It makes pooled
// tweens and delayed calls on request, gives every object it holds an ID (shared by all jugglers),
// and lets go of objects by themselves, by ID, by tween target or by callback.
//
// Removal writes null into the object's slot instead of shortening the list, so objects may add,
// remove or purge from inside advanceTime; advanceTime closes the gaps up as it walks the list.
// An object holds a slot exactly while it has an entry in _objectIDs.
package skylark.animation {
  import lumio.utils.Dictionary;

  import skylark.core.skylark_internal;
  import skylark.events.Event;
  import skylark.events.EventDispatcher;

  use namespace skylark_internal;

  public class Juggler implements IAnimatable {
    private static var sCurrentObjectID:uint;

    private var _objects:Vector.<IAnimatable>;
    private var _objectIDs:Dictionary;
    private var _elapsedTime:Number;

    public function Juggler() {
      _objects = new Vector.<IAnimatable>();
      _objectIDs = new Dictionary(true);
      _elapsedTime = 0;
    }

    // An ID is drawn even when the object cannot be added.
    public function add(object:IAnimatable):uint {
      return addWithID(object, getNextID());
    }

    private function addWithID(object:IAnimatable, objectID:uint):uint {
      if (object == null || object in _objectIDs) return 0;
      var dispatcher:EventDispatcher = object as EventDispatcher;
      if (dispatcher) dispatcher.addEventListener(Event.REMOVE_FROM_JUGGLER, onRemove);
      _objects[_objects.length] = object;
      _objectIDs[object] = objectID;
      return objectID;
    }

    public function contains(object:IAnimatable):Boolean {
      return object in _objectIDs;
    }

    // The object's ID, or 0 when it was not here.
    public function remove(object:IAnimatable):uint {
      if (object == null || !(object in _objectIDs)) return 0;
      var dispatcher:EventDispatcher = object as EventDispatcher;
      if (dispatcher) dispatcher.removeEventListener(Event.REMOVE_FROM_JUGGLER, onRemove);
      _objects[_objects.indexOf(object)] = null;
      var objectID:uint = _objectIDs[object];
      delete _objectIDs[object];
      return objectID;
    }

    public function removeByID(objectID:uint):uint {
      for (var i:int = _objects.length - 1; i >= 0; --i) {
        var object:IAnimatable = _objects[i];
        if (object && _objectIDs[object] == objectID) {
          remove(object);
          return objectID;
        }
      }
      return 0;
    }

    public function removeTweens(target:Object):void {
      if (target == null) return;
      for (var i:int = _objects.length - 1; i >= 0; --i) {
        var tween:Tween = _objects[i] as Tween;
        if (tween && tween.target == target) releaseSlot(i);
      }
    }

    public function removeDelayedCalls(callback:Function):void {
      if (callback == null) return;
      for (var i:int = _objects.length - 1; i >= 0; --i) {
        var delayedCall:DelayedCall = _objects[i] as DelayedCall;
        if (delayedCall && delayedCall.callback == callback) releaseSlot(i);
      }
    }

    public function containsTweens(target:Object):Boolean {
      if (target == null) return false;
      for (var i:int = _objects.length - 1; i >= 0; --i) {
        var tween:Tween = _objects[i] as Tween;
        if (tween && tween.target == target) return true;
      }
      return false;
    }

    public function containsDelayedCalls(callback:Function):Boolean {
      if (callback == null) return false;
      for (var i:int = _objects.length - 1; i >= 0; --i) {
        var delayedCall:DelayedCall = _objects[i] as DelayedCall;
        if (delayedCall && delayedCall.callback == callback) return true;
      }
      return false;
    }

    // Everything goes; the list keeps its length until the next advanceTime, so a purge from
    // inside an object's advanceTime is safe. The elapsed time stays.
    public function purge():void {
      for (var i:int = _objects.length - 1; i >= 0; --i) {
        if (_objects[i]) releaseSlot(i);
      }
    }

    // Takes the object in slot `index` out without an event: it does not go back to a pool.
    private function releaseSlot(index:int):void {
      var object:IAnimatable = _objects[index];
      var dispatcher:EventDispatcher = object as EventDispatcher;
      if (dispatcher) dispatcher.removeEventListener(Event.REMOVE_FROM_JUGGLER, onRemove);
      _objects[index] = null;
      delete _objectIDs[object];
    }

    public function delayCall(call:Function, delay:Number, ...rest):uint {
      return addPooledCall(call, delay, 1, rest);
    }

    // A repeat count of 0 repeats forever.
    public function repeatCall(call:Function, interval:Number, repeatCount:int = 0, ...rest):uint {
      return addPooledCall(call, interval, repeatCount, rest);
    }

    // The pool's listener goes on before the juggler's own, so a finished call is pooled first.
    private function addPooledCall(call:Function, delay:Number, repeatCount:int, args:Array):uint {
      if (call == null) throw new ArgumentError("call must not be null");
      var delayedCall:DelayedCall = DelayedCall.fromPool(call, delay, args);
      delayedCall.repeatCount = repeatCount;
      delayedCall.addEventListener(Event.REMOVE_FROM_JUGGLER, onPooledDelayedCallComplete);
      return add(delayedCall);
    }

    private function onPooledDelayedCallComplete(event:Event):void {
      DelayedCall.toPool(event.target as DelayedCall);
    }

    // Each key of `properties` names a property of the tween (delay, transition, onComplete...),
    // which is set, or one of the target, which is animated to the key's value.
    public function tween(target:Object, time:Number, properties:Object):uint {
      if (target == null) throw new ArgumentError("target must not be null");
      var tween:Tween = Tween.fromPool(target, time, Transitions.LINEAR);
      for (var name:String in properties) {
        var value:Object = properties[name];
        if (tween.hasOwnProperty(name)) {
          tween[name] = value;
        } else if (target.hasOwnProperty(Tween.getPropertyName(name))) {
          tween.animate(name, value is Number ? Number(value) : 0);
        } else {
          throw new ArgumentError("Invalid property: " + name);
        }
      }
      tween.addEventListener(Event.REMOVE_FROM_JUGGLER, onPooledTweenComplete);
      return add(tween);
    }

    private function onPooledTweenComplete(event:Event):void {
      Tween.toPool(event.target as Tween);
    }

    // Objects added during the walk lie past `count` and first move in the next call. Each object
    // still here moves down into the first free slot before it is advanced; the slots past `count`
    // follow them down at the end.
    public function advanceTime(time:Number):void {
      var count:int = _objects.length;
      _elapsedTime += time;
      if (count == 0) return;
      var writeIndex:int = 0;
      var i:int;
      for (i = 0; i < count; ++i) {
        var object:IAnimatable = _objects[i];
        if (object == null) continue;
        if (writeIndex != i) {
          _objects[writeIndex] = object;
          _objects[i] = null;
        }
        object.advanceTime(time);
        ++writeIndex;
      }
      if (writeIndex != i) {
        var length:int = _objects.length;
        while (i < length) _objects[int(writeIndex++)] = _objects[int(i++)];
        _objects.length = writeIndex;
      }
    }

    // A finished object leaves; a completed tween with a next one hands its ID on to it, so a
    // chain runs under one ID.
    private function onRemove(event:Event):void {
      var objectID:uint = remove(event.target as IAnimatable);
      if (objectID == 0) return;
      var tween:Tween = event.target as Tween;
      if (tween && tween.isComplete) addWithID(tween.nextTween, objectID);
    }

    public function get elapsedTime():Number { return _elapsedTime; }
    protected function get objects():Vector.<IAnimatable> { return _objects; }

    private static function getNextID():uint { return ++sCurrentObjectID; }
  }
}

// A function called once after a delay, or again and again at a fixed interval, on a juggler's
// time. When the last interval ends the call dispatches "removeFromJuggler" on itself and only then
// runs the function, so its juggler has let go of it and the function may reuse it at once.
package skylark.animation {
  import skylark.core.skylark_internal;
  import skylark.events.Event;
  import skylark.events.EventDispatcher;

  public class DelayedCall extends EventDispatcher implements IAnimatable {
    // Spare calls, reused last in, first out. Made at the first use: a class's own initialiser
    // cannot make a vector of the class yet.
    private static var sPool:Vector.<DelayedCall>;

    private var _currentTime:Number;
    private var _totalTime:Number;
    private var _callback:Function;
    private var _args:Array;
    private var _repeatCount:int;

    public function DelayedCall(callback:Function, delay:Number, args:Array = null) {
      super();
      reset(callback, delay, args);
    }

    // The call as new; an interval is never shorter than 0.0001 s.
    public function reset(callback:Function, delay:Number, args:Array = null):DelayedCall {
      _currentTime = 0;
      _totalTime = Math.max(delay, 0.0001);
      _callback = callback;
      _args = args;
      _repeatCount = 1;
      return this;
    }

    // One long step runs every interval it covers; the time left over after an interval goes
    // into the next one, and what remains after the last interval is dropped.
    public function advanceTime(time:Number):void {
      while (true) {
        var oldTime:Number = _currentTime;
        _currentTime = Math.min(_totalTime, _currentTime + time);
        if (oldTime >= _totalTime || _currentTime < _totalTime) return;
        if (_repeatCount == 0 || _repeatCount > 1) {
          _callback.apply(null, _args);
          if (_repeatCount > 0) _repeatCount -= 1;
          _currentTime = 0;
          time = oldTime + time - _totalTime;
        } else {
          // The event goes first: its listeners may reset this call and add it somewhere again.
          var call:Function = _callback;
          var args:Array = _args;
          dispatchEventWith(Event.REMOVE_FROM_JUGGLER);
          call.apply(null, args);
          return;
        }
      }
    }

    // Ends the current interval at once.
    public function complete():void {
      var restTime:Number = _totalTime - _currentTime;
      if (restTime > 0) advanceTime(restTime);
    }

    public function get isComplete():Boolean { return _repeatCount == 1 && _currentTime >= _totalTime; }
    public function get totalTime():Number { return _totalTime; }
    public function get currentTime():Number { return _currentTime; }
    // 1 calls once, 0 forever, n > 1 n times.
    public function get repeatCount():int { return _repeatCount; }
    public function set repeatCount(value:int):void { _repeatCount = value; }
    public function get callback():Function { return _callback; }
    public function get arguments():Array { return _args; }

    skylark_internal static function fromPool(call:Function, delay:Number, args:Array = null):DelayedCall {
      if (sPool && sPool.length) return sPool.pop().reset(call, delay, args);
      return new DelayedCall(call, delay, args);
    }

    skylark_internal static function toPool(delayedCall:DelayedCall):void {
      delayedCall._callback = null;
      delayedCall._args = null;
      delayedCall.removeEventListeners();
      if (sPool == null) sPool = new Vector.<DelayedCall>();
      sPool[sPool.length] = delayedCall;
    }
  }
}

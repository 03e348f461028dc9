// The script timer: it counts ticks at a delay in milliseconds, dispatching "timer" on each tick and
// "timerComplete" after the last one. The counting is written here; the native half runs one interval
// timer of the player per running Timer and calls tick when it fires.
package lumio.utils {
  import lumio.events.EventDispatcher;
  import lumio.events.TimerEvent;

  [native(cls="TimerClass", instance="TimerObject", methods="auto", create="instance")]
  public class Timer extends EventDispatcher {
    // Ticks after which the timer completes; 0 runs it for ever.
    private var m_repeatCount:int;
    private var m_iteration:int;
    private var m_delay:Number;

    public function Timer(delay:Number, repeatCount:int = 0) {
      super();
      checkDelay(delay);
      m_repeatCount = repeatCount;
      m_delay = delay;
      m_iteration = 0;
    }

    // A delay below 0, NaN or infinite raises RangeError 2066.
    private static function checkDelay(delay:Number):void {
      if (delay < 0 || !isFinite(delay)) Error.throwError(RangeError, 2066);
    }

    public function get delay():Number { return m_delay; }

    // A running timer starts again with the new delay; its count stays.
    public function set delay(value:Number):void {
      checkDelay(value);
      m_delay = value;
      if (running) {
        stop();
        start();
      }
    }

    public function get repeatCount():int { return m_repeatCount; }

    // A running timer that has already reached the new count stops at once, without "timerComplete".
    public function set repeatCount(value:int):void {
      m_repeatCount = value;
      if (running && m_repeatCount != 0 && m_iteration >= m_repeatCount) stop();
    }

    public function get currentCount():int { return m_iteration; }

    public native function get running():Boolean;

    public function start():void {
      if (!running) _start(m_delay, tick);
    }

    // Stops the ticks; the count stays.
    public native function stop():void;

    public function reset():void {
      if (running) stop();
      m_iteration = 0;
    }

    // One tick: count it, tell the "timer" listeners, and after the last tick stop and complete.
    internal function tick():void {
      m_iteration++;
      _timerDispatch();
      if (m_repeatCount != 0 && m_iteration >= m_repeatCount) {
        stop();
        dispatchEvent(new TimerEvent(TimerEvent.TIMER_COMPLETE, false, false));
      }
    }

    private native function _start(delay:Number, closure:Function):void;
    private native function _timerDispatch():void;
  }
}

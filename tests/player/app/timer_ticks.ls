// Timers tick on the player's virtual clock (24 frames a second here, so about 42 ms a frame): each
// line names the frame in which it happened. A timer counts its ticks, dispatches "timer" on each and
// "timerComplete" once after the last; delays out of range are refused with 2066.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.TimerEvent;
  import lumio.utils.Timer;

  public class timer_ticks extends MovieClip {
    private var frame:int = 0;
    private var three:Timer = new Timer(100, 3);
    private var silent:Timer = new Timer(50, 2);
    private var zero:Timer = new Timer(0, 4);
    private var far:Timer = new Timer(2147483647 + 1000, 1);

    public function timer_ticks() {
      addEventListener(Event.ENTER_FRAME, function(e:Event):void { frame++; });
      trace("before start: running", three.running, "count", three.currentCount, "delay", three.delay,
            "repeatCount", three.repeatCount);
      three.addEventListener(TimerEvent.TIMER, function(e:TimerEvent):void {
        trace("frame", frame, "100 ms timer: tick", three.currentCount, e.type, e.bubbles, e.cancelable,
              e.target == three, "running", three.running);
      });
      three.addEventListener(TimerEvent.TIMER_COMPLETE, function(e:TimerEvent):void {
        trace("frame", frame, "100 ms timer:", e.type, "count", three.currentCount, "running", three.running);
      });
      three.start();
      three.start();  // a second start changes nothing
      trace("after start: running", three.running);

      // Without a "timer" listener the timer still counts and completes.
      silent.addEventListener(TimerEvent.TIMER_COMPLETE, function(e:TimerEvent):void {
        trace("frame", frame, "unheard 50 ms timer completes at count", silent.currentCount);
      });
      silent.start();

      // A delay of 0 is accepted; such a timer ticks at most once per frame.
      zero.addEventListener(TimerEvent.TIMER, function(e:TimerEvent):void {
        trace("frame", frame, "0 ms timer: tick", zero.currentCount);
      });
      zero.start();

      // A delay past the 32-bit range must not wrap round to an early tick.
      far.addEventListener(TimerEvent.TIMER, function(e:TimerEvent):void { trace("the far timer ticked early"); });
      far.start();

      for each (var delay:Number in [-1, -0.001, NaN, Infinity, -Infinity]) {
        try {
          new Timer(delay);
          trace("new Timer(" + delay + ") accepted");
        } catch (error:RangeError) {
          trace("new Timer(" + delay + "):", error.errorID, error.message);
        }
      }
      try {
        three.delay = NaN;
      } catch (error:RangeError) {
        trace("delay = NaN:", error.errorID, "delay stays", three.delay);
      }
    }
  }
}

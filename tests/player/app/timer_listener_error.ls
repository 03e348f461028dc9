// A "timer" listener that throws: the error is reported as uncaught (which ends the run with status 1)
// and the timer keeps ticking to its last tick and "timerComplete".
package {
  import lumio.display.MovieClip;
  import lumio.events.TimerEvent;
  import lumio.utils.Timer;

  public class timer_listener_error extends MovieClip {
    private var timer:Timer = new Timer(50, 3);

    public function timer_listener_error() {
      timer.addEventListener(TimerEvent.TIMER, onTick);
      timer.addEventListener(TimerEvent.TIMER_COMPLETE, function(e:TimerEvent):void {
        trace("complete at count", timer.currentCount);
      });
      timer.start();
    }

    private function onTick(e:TimerEvent):void {
      trace("tick", timer.currentCount);
      if (timer.currentCount == 1) throw new Error("listener fails at tick 1");
    }
  }
}

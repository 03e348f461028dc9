// Changing a running timer: lowering repeatCount below the count stops it without "timerComplete";
// a new delay restarts it with its count kept; stop keeps the count and reset zeroes it without any
// event. Each line names the frame (about 42 ms each) in which it happened.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.TimerEvent;
  import lumio.utils.Timer;

  public class timer_changes extends MovieClip {
    private var frame:int = 0;
    private var endless:Timer = new Timer(0);
    private var slowed:Timer = new Timer(40);

    public function timer_changes() {
      addEventListener(Event.ENTER_FRAME, onFrame);
      endless.addEventListener(TimerEvent.TIMER, function(e:TimerEvent):void {
        trace("frame", frame, "endless tick", endless.currentCount);
      });
      endless.addEventListener(TimerEvent.TIMER_COMPLETE, function(e:TimerEvent):void {
        trace("endless timer completed: wrong");
      });
      endless.start();

      slowed.addEventListener(TimerEvent.TIMER, function(e:TimerEvent):void {
        trace("frame", frame, "slowed tick", slowed.currentCount, "delay", slowed.delay);
        if (slowed.currentCount == 2) {
          slowed.delay = 200;
          trace("delay = 200: running", slowed.running, "count", slowed.currentCount);
        }
      });
      slowed.start();
    }

    private function onFrame(e:Event):void {
      frame++;
      if (endless.running && endless.currentCount >= 5) {
        endless.repeatCount = 2;
        trace("frame", frame, "repeatCount = 2 at count", endless.currentCount + ": running", endless.running);
      }
      if (frame == 12) {
        slowed.stop();
        trace("frame", frame, "stop: running", slowed.running, "count", slowed.currentCount);
        slowed.reset();
        trace("reset: running", slowed.running, "count", slowed.currentCount);
        slowed.repeatCount = 1;
        slowed.delay = 0;
        slowed.start();
      }
    }
  }
}

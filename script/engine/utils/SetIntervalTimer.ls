// The package functions setTimeout, setInterval, clearTimeout and clearInterval, built on Timer: each call
// makes one SetIntervalTimer, known by its id (its index in intervals plus 1). Cleared and finished entries
// leave holes, so an id is never given twice in a run.
package lumio.utils {
  import lumio.events.TimerEvent;

  internal final class SetIntervalTimer extends Timer {
    // Every timer the package functions made, at index id - 1.
    internal static var intervals:Array = [];

    internal var id:uint;
    private var closure:Function;
    private var rest:Array;

    public function SetIntervalTimer(closure:Function, delay:Number, repeats:Boolean, rest:Array) {
      super(delay, repeats ? 0 : 1);
      this.closure = closure;
      this.rest = rest;
      addEventListener(TimerEvent.TIMER, onTimer);
      start();
      id = intervals.length + 1;
      intervals.push(this);
    }

    // Runs the closure; a timeout that has run gives up its entry.
    private function onTimer(event:TimerEvent):void {
      closure.apply(null, rest);
      if (repeatCount == 1 && intervals[id - 1] == this) delete intervals[id - 1];
    }

    // Stops the timer of id and gives up its entry; an id that names no timer is ignored.
    internal static function clearInterval(id:uint):void {
      var timer:SetIntervalTimer = intervals[id - 1] as SetIntervalTimer;
      if (timer == null) return;
      timer.stop();
      delete intervals[id - 1];
    }
  }

  // Runs closure once, delay milliseconds from now, with the rest arguments; answers its id.
  public function setTimeout(closure:Function, delay:Number, ...rest):uint {
    return new SetIntervalTimer(closure, delay, false, rest).id;
  }

  // Runs closure every delay milliseconds with the rest arguments until it is cleared; answers its id.
  public function setInterval(closure:Function, delay:Number, ...rest):uint {
    return new SetIntervalTimer(closure, delay, true, rest).id;
  }

  public function clearTimeout(id:uint):void {
    SetIntervalTimer.clearInterval(id);
  }

  public function clearInterval(id:uint):void {
    SetIntervalTimer.clearInterval(id);
  }
}

// A timer's tick or its last tick.
package lumio.events {
  public class TimerEvent extends Event {
    public static const TIMER:String = "timer";
    public static const TIMER_COMPLETE:String = "timerComplete";

    public function TimerEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false) {
      super(type, bubbles, cancelable);
    }

    // Asks the player to render once the dispatch of this event returns.
    public native function updateAfterEvent():void;

    override public function clone():Event {
      return new TimerEvent(type, bubbles, cancelable);
    }

    override public function toString():String {
      return formatToString("TimerEvent", "type", "bubbles", "cancelable", "eventPhase");
    }
  }
}

// The player throttling, pausing or resuming its frame rate (state is one of the ThrottleType
// strings, not checked).
package lumio.events {
  public class ThrottleEvent extends Event {
    public static const THROTTLE:String = "throttle";

    private var m_targetFrameRate:Number;
    private var m_state:String;

    public function ThrottleEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                  state:String = null, targetFrameRate:Number = 0) {
      super(type, bubbles, cancelable);
      m_state = state;
      m_targetFrameRate = targetFrameRate;
    }

    public function get targetFrameRate():Number { return m_targetFrameRate; }
    public function get state():String { return m_state; }

    override public function clone():Event {
      return new ThrottleEvent(type, bubbles, cancelable, m_state, m_targetFrameRate);
    }

    override public function toString():String {
      return formatToString("ThrottleEvent", "type", "bubbles", "cancelable", "eventPhase", "state",
                            "targetFrameRate");
    }
  }

  public final class ThrottleType {
    public static const THROTTLE:String = "throttle";
    public static const PAUSE:String = "pause";
    public static const RESUME:String = "resume";
  }
}

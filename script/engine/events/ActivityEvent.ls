// Activation of a capture device (ActivityEvent) and the stage entering or leaving full screen
// (FullScreenEvent, which is never activating when made).
package lumio.events {
  public class ActivityEvent extends Event {
    public static const ACTIVITY:String = "activity";

    private var m_activating:Boolean;

    public function ActivityEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                  activating:Boolean = false) {
      super(type, bubbles, cancelable);
      m_activating = activating;
    }

    public function get activating():Boolean { return m_activating; }
    public function set activating(value:Boolean):void { m_activating = value; }

    override public function clone():Event {
      return new ActivityEvent(type, bubbles, cancelable, activating);
    }

    override public function toString():String {
      return formatToString("ActivityEvent", "type", "bubbles", "cancelable", "eventPhase", "activating");
    }
  }

  public class FullScreenEvent extends ActivityEvent {
    public static const FULL_SCREEN:String = "fullScreen";
    public static const FULL_SCREEN_INTERACTIVE_ACCEPTED:String = "fullScreenInteractiveAccepted";

    private var m_fullScreen:Boolean;
    private var m_interactive:Boolean;

    public function FullScreenEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                    fullScreen:Boolean = false, interactive:Boolean = false) {
      super(type, bubbles, cancelable, false);
      m_fullScreen = fullScreen;
      m_interactive = interactive;
    }

    public function get fullScreen():Boolean { return m_fullScreen; }
    public function get interactive():Boolean { return m_interactive; }

    override public function clone():Event {
      return new FullScreenEvent(type, bubbles, cancelable, fullScreen, interactive);
    }

    override public function toString():String {
      return formatToString("FullScreenEvent", "type", "bubbles", "cancelable", "eventPhase", "fullScreen",
                            "interactive");
    }
  }
}

// Changes of the stage's orientation and of a native window's bounds and display state.
package lumio.events {
  import lumio.geom.Rectangle;

  public class StageOrientationEvent extends Event {
    public static const ORIENTATION_CHANGING:String = "orientationChanging";
    public static const ORIENTATION_CHANGE:String = "orientationChange";

    private var m_beforeOrientation:String;
    private var m_afterOrientation:String;

    public function StageOrientationEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                          beforeOrientation:String = null, afterOrientation:String = null) {
      super(type, bubbles, cancelable);
      m_beforeOrientation = beforeOrientation;
      m_afterOrientation = afterOrientation;
    }

    public function get beforeOrientation():String { return m_beforeOrientation; }
    public function get afterOrientation():String { return m_afterOrientation; }

    override public function clone():Event {
      return new StageOrientationEvent(type, bubbles, cancelable, beforeOrientation, afterOrientation);
    }

    override public function toString():String {
      return formatToString("StageOrientationEvent", "type", "bubbles", "cancelable", "beforeOrientation",
                            "afterOrientation");
    }
  }

  public class NativeWindowBoundsEvent extends Event {
    public static const MOVING:String = "moving";
    public static const MOVE:String = "move";
    public static const RESIZING:String = "resizing";
    public static const RESIZE:String = "resize";

    // Shared with clones, not copied.
    private var m_beforeBounds:Rectangle;
    private var m_afterBounds:Rectangle;

    public function NativeWindowBoundsEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                            beforeBounds:Rectangle = null, afterBounds:Rectangle = null) {
      super(type, bubbles, cancelable);
      m_beforeBounds = beforeBounds;
      m_afterBounds = afterBounds;
    }

    public function get beforeBounds():Rectangle { return m_beforeBounds; }
    public function get afterBounds():Rectangle { return m_afterBounds; }

    override public function clone():Event {
      return new NativeWindowBoundsEvent(type, bubbles, cancelable, beforeBounds, afterBounds);
    }

    override public function toString():String {
      return formatToString("NativeWindowBoundsEvent", "type", "bubbles", "cancelable", "beforeBounds", "afterBounds");
    }
  }

  public class NativeWindowDisplayStateEvent extends Event {
    public static const DISPLAY_STATE_CHANGING:String = "displayStateChanging";
    public static const DISPLAY_STATE_CHANGE:String = "displayStateChange";

    private var m_beforeDisplayState:String;
    private var m_afterDisplayState:String;

    public function NativeWindowDisplayStateEvent(type:String, bubbles:Boolean = true, cancelable:Boolean = false,
                                                  beforeDisplayState:String = "", afterDisplayState:String = "") {
      super(type, bubbles, cancelable);
      m_beforeDisplayState = beforeDisplayState;
      m_afterDisplayState = afterDisplayState;
    }

    public function get beforeDisplayState():String { return m_beforeDisplayState; }
    public function get afterDisplayState():String { return m_afterDisplayState; }

    override public function clone():Event {
      return new NativeWindowDisplayStateEvent(type, bubbles, cancelable, beforeDisplayState, afterDisplayState);
    }

    override public function toString():String {
      return formatToString("NativeWindowDisplayStateEvent", "type", "bubbles", "cancelable", "beforeDisplayState",
                            "afterDisplayState");
    }
  }
}

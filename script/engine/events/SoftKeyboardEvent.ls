// The on-screen keyboard opening or closing, and what triggered it (a SoftKeyboardTrigger string).
// The related object is typed Object until the display classes exist.
package lumio.events {
  public class SoftKeyboardEvent extends Event {
    public static const SOFT_KEYBOARD_ACTIVATE:String = "softKeyboardActivate";
    public static const SOFT_KEYBOARD_DEACTIVATE:String = "softKeyboardDeactivate";
    public static const SOFT_KEYBOARD_ACTIVATING:String = "softKeyboardActivating";

    private var m_relatedObject:Object;
    private var m_triggerType:String;

    // Every parameter is required.
    public function SoftKeyboardEvent(type:String, bubbles:Boolean, cancelable:Boolean, relatedObject:Object,
                                      triggerType:String) {
      super(type, bubbles, cancelable);
      this.relatedObject = relatedObject;
      m_triggerType = triggerType;
    }

    public function get triggerType():String { return m_triggerType; }
    public function get relatedObject():Object { return m_relatedObject; }
    public function set relatedObject(value:Object):void { m_relatedObject = value; }

    override public function clone():Event {
      return new SoftKeyboardEvent(type, bubbles, cancelable, relatedObject, triggerType);
    }

    override public function toString():String {
      return formatToString("SoftKeyboardEvent", "type", "bubbles", "cancelable", "relatedObject", "triggerType");
    }
  }

  public class SoftKeyboardTrigger {
    public static const CONTENT_TRIGGERED:String = "contentTriggered";
    public static const USER_TRIGGERED:String = "userTriggered";
  }
}

// Focus moving to or from an interactive object, by mouse or by key. The related object is typed
// Object until the display classes exist.
package lumio.events {
  public class FocusEvent extends Event {
    public static const FOCUS_IN:String = "focusIn";
    public static const FOCUS_OUT:String = "focusOut";
    public static const KEY_FOCUS_CHANGE:String = "keyFocusChange";
    public static const MOUSE_FOCUS_CHANGE:String = "mouseFocusChange";

    private var m_relatedObject:Object;
    private var m_shiftKey:Boolean;
    private var m_keyCode:uint;
    // Set by the player after construction; not carried by clone.
    private var m_isRelatedObjectInaccessible:Boolean;
    private var m_direction:String;

    public function FocusEvent(type:String, bubbles:Boolean = true, cancelable:Boolean = false,
                               relatedObject:Object = null, shiftKey:Boolean = false, keyCode:uint = 0,
                               direction:String = "none") {
      super(type, bubbles, cancelable);
      m_relatedObject = relatedObject;
      m_shiftKey = shiftKey;
      m_keyCode = keyCode;
      m_direction = direction;
    }

    public function get relatedObject():Object { return m_relatedObject; }
    public function set relatedObject(value:Object):void { m_relatedObject = value; }
    public function get shiftKey():Boolean { return m_shiftKey; }
    public function set shiftKey(value:Boolean):void { m_shiftKey = value; }
    public function get keyCode():uint { return m_keyCode; }
    public function set keyCode(value:uint):void { m_keyCode = value; }
    public function get isRelatedObjectInaccessible():Boolean { return m_isRelatedObjectInaccessible; }
    public function set isRelatedObjectInaccessible(value:Boolean):void { m_isRelatedObjectInaccessible = value; }
    public function get direction():String { return m_direction; }
    public function set direction(value:String):void { m_direction = value; }

    override public function clone():Event {
      return new FocusEvent(type, bubbles, cancelable, relatedObject, shiftKey, keyCode, direction);
    }

    override public function toString():String {
      return formatToString("FocusEvent", "type", "bubbles", "cancelable", "eventPhase", "relatedObject", "shiftKey",
                            "keyCode", "direction");
    }
  }
}

// A key pressed or released. The character code and four of the modifier flags live in the native
// half; the key code, its location and the control flag are script fields.
package lumio.events {
  [native(cls="KeyboardEventClass", instance="KeyboardEventObject", methods="auto")]
  public class KeyboardEvent extends Event {
    public static const KEY_DOWN:String = "keyDown";
    public static const KEY_UP:String = "keyUp";

    private var m_keyLocation:uint;
    private var m_keyCode:uint;
    private var m_controlKey:Boolean;

    public function KeyboardEvent(type:String, bubbles:Boolean = true, cancelable:Boolean = false, charCode:uint = 0,
                                  keyCode:uint = 0, keyLocation:uint = 0, ctrlKey:Boolean = false,
                                  altKey:Boolean = false, shiftKey:Boolean = false, controlKey:Boolean = false,
                                  commandKey:Boolean = false) {
      super(type, bubbles, cancelable);
      this.charCode = charCode;
      this.keyCode = keyCode;
      this.keyLocation = keyLocation;
      this.ctrlKey = ctrlKey;
      this.altKey = altKey;
      this.shiftKey = shiftKey;
      this.controlKey = controlKey;
      this.commandKey = commandKey;
    }

    public native function get charCode():uint;
    public native function set charCode(value:uint):void;
    public native function get ctrlKey():Boolean;
    public native function set ctrlKey(value:Boolean):void;
    public native function get altKey():Boolean;
    public native function set altKey(value:Boolean):void;
    public native function get shiftKey():Boolean;
    public native function set shiftKey(value:Boolean):void;
    public native function get commandKey():Boolean;
    public native function set commandKey(value:Boolean):void;

    public function get keyCode():uint { return m_keyCode; }
    public function set keyCode(value:uint):void { m_keyCode = value; }
    public function get keyLocation():uint { return m_keyLocation; }
    public function set keyLocation(value:uint):void { m_keyLocation = value; }
    public function get controlKey():Boolean { return m_controlKey; }
    public function set controlKey(value:Boolean):void { m_controlKey = value; }

    // Asks the player to render once the dispatch of this event returns.
    public native function updateAfterEvent():void;

    override public function clone():Event {
      return new KeyboardEvent(type, bubbles, cancelable, charCode, keyCode, keyLocation, ctrlKey, altKey, shiftKey,
                               controlKey, commandKey);
    }

    override public function toString():String {
      return formatToString("KeyboardEvent", "type", "bubbles", "cancelable", "eventPhase", "charCode", "keyCode",
                            "keyLocation", "ctrlKey", "altKey", "shiftKey", "controlKey", "commandKey");
    }
  }
}

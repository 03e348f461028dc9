// Pointer input: over display objects (MouseEvent), in screen coordinates (ScreenMouseEvent) and
// drag-and-drop with the system (NativeDragEvent). The local and movement coordinates live in the
// native half that all three share; the stage coordinates are computed from the local ones on each
// read. Related objects, clipboards and drag options are typed Object until their classes exist.
package lumio.events {
  [native(cls="MouseEventClass", instance="MouseEventObject", methods="auto")]
  public class MouseEvent extends Event {
    public static const CLICK:String = "click";
    public static const DOUBLE_CLICK:String = "doubleClick";
    public static const MOUSE_DOWN:String = "mouseDown";
    public static const MOUSE_MOVE:String = "mouseMove";
    public static const MOUSE_OUT:String = "mouseOut";
    public static const MOUSE_OVER:String = "mouseOver";
    public static const MOUSE_UP:String = "mouseUp";
    public static const RELEASE_OUTSIDE:String = "releaseOutside";
    public static const MOUSE_WHEEL:String = "mouseWheel";
    public static const ROLL_OUT:String = "rollOut";
    public static const ROLL_OVER:String = "rollOver";
    public static const MIDDLE_CLICK:String = "middleClick";
    public static const MIDDLE_MOUSE_DOWN:String = "middleMouseDown";
    public static const MIDDLE_MOUSE_UP:String = "middleMouseUp";
    public static const RIGHT_CLICK:String = "rightClick";
    public static const RIGHT_MOUSE_DOWN:String = "rightMouseDown";
    public static const RIGHT_MOUSE_UP:String = "rightMouseUp";
    public static const CONTEXT_MENU:String = "contextMenu";

    private var m_relatedObject:Object;
    private var m_ctrlKey:Boolean;
    private var m_altKey:Boolean;
    private var m_shiftKey:Boolean;
    private var m_buttonDown:Boolean;
    private var m_delta:int;
    // Set by the player after construction; not carried by clone.
    private var m_isRelatedObjectInaccessible:Boolean;
    private var m_commandKey:Boolean;
    private var m_controlKey:Boolean;
    private var m_clickCount:int;

    public function MouseEvent(type:String, bubbles:Boolean = true, cancelable:Boolean = false, localX:Number = NaN,
                               localY:Number = NaN, relatedObject:Object = null, ctrlKey:Boolean = false,
                               altKey:Boolean = false, shiftKey:Boolean = false, buttonDown:Boolean = false,
                               delta:int = 0, commandKey:Boolean = false, controlKey:Boolean = false,
                               clickCount:int = 0) {
      super(type, bubbles, cancelable);
      this.localX = localX;
      this.localY = localY;
      m_relatedObject = relatedObject;
      m_ctrlKey = ctrlKey;
      m_altKey = altKey;
      m_shiftKey = shiftKey;
      m_buttonDown = buttonDown;
      m_delta = delta;
      m_commandKey = commandKey;
      m_controlKey = controlKey;
      m_clickCount = clickCount;
    }

    public native function get localX():Number;
    public native function set localX(value:Number):void;
    public native function get localY():Number;
    public native function set localY(value:Number):void;
    public native function get movementX():Number;
    public native function set movementX(value:Number):void;
    public native function get movementY():Number;
    public native function set movementY(value:Number):void;

    public function get relatedObject():Object { return m_relatedObject; }
    public function set relatedObject(value:Object):void { m_relatedObject = value; }
    public function get ctrlKey():Boolean { return m_ctrlKey; }
    public function set ctrlKey(value:Boolean):void { m_ctrlKey = value; }
    public function get altKey():Boolean { return m_altKey; }
    public function set altKey(value:Boolean):void { m_altKey = value; }
    public function get shiftKey():Boolean { return m_shiftKey; }
    public function set shiftKey(value:Boolean):void { m_shiftKey = value; }
    public function get buttonDown():Boolean { return m_buttonDown; }
    public function set buttonDown(value:Boolean):void { m_buttonDown = value; }
    public function get delta():int { return m_delta; }
    public function set delta(value:int):void { m_delta = value; }
    public function get isRelatedObjectInaccessible():Boolean { return m_isRelatedObjectInaccessible; }
    public function set isRelatedObjectInaccessible(value:Boolean):void { m_isRelatedObjectInaccessible = value; }
    public function get commandKey():Boolean { return m_commandKey; }
    public function set commandKey(value:Boolean):void { m_commandKey = value; }
    public function get controlKey():Boolean { return m_controlKey; }
    public function set controlKey(value:Boolean):void { m_controlKey = value; }
    public function get clickCount():int { return m_clickCount; }

    // NaN while either local coordinate is NaN; otherwise the local point on the stage.
    public function get stageX():Number {
      return isNaN(localX) || isNaN(localY) ? NaN : getStageX();
    }
    public function get stageY():Number {
      return isNaN(localX) || isNaN(localY) ? NaN : getStageY();
    }

    // Asks the player to render once the dispatch of this event returns.
    public native function updateAfterEvent():void;
    // The local point through the target's transform to the stage, in 1/20 pixel steps; 0 when the
    // target is not a display object.
    public native function getStageX():Number;
    public native function getStageY():Number;

    override public function clone():Event {
      return new MouseEvent(type, bubbles, cancelable, localX, localY, relatedObject, ctrlKey, altKey, shiftKey,
                            buttonDown, delta, commandKey, controlKey, clickCount);
    }

    override public function toString():String {
      return formatToString("MouseEvent", "type", "bubbles", "cancelable", "eventPhase", "localX", "localY", "stageX",
                            "stageY", "relatedObject", "ctrlKey", "altKey", "shiftKey", "buttonDown", "delta",
                            "commandKey", "controlKey", "clickCount");
    }
  }

  // Pointer input in screen coordinates: the local point is 0,0 and there is no related object.
  public class ScreenMouseEvent extends MouseEvent {
    public static const CLICK:String = MouseEvent.CLICK;
    public static const MOUSE_DOWN:String = MouseEvent.MOUSE_DOWN;
    public static const MOUSE_UP:String = MouseEvent.MOUSE_UP;
    public static const RIGHT_CLICK:String = MouseEvent.RIGHT_CLICK;
    public static const RIGHT_MOUSE_DOWN:String = MouseEvent.RIGHT_MOUSE_DOWN;
    public static const RIGHT_MOUSE_UP:String = MouseEvent.RIGHT_MOUSE_UP;

    private var m_screenX:Number;
    private var m_screenY:Number;

    public function ScreenMouseEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                     screenX:Number = NaN, screenY:Number = NaN, ctrlKey:Boolean = false,
                                     altKey:Boolean = false, shiftKey:Boolean = false, buttonDown:Boolean = false,
                                     commandKey:Boolean = false, controlKey:Boolean = false) {
      super(type, bubbles, cancelable, 0, 0, null, ctrlKey, altKey, shiftKey, buttonDown, 0, commandKey, controlKey, 0);
      m_screenX = screenX;
      m_screenY = screenY;
    }

    public function get screenX():Number { return m_screenX; }
    public function get screenY():Number { return m_screenY; }

    override public function clone():Event {
      return new ScreenMouseEvent(type, bubbles, cancelable, m_screenX, m_screenY, ctrlKey, altKey, shiftKey,
                                  buttonDown, commandKey, controlKey);
    }

    override public function toString():String {
      return formatToString("ScreenMouseEvent", "type", "bubbles", "cancelable", "screenX", "screenY", "ctrlKey",
                            "altKey", "shiftKey", "buttonDown", "commandKey", "controlKey");
    }
  }

  // A drag between the application and the system. The button counts as down except on the drop
  // and completion events; the modifier flags go through the MouseEvent setters, and ctrlKey stays
  // false.
  public class NativeDragEvent extends MouseEvent {
    public static const NATIVE_DRAG_ENTER:String = "nativeDragEnter";
    public static const NATIVE_DRAG_OVER:String = "nativeDragOver";
    public static const NATIVE_DRAG_DROP:String = "nativeDragDrop";
    public static const NATIVE_DRAG_EXIT:String = "nativeDragExit";
    public static const NATIVE_DRAG_START:String = "nativeDragStart";
    public static const NATIVE_DRAG_UPDATE:String = "nativeDragUpdate";
    public static const NATIVE_DRAG_COMPLETE:String = "nativeDragComplete";

    public var clipboard:Object;
    public var allowedActions:Object;
    public var dropAction:String;

    public function NativeDragEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = true,
                                    localX:Number = NaN, localY:Number = NaN, relatedObject:Object = null,
                                    clipboard:Object = null, allowedActions:Object = null, dropAction:String = null,
                                    controlKey:Boolean = false, altKey:Boolean = false, shiftKey:Boolean = false,
                                    commandKey:Boolean = false) {
      super(type, bubbles, cancelable, localX, localY, relatedObject, false, false, false, false, 0, false, false, 0);
      buttonDown = type != NATIVE_DRAG_DROP && type != NATIVE_DRAG_COMPLETE;
      this.clipboard = clipboard;
      this.allowedActions = allowedActions;
      this.dropAction = dropAction;
      this.controlKey = controlKey;
      this.altKey = altKey;
      this.shiftKey = shiftKey;
      this.commandKey = commandKey;
    }

    override public function clone():Event {
      return new NativeDragEvent(type, bubbles, cancelable, localX, localY, relatedObject, clipboard, allowedActions,
                                 dropAction, controlKey, altKey, shiftKey, commandKey);
    }

    override public function toString():String {
      return formatToString("NativeDragEvent", "type", "bubbles", "cancelable", "localX", "localY", "stageX", "stageY",
                            "relatedObject", "clipboard", "allowedActions", "dropAction", "controlKey", "altKey",
                            "shiftKey", "commandKey");
    }
  }
}

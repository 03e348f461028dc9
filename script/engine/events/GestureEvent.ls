// Multi-touch gestures: without parameters (GestureEvent), with a tap point
// (PressAndTapGestureEvent) and with scale, rotation, offset and velocity (TransformGestureEvent),
// and the constants naming a continuing gesture's stage. The local and tap coordinates live in
// the native half; the stage coordinates are computed from them on each read.
package lumio.events {
  [native(cls="GestureEventClass", instance="GestureEventObject", methods="auto")]
  public class GestureEvent extends Event {
    public static const GESTURE_TWO_FINGER_TAP:String = "gestureTwoFingerTap";

    private var m_phase:String;
    private var m_ctrlKey:Boolean;
    private var m_altKey:Boolean;
    private var m_shiftKey:Boolean;
    private var m_commandKey:Boolean;
    private var m_controlKey:Boolean;

    public function GestureEvent(type:String, bubbles:Boolean = true, cancelable:Boolean = false, phase:String = null,
                                 localX:Number = 0, localY:Number = 0, ctrlKey:Boolean = false,
                                 altKey:Boolean = false, shiftKey:Boolean = false, commandKey:Boolean = false,
                                 controlKey:Boolean = false) {
      super(type, bubbles, cancelable);
      m_phase = phase;
      this.localX = localX;
      this.localY = localY;
      m_ctrlKey = ctrlKey;
      m_altKey = altKey;
      m_shiftKey = shiftKey;
      m_commandKey = commandKey;
      m_controlKey = controlKey;
    }

    public native function get localX():Number;
    public native function set localX(value:Number):void;
    public native function get localY():Number;
    public native function set localY(value:Number):void;

    public function get phase():String { return m_phase; }
    public function set phase(value:String):void { m_phase = value; }
    public function get ctrlKey():Boolean { return m_ctrlKey; }
    public function set ctrlKey(value:Boolean):void { m_ctrlKey = value; }
    public function get altKey():Boolean { return m_altKey; }
    public function set altKey(value:Boolean):void { m_altKey = value; }
    public function get shiftKey():Boolean { return m_shiftKey; }
    public function set shiftKey(value:Boolean):void { m_shiftKey = value; }
    public function get commandKey():Boolean { return m_commandKey; }
    public function set commandKey(value:Boolean):void { m_commandKey = value; }
    public function get controlKey():Boolean { return m_controlKey; }
    public function set controlKey(value:Boolean):void { m_controlKey = value; }

    // NaN while either local coordinate is NaN; otherwise the local point on the stage.
    public function get stageX():Number {
      return isNaN(localX) || isNaN(localY) ? NaN : getStageX();
    }
    public function get stageY():Number {
      return isNaN(localX) || isNaN(localY) ? NaN : getStageY();
    }

    // Asks the player to render once the dispatch of this event returns.
    public native function updateAfterEvent():void;
    public native function getStageX():Number;
    public native function getStageY():Number;

    override public function clone():Event {
      return new GestureEvent(type, bubbles, cancelable, phase, localX, localY, ctrlKey, altKey, shiftKey, commandKey,
                              controlKey);
    }

    override public function toString():String {
      return formatToString("GestureEvent", "type", "bubbles", "cancelable", "phase", "localX", "localY", "stageX",
                            "stageY", "ctrlKey", "altKey", "shiftKey", "commandKey", "controlKey");
    }
  }

  [native(cls="PressAndTapGestureEventClass", instance="GestureEventObject", methods="auto")]
  public class PressAndTapGestureEvent extends GestureEvent {
    public static const GESTURE_PRESS_AND_TAP:String = "gesturePressAndTap";

    public function PressAndTapGestureEvent(type:String, bubbles:Boolean = true, cancelable:Boolean = false,
                                            phase:String = null, localX:Number = 0, localY:Number = 0,
                                            tapLocalX:Number = 0, tapLocalY:Number = 0, ctrlKey:Boolean = false,
                                            altKey:Boolean = false, shiftKey:Boolean = false,
                                            commandKey:Boolean = false, controlKey:Boolean = false) {
      super(type, bubbles, cancelable, phase, localX, localY, ctrlKey, altKey, shiftKey, commandKey, controlKey);
      this.tapLocalX = tapLocalX;
      this.tapLocalY = tapLocalY;
    }

    public native function get tapLocalX():Number;
    public native function set tapLocalX(value:Number):void;
    public native function get tapLocalY():Number;
    public native function set tapLocalY(value:Number):void;

    // NaN while either tap coordinate is NaN; otherwise the tap point on the stage.
    public function get tapStageX():Number {
      return isNaN(tapLocalX) || isNaN(tapLocalY) ? NaN : getTapStageX();
    }
    public function get tapStageY():Number {
      return isNaN(tapLocalX) || isNaN(tapLocalY) ? NaN : getTapStageY();
    }

    public native function getTapStageX():Number;
    public native function getTapStageY():Number;

    override public function clone():Event {
      return new PressAndTapGestureEvent(type, bubbles, cancelable, phase, localX, localY, tapLocalX, tapLocalY,
                                         ctrlKey, altKey, shiftKey, commandKey, controlKey);
    }

    override public function toString():String {
      return formatToString("PressAndTapGestureEvent", "type", "bubbles", "cancelable", "phase", "localX", "localY",
                            "tapLocalX", "tapLocalY", "ctrlKey", "altKey", "shiftKey", "commandKey", "controlKey");
    }
  }

  public class TransformGestureEvent extends GestureEvent {
    public static const GESTURE_ZOOM:String = "gestureZoom";
    public static const GESTURE_PAN:String = "gesturePan";
    public static const GESTURE_ROTATE:String = "gestureRotate";
    public static const GESTURE_DIRECTIONAL_TAP:String = "gestureDirectionalTap";
    public static const GESTURE_SWIPE:String = "gestureSwipe";

    private var m_scaleX:Number;
    private var m_scaleY:Number;
    private var m_rotation:Number;
    private var m_offsetX:Number;
    private var m_offsetY:Number;
    private var m_velocity:Number;

    // The velocity comes last, after the modifier flags.
    public function TransformGestureEvent(type:String, bubbles:Boolean = true, cancelable:Boolean = false,
                                          phase:String = null, localX:Number = 0, localY:Number = 0,
                                          scaleX:Number = 1, scaleY:Number = 1, rotation:Number = 0,
                                          offsetX:Number = 0, offsetY:Number = 0, ctrlKey:Boolean = false,
                                          altKey:Boolean = false, shiftKey:Boolean = false,
                                          commandKey:Boolean = false, controlKey:Boolean = false,
                                          velocity:Number = 0) {
      super(type, bubbles, cancelable, phase, localX, localY, ctrlKey, altKey, shiftKey, commandKey, controlKey);
      m_scaleX = scaleX;
      m_scaleY = scaleY;
      m_rotation = rotation;
      m_offsetX = offsetX;
      m_offsetY = offsetY;
      m_velocity = velocity;
    }

    public function get scaleX():Number { return m_scaleX; }
    public function set scaleX(value:Number):void { m_scaleX = value; }
    public function get scaleY():Number { return m_scaleY; }
    public function set scaleY(value:Number):void { m_scaleY = value; }
    public function get rotation():Number { return m_rotation; }
    public function set rotation(value:Number):void { m_rotation = value; }
    public function get offsetX():Number { return m_offsetX; }
    public function set offsetX(value:Number):void { m_offsetX = value; }
    public function get offsetY():Number { return m_offsetY; }
    public function set offsetY(value:Number):void { m_offsetY = value; }
    public function get velocity():Number { return m_velocity; }
    public function set velocity(value:Number):void { m_velocity = value; }

    override public function clone():Event {
      return new TransformGestureEvent(type, bubbles, cancelable, phase, localX, localY, scaleX, scaleY, rotation,
                                       offsetX, offsetY, ctrlKey, altKey, shiftKey, commandKey, controlKey, velocity);
    }

    override public function toString():String {
      return formatToString("TransformGestureEvent", "type", "bubbles", "cancelable", "phase", "localX", "localY",
                            "stageX", "stageY", "scaleX", "scaleY", "rotation", "offsetX", "offsetY", "ctrlKey",
                            "altKey", "shiftKey", "commandKey", "controlKey", "velocity");
    }
  }

  public final class GesturePhase {
    public static const BEGIN:String = "begin";
    public static const UPDATE:String = "update";
    public static const END:String = "end";
    public static const ALL:String = "all";
  }
}

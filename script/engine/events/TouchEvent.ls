// One touch point, with an optional history of intermediate samples, and the constants naming the
// tool that made it. The local coordinates, the samples and the tool-button mask live in the native
// half; the stage coordinates are computed from the local ones on each read. The related object
// is typed Object until the display classes exist.
package lumio.events {
  import lumio.utils.ByteArray;

  [native(cls="TouchEventClass", instance="TouchEventObject", methods="auto")]
  public class TouchEvent extends Event {
    public static const TOUCH_BEGIN:String = "touchBegin";
    public static const TOUCH_END:String = "touchEnd";
    public static const TOUCH_MOVE:String = "touchMove";
    public static const TOUCH_OVER:String = "touchOver";
    public static const TOUCH_OUT:String = "touchOut";
    public static const TOUCH_ROLL_OVER:String = "touchRollOver";
    public static const TOUCH_ROLL_OUT:String = "touchRollOut";
    public static const TOUCH_TAP:String = "touchTap";
    public static const PROXIMITY_BEGIN:String = "proximityBegin";
    public static const PROXIMITY_END:String = "proximityEnd";
    public static const PROXIMITY_MOVE:String = "proximityMove";
    public static const PROXIMITY_OUT:String = "proximityOut";
    public static const PROXIMITY_OVER:String = "proximityOver";
    public static const PROXIMITY_ROLL_OUT:String = "proximityRollOut";
    public static const PROXIMITY_ROLL_OVER:String = "proximityRollOver";

    private var m_touchPointID:int;
    private var m_isPrimaryTouchPoint:Boolean;
    private var m_sizeY:Number;
    private var m_sizeX:Number;
    private var m_pressure:Number;
    private var m_relatedObject:Object;
    // Set by the player after construction; not carried by clone.
    private var m_isRelatedObjectInaccessible:Boolean;
    private var m_ctrlKey:Boolean;
    private var m_altKey:Boolean;
    private var m_shiftKey:Boolean;
    private var m_commandKey:Boolean;
    private var m_controlKey:Boolean;
    private var m_timestamp:Number;
    private var m_touchIntent:String;
    private var m_isTouchPointCanceled:Boolean;

    public function TouchEvent(type:String, bubbles:Boolean = true, cancelable:Boolean = false, touchPointID:int = 0,
                               isPrimaryTouchPoint:Boolean = false, localX:Number = NaN, localY:Number = NaN,
                               sizeX:Number = NaN, sizeY:Number = NaN, pressure:Number = NaN,
                               relatedObject:Object = null, ctrlKey:Boolean = false, altKey:Boolean = false,
                               shiftKey:Boolean = false, commandKey:Boolean = false, controlKey:Boolean = false,
                               timestamp:Number = NaN, touchIntent:String = "unknown", samples:ByteArray = null,
                               isTouchPointCanceled:Boolean = false) {
      super(type, bubbles, cancelable);
      m_touchPointID = touchPointID;
      m_isPrimaryTouchPoint = isPrimaryTouchPoint;
      this.localX = localX;
      this.localY = localY;
      m_sizeY = sizeY;
      m_sizeX = sizeX;
      m_pressure = pressure;
      m_relatedObject = relatedObject;
      m_ctrlKey = ctrlKey;
      m_altKey = altKey;
      m_shiftKey = shiftKey;
      m_commandKey = commandKey;
      m_controlKey = controlKey;
      m_timestamp = timestamp;
      m_touchIntent = touchIntent;
      m_isTouchPointCanceled = isTouchPointCanceled;
      if (samples != null) setSamples(samples);
    }

    public native function get localX():Number;
    public native function set localX(value:Number):void;
    public native function get localY():Number;
    public native function set localY(value:Number):void;

    public function get touchPointID():int { return m_touchPointID; }
    public function set touchPointID(value:int):void { m_touchPointID = value; }
    public function get isPrimaryTouchPoint():Boolean { return m_isPrimaryTouchPoint; }
    public function set isPrimaryTouchPoint(value:Boolean):void { m_isPrimaryTouchPoint = value; }
    public function get sizeX():Number { return m_sizeX; }
    public function set sizeX(value:Number):void { m_sizeX = value; }
    public function get sizeY():Number { return m_sizeY; }
    public function set sizeY(value:Number):void { m_sizeY = value; }
    public function get pressure():Number { return m_pressure; }
    public function set pressure(value:Number):void { m_pressure = value; }
    public function get relatedObject():Object { return m_relatedObject; }
    public function set relatedObject(value:Object):void { m_relatedObject = value; }
    public function get ctrlKey():Boolean { return m_ctrlKey; }
    public function set ctrlKey(value:Boolean):void { m_ctrlKey = value; }
    public function get altKey():Boolean { return m_altKey; }
    public function set altKey(value:Boolean):void { m_altKey = value; }
    public function get shiftKey():Boolean { return m_shiftKey; }
    public function set shiftKey(value:Boolean):void { m_shiftKey = value; }
    public function get isRelatedObjectInaccessible():Boolean { return m_isRelatedObjectInaccessible; }
    public function set isRelatedObjectInaccessible(value:Boolean):void { m_isRelatedObjectInaccessible = value; }
    public function get commandKey():Boolean { return m_commandKey; }
    public function set commandKey(value:Boolean):void { m_commandKey = value; }
    public function get controlKey():Boolean { return m_controlKey; }
    public function set controlKey(value:Boolean):void { m_controlKey = value; }
    public function get timestamp():Number { return m_timestamp; }
    public function set timestamp(value:Number):void { m_timestamp = value; }
    public function get touchIntent():String { return m_touchIntent; }
    public function set touchIntent(value:String):void { m_touchIntent = value; }
    public function get isTouchPointCanceled():Boolean { return m_isTouchPointCanceled; }
    public function set isTouchPointCanceled(value:Boolean):void { m_isTouchPointCanceled = value; }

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
    // Bit (index AND 31) of the eight-bit tool-button mask.
    public native function isToolButtonDown(index:int):Boolean;
    // Writes every sample float (x, y and a third value) into the buffer, emptied first unless
    // append is true, in stage coordinates; answers the number of whole samples.
    public native function getSamples(buffer:ByteArray, append:Boolean = false):uint;
    public native function privateGetSamples(buffer:ByteArray):uint;
    // Replaces the samples by the floats read from the byte array's position on (length / 4 of them).
    public native function setSamples(bytes:ByteArray):void;

    // The clone's samples are a copy, already in stage coordinates.
    override public function clone():Event {
      var samples:ByteArray = new ByteArray();
      privateGetSamples(samples);
      samples.position = 0;
      return new TouchEvent(type, bubbles, cancelable, touchPointID, isPrimaryTouchPoint, localX, localY, sizeX, sizeY,
                            pressure, relatedObject, ctrlKey, altKey, shiftKey, commandKey, controlKey, timestamp,
                            touchIntent, samples, isTouchPointCanceled);
    }

    override public function toString():String {
      return formatToString("TouchEvent", "type", "bubbles", "cancelable", "eventPhase", "touchPointID",
                            "isPrimaryTouchPoint", "localX", "localY", "stageX", "stageY", "sizeX", "sizeY",
                            "pressure", "relatedObject", "ctrlKey", "altKey", "shiftKey", "commandKey", "controlKey",
                            "timestamp", "touchIntent", "isTouchPointCanceled");
    }
  }

  public final class TouchEventIntent {
    public static const UNKNOWN:String = "unknown";
    public static const PEN:String = "pen";
    public static const ERASER:String = "eraser";
  }
}

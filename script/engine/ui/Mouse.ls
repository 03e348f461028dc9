// The pointer and its cursors. The device shows no pointer (mouse events come from the primary touch),
// so cursors are not supported: every operation is accepted and has no visible effect.
package lumio.ui {
  import lumio.display.BitmapData;
  import lumio.geom.Point;

  public final class Mouse {
    public function Mouse() {}

    public static function hide():void {}
    public static function show():void {}
    public static function get supportsCursor():Boolean { return false; }
    public static function get supportsNativeCursor():Boolean { return false; }
    // Null while cursors are not supported; setting a name does nothing then.
    public static function get cursor():String { return null; }
    public static function set cursor(value:String):void {}
    public static function registerCursor(name:String, cursor:MouseCursorData):void {}
    public static function unregisterCursor(name:String):void {}
  }

  // The built-in cursors.
  public final class MouseCursor {
    public static const AUTO:String = "auto";
    public static const ARROW:String = "arrow";
    public static const BUTTON:String = "button";
    public static const HAND:String = "hand";
    public static const IBEAM:String = "ibeam";

    public function MouseCursor() {}
  }

  // A cursor made by script: its images, the point of each that is the pointer's position, and the rate
  // an animated cursor plays at.
  public final class MouseCursorData {
    private var m_data:Vector.<BitmapData>;
    private var m_hotSpotX:Number = 0;
    private var m_hotSpotY:Number = 0;
    private var m_frameRate:Number = 0;

    public function MouseCursorData() {}

    public function get data():Vector.<BitmapData> { return m_data; }
    public function set data(value:Vector.<BitmapData>):void { m_data = value; }

    // A copy each way: the stored point never follows the Point it came from or went to.
    public function get hotSpot():Point { return new Point(m_hotSpotX, m_hotSpotY); }
    public function set hotSpot(value:Point):void {
      if (value == null) Error.throwError(TypeError, 2007, "hotSpot");
      m_hotSpotX = value.x;
      m_hotSpotY = value.y;
    }

    // Negative rates become 0; NaN is kept.
    public function get frameRate():Number { return m_frameRate; }
    public function set frameRate(value:Number):void { m_frameRate = value < 0 ? 0 : value; }
  }
}

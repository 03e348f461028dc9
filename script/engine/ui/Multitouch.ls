// How finger input reaches scripts: the player's input mode (touch points, gestures or neither) and
// whether the first touch of a sequence also plays the mouse; and what the device offers. All natives.
package lumio.ui {
  [native(cls="MultitouchClass", methods="auto")]
  public final class Multitouch {
    public function Multitouch() {}

    // One of the MultitouchInputMode names; setting a name outside them raises ArgumentError 2008.
    public static native function get inputMode():String;
    public static native function set inputMode(value:String):void;
    public static native function get mapTouchToMouse():Boolean;
    public static native function set mapTouchToMouse(value:Boolean):void;
    public static native function get supportsTouchEvents():Boolean;
    public static native function get supportsGestureEvents():Boolean;
    public static native function get supportedGestures():Vector.<String>;
    public static native function get maxTouchPoints():int;
  }

  // The input modes scripts choose from.
  public final class MultitouchInputMode {
    public static const NONE:String = "none";
    public static const GESTURE:String = "gesture";
    public static const TOUCH_POINT:String = "touchPoint";

    public function MultitouchInputMode() {}
  }
}

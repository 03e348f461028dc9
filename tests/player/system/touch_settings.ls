// The multitouch settings a new player reports, the input modes read back as set, and the natives of
// touch and gesture events: stage coordinates from the truncated local point, the sample buffer with
// its errors, and the tool-button mask.
package {
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.events.GestureEvent;
  import lumio.events.TouchEvent;
  import lumio.ui.Multitouch;
  import lumio.utils.ByteArray;

  public class touch_settings extends MovieClip {
    public function touch_settings() {
      trace("inputMode", Multitouch.inputMode, "mapTouchToMouse", Multitouch.mapTouchToMouse);
      trace("touch", Multitouch.supportsTouchEvents, "gesture", Multitouch.supportsGestureEvents,
            "maxTouchPoints", Multitouch.maxTouchPoints);
      var modes:Array = ["touchPoint", "touchPoint", "gesture", "none", "Gesture", null];
      for each (var mode:String in modes) {
        try {
          Multitouch.inputMode = mode;
          trace("set", mode, "->", Multitouch.inputMode);
        } catch (error:Error) {
          trace("set", mode, "refused", error.errorID, Multitouch.inputMode);
        }
      }
      // Every read is a new copy of the player's list.
      var gestures:Vector.<String> = Multitouch.supportedGestures;
      trace("gestures", gestures);
      gestures.length = 0;
      trace("again", Multitouch.supportedGestures, Multitouch.supportedGestures == Multitouch.supportedGestures);
      stageCoordinates();
      samples();
    }

    private function stageCoordinates():void {
      var loose:TouchEvent = new TouchEvent(TouchEvent.TOUCH_BEGIN, true, false, 1, true, 10.07, 3);
      trace("no target", loose.stageX, loose.stageY, new TouchEvent("touchMove").stageX);
      var box:Sprite = new Sprite();
      box.x = 30;
      box.scaleY = 2;
      addChild(box);
      box.addEventListener(TouchEvent.TOUCH_BEGIN, function(e:TouchEvent):void {
        trace("touch stage", e.stageX, e.stageY);
      });
      box.addEventListener(GestureEvent.GESTURE_TWO_FINGER_TAP, function(e:GestureEvent):void {
        trace("gesture stage", e.stageX, e.stageY);
      });
      box.dispatchEvent(loose);
      box.dispatchEvent(new GestureEvent(GestureEvent.GESTURE_TWO_FINGER_TAP, true, false, "all", 10.07, 3));
    }

    private function samples():void {
      var touch:TouchEvent = new TouchEvent(TouchEvent.TOUCH_MOVE);
      var out:ByteArray = new ByteArray();
      out.writeByte(7);
      trace("none", touch.getSamples(out, true), out.length, touch.getSamples(out), out.length);
      // 13 bytes hold three whole floats; 8 bytes hold two, less than one sample.
      for each (var size:int in [13, 8]) {
        var input:ByteArray = new ByteArray();
        for (var i:int = 0; i < 3; i++) input.writeFloat(i + 0.5);
        input.length = size;
        input.position = 0;
        touch.setSamples(input);
        trace("set", size, "samples", touch.getSamples(out), "bytes", out.length);
      }
      // From position 4 of 12 bytes only two floats remain: the error comes through and the event
      // keeps the two floats read.
      var short:ByteArray = new ByteArray();
      for (var j:int = 0; j < 3; j++) short.writeFloat(j + 1.5);
      short.position = 4;
      try {
        touch.setSamples(short);
      } catch (error:Error) {
        trace("short", error.errorID, touch.getSamples(out), out.length);
        out.position = 0;
        trace("kept", out.readFloat(), out.readFloat());
      }
      for each (var call:String in ["getSamples", "setSamples"]) {
        try {
          touch[call](null);
        } catch (nullError:Error) {
          trace(call, "null", nullError.errorID);
        }
      }
      trace("clone", TouchEvent(touch.clone()).getSamples(out), out.length);
      trace("buttons", touch.isToolButtonDown(0), touch.isToolButtonDown(40), touch.isToolButtonDown(-1));
    }
  }
}

// Scripted strokes become gesture events in gesture input mode (the player's default), and the first
// finger of an empty screen plays the mouse: a zoom, a rotation, a pan, swipes, two-finger taps and a
// double tap, with the thresholds of the stage view's recognition. (No independent oracle exists for
// these event sequences: the expected lines follow the recognition rules.)
package {
  import lumio.display.MovieClip;
  import lumio.events.GestureEvent;
  import lumio.events.MouseEvent;
  import lumio.events.TransformGestureEvent;
  import lumio.ui.Multitouch;

  public class gestures extends MovieClip {
    public function gestures() {
      addFrameScript(0, firstFrame);
    }

    private function firstFrame():void {
      stop();
      trace("inputMode", Multitouch.inputMode);
      var transforms:Array = [TransformGestureEvent.GESTURE_ZOOM, TransformGestureEvent.GESTURE_ROTATE,
                              TransformGestureEvent.GESTURE_PAN, TransformGestureEvent.GESTURE_SWIPE];
      for (var i:int = 0; i < transforms.length; i++) stage.addEventListener(transforms[i], onTransform);
      stage.addEventListener(GestureEvent.GESTURE_TWO_FINGER_TAP, onTap);
      var mouse:Array = [MouseEvent.MOUSE_DOWN, MouseEvent.MOUSE_UP, MouseEvent.CLICK, MouseEvent.DOUBLE_CLICK];
      for (var j:int = 0; j < mouse.length; j++) stage.addEventListener(mouse[j], onMouse);
    }

    private static function r(value:Number):Number {
      return Math.round(value * 100) / 100;
    }

    private function onTransform(e:TransformGestureEvent):void {
      trace(e.type, e.phase, "at", r(e.localX), r(e.localY), "scale", r(e.scaleX), r(e.scaleY), "rotation", r(e.rotation),
            "offset", r(e.offsetX), r(e.offsetY), "velocity", r(e.velocity));
    }

    private function onTap(e:GestureEvent):void {
      trace(e.type, e.phase, "at", r(e.localX), r(e.localY));
    }

    private function onMouse(e:MouseEvent):void {
      trace("  ", e.type, r(e.localX), r(e.localY));
    }
  }
}

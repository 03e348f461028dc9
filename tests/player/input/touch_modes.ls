// How a tap reaches scripts by the multitouch settings. The player starts in gesture mode with the
// touch playing the mouse: a tap gives mouse events only. Once script selects touch points, the same
// tap gives the mouse events and the touch events; once script also clears mapTouchToMouse, only the
// touch events remain. The settings read back as set; a mode outside the table is refused. (No independent oracle exists for these event
// sequences: the expected lines follow the rules of the multitouch settings.)
package {
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.events.MouseEvent;
  import lumio.events.TouchEvent;
  import lumio.ui.Multitouch;
  import lumio.ui.MultitouchInputMode;

  public class touch_modes extends MovieClip {
    public var box:Sprite;
    private var taps:int = 0;

    public function touch_modes() {
      addFrameScript(0, firstFrame);
    }

    private function firstFrame():void {
      stop();
      var types:Array = [MouseEvent.MOUSE_DOWN, MouseEvent.MOUSE_UP, MouseEvent.CLICK, TouchEvent.TOUCH_BEGIN,
                         TouchEvent.TOUCH_END, TouchEvent.TOUCH_TAP];
      for (var i:int = 0; i < types.length; i++) stage.addEventListener(types[i], onInput);
      settings();
      // Names outside the table (they are matched exactly) and null are refused, the mode unchanged.
      var refused:Array = ["Gesture", null];
      for (var j:int = 0; j < refused.length; j++) {
        try {
          Multitouch.inputMode = refused[j];
        } catch (error:Error) {
          trace("refused", refused[j], error.errorID, Multitouch.inputMode);
        }
      }
    }

    private function settings():void {
      trace("-- inputMode", Multitouch.inputMode, "mapTouchToMouse", Multitouch.mapTouchToMouse);
    }

    private function onInput(e:Object):void {
      var target:String = e.target == stage ? "stage" : e.target.name;
      trace(e.type, target, "local", Math.round(e.localX * 20) / 20, Math.round(e.localY * 20) / 20);
      if (e.type != TouchEvent.TOUCH_END && e.type != MouseEvent.CLICK) return;
      // Each tap ends with its click or touch end; the settings change after the first two taps.
      if (e.type == MouseEvent.CLICK && Multitouch.inputMode == MultitouchInputMode.TOUCH_POINT) return;
      taps++;
      if (taps == 1) Multitouch.inputMode = MultitouchInputMode.TOUCH_POINT;
      if (taps == 2) Multitouch.mapTouchToMouse = false;
      if (taps <= 2) settings();
    }
  }
}

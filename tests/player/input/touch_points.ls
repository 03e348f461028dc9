// Touch lines of the host reach the stage as touch events once script selects touch points: each with
// its point's id, whether it is the primary point (the first down while no other is), the target under
// it and the point in the target's coordinates.
package {
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.events.TouchEvent;
  import lumio.ui.Multitouch;
  import lumio.ui.MultitouchInputMode;

  public class touch_points extends MovieClip {
    public var box:Sprite;
    public var holder:Sprite;

    public function touch_points() {
      addFrameScript(0, firstFrame);
    }

    private function firstFrame():void {
      stop();
      Multitouch.inputMode = MultitouchInputMode.TOUCH_POINT;
      var types:Array = [TouchEvent.TOUCH_BEGIN, TouchEvent.TOUCH_MOVE, TouchEvent.TOUCH_END, TouchEvent.TOUCH_TAP];
      for (var i:int = 0; i < types.length; i++) stage.addEventListener(types[i], onTouch);
      trace("ready");
    }

    private function onTouch(e:TouchEvent):void {
      var target:String = e.target == stage ? "stage" : e.target.name;
      trace(e.type, "id", e.touchPointID, "primary", e.isPrimaryTouchPoint, target, "local",
            Math.round(e.localX * 20) / 20, Math.round(e.localY * 20) / 20);
    }
  }
}

// Touches in the player's first input mode play the mouse over a composed scene: a button built from
// its records and a sprite nested in another. Each tap gives over, down, up and click on the object
// under it (the roll-over first), the button showing its over and down states as it goes; a touch
// slid off one object onto another gives the out before the over and no click; the touches themselves
// are not heard. No independent tool produces these sequences: the expected lines are the event
// model's own order.
package {
  import lumio.display.DisplayObject;
  import lumio.display.MovieClip;
  import lumio.display.SimpleButton;
  import lumio.display.Sprite;
  import lumio.events.MouseEvent;
  import lumio.events.TouchEvent;
  import lumio.ui.Multitouch;

  public class touch_taps_mouse extends MovieClip {
    public var button:SimpleButton;
    public var panel:Sprite;

    public function touch_taps_mouse() {
      addFrameScript(0, firstFrame);
    }

    private function firstFrame():void {
      stop();
      var bubbling:Array = [MouseEvent.MOUSE_OVER, MouseEvent.MOUSE_OUT, MouseEvent.MOUSE_DOWN, MouseEvent.MOUSE_UP,
                            MouseEvent.CLICK, TouchEvent.TOUCH_BEGIN, TouchEvent.TOUCH_END, TouchEvent.TOUCH_TAP];
      for (var i:int = 0; i < bubbling.length; i++) stage.addEventListener(bubbling[i], onInput);
      var rolling:Array = [button, panel, Sprite(panel.getChildByName("inner"))];
      for (var j:int = 0; j < rolling.length; j++) {
        rolling[j].addEventListener(MouseEvent.ROLL_OVER, onInput);
        rolling[j].addEventListener(MouseEvent.ROLL_OUT, onInput);
      }
      trace("inputMode " + Multitouch.inputMode + ", mapTouchToMouse " + Multitouch.mapTouchToMouse + ", button " +
            shown());
    }

    private function nameOf(object:Object):String {
      if (object == null) return "null";
      return object == stage ? "stage" : DisplayObject(object).name;
    }

    // The state the button shows.
    private function shown():String {
      if (button.downState.parent == button) return "down";
      if (button.overState.parent == button) return "over";
      return button.upState.parent == button ? "up" : "none";
    }

    private function onInput(e:Object):void {
      var line:String = e.type + " target " + nameOf(e.target);
      if (e.currentTarget != stage) line += " at " + nameOf(e.currentTarget);
      trace(line + " local " + Math.round(e.localX * 20) / 20 + " " + Math.round(e.localY * 20) / 20 + ", button " +
            shown());
    }
  }
}

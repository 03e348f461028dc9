// A SimpleButton of the movie follows the pointer: its shown state becomes over when the pointer comes
// over its hit area, down while pressed there, over again on the release, and up when the pointer
// leaves. A press dragged off the button shows the over state until the release outside brings the up
// state back. The button's mouse events come with it, and its first press gives it the focus.
package {
  import lumio.display.MovieClip;
  import lumio.display.SimpleButton;
  import lumio.events.Event;
  import lumio.events.FocusEvent;
  import lumio.events.MouseEvent;

  public class button_states extends MovieClip {
    public var button:SimpleButton;
    private var lastShown:String = "";

    public function button_states() {
      addFrameScript(0, firstFrame);
    }

    private function firstFrame():void {
      stop();
      var types:Array = [MouseEvent.MOUSE_OVER, MouseEvent.MOUSE_OUT, MouseEvent.MOUSE_DOWN, MouseEvent.MOUSE_UP,
                         MouseEvent.CLICK, MouseEvent.RELEASE_OUTSIDE];
      for (var i:int = 0; i < types.length; i++) button.addEventListener(types[i], onMouse);
      button.addEventListener(FocusEvent.FOCUS_IN, onFocus);
      button.addEventListener(FocusEvent.FOCUS_OUT, onFocus);
      addEventListener(Event.ENTER_FRAME, onFrame);
      onFrame(null);
    }

    private function shown():String {
      var names:Array = ["up", "over", "down"];
      var states:Array = [button.upState, button.overState, button.downState];
      for (var i:int = 0; i < states.length; i++) {
        if (states[i].parent == button) return names[i];
      }
      return "none";
    }

    // Coordinates to the stage's twentieth of a pixel.
    private static function twips(value:Number):Number {
      return Math.round(value * 20) / 20;
    }

    private function onMouse(e:MouseEvent):void {
      trace(e.type, "local", twips(e.localX), twips(e.localY), "shown", shown());
    }

    private function onFocus(e:FocusEvent):void {
      trace(e.type, "related", e.relatedObject);
    }

    private function onFrame(e:Event):void {
      var now:String = shown();
      if (now == lastShown) return;
      trace("state", now);
      lastShown = now;
    }
  }
}

// Touch points over a composed scene: sprites holding shapes, a sprite nested in another, a button
// built from its records and a sprite under a timeline mask. Each point gives its over, begin (down),
// end (up) and tap (click) on the innermost interactive object under it, with the roll events of the
// objects it enters and leaves; a point moved from one object to another leaves the first before it
// enters the second; where the mask hides the sprite the point is on the stage. Only the touch
// events are heard: where the player offers the multitouch settings, they are set to touch points
// without mouse events. No independent tool produces these sequences: the expected lines are the
// event model's own order.
package {
  import lumio.display.DisplayObject;
  import lumio.display.MovieClip;
  import lumio.display.SimpleButton;
  import lumio.display.Sprite;
  import lumio.events.TouchEvent;
  import lumio.system.ApplicationDomain;

  public class touch_scene extends MovieClip {
    public var card:Sprite;
    public var panel:Sprite;
    public var button:SimpleButton;
    public var masked:Sprite;

    private static const kMultitouch:String = "lumio.ui.Multitouch";

    public function touch_scene() {
      addFrameScript(0, firstFrame);
    }

    private function firstFrame():void {
      stop();
      if (ApplicationDomain.currentDomain.hasDefinition(kMultitouch)) {
        var settings:Object = ApplicationDomain.currentDomain.getDefinition(kMultitouch);
        settings.inputMode = "touchPoint";
        settings.mapTouchToMouse = false;
      }
      var bubbling:Array = [TouchEvent.TOUCH_OVER, TouchEvent.TOUCH_OUT, TouchEvent.TOUCH_BEGIN, TouchEvent.TOUCH_MOVE,
                            TouchEvent.TOUCH_END, TouchEvent.TOUCH_TAP];
      for (var i:int = 0; i < bubbling.length; i++) stage.addEventListener(bubbling[i], onTouch);
      var rolling:Array = [card, panel, Sprite(panel.getChildByName("inner")), button, masked];
      for (var j:int = 0; j < rolling.length; j++) {
        rolling[j].addEventListener(TouchEvent.TOUCH_ROLL_OVER, onTouch);
        rolling[j].addEventListener(TouchEvent.TOUCH_ROLL_OUT, onTouch);
      }
      trace("ready: the button shows its " + (button.upState.parent == button ? "up" : "other") + " state");
    }

    private function nameOf(object:Object):String {
      if (object == null) return "null";
      return object == stage ? "stage" : DisplayObject(object).name;
    }

    private function onTouch(e:TouchEvent):void {
      var line:String = e.type + " id " + e.touchPointID + " primary " + e.isPrimaryTouchPoint + " target " +
                        nameOf(e.target);
      if (e.currentTarget != stage) line += " at " + nameOf(e.currentTarget);
      if (e.relatedObject != null) line += " related " + nameOf(e.relatedObject);
      trace(line + " local " + Math.round(e.localX * 20) / 20 + " " + Math.round(e.localY * 20) / 20);
    }
  }
}

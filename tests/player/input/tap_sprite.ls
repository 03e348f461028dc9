// A tap over a sprite: the pointer comes over it (mouseOver, rollOver, mouseMove), presses (mouseDown)
// and releases (mouseUp, click), each with the point in the target's own coordinates; moving off gives
// mouseOut and rollOut. A sprite whose mouseEnabled is off lets the tap through to what lies under it
// (here the stage); a sprite whose mouseChildren is off takes the taps of its children itself, while
// with mouseChildren on the innermost sprite under the pointer is the target.
package {
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.events.MouseEvent;

  public class tap_sprite extends MovieClip {
    public var box:Sprite;
    public var holder:Sprite;
    private var clicks:int = 0;

    public function tap_sprite() {
      addFrameScript(0, firstFrame);
    }

    private function firstFrame():void {
      stop();
      var types:Array = [MouseEvent.MOUSE_OVER, MouseEvent.MOUSE_OUT, MouseEvent.MOUSE_MOVE, MouseEvent.MOUSE_DOWN,
                         MouseEvent.MOUSE_UP, MouseEvent.CLICK];
      for (var i:int = 0; i < types.length; i++) stage.addEventListener(types[i], onMouse);
      box.addEventListener(MouseEvent.ROLL_OVER, onMouse);
      box.addEventListener(MouseEvent.ROLL_OUT, onMouse);
      trace("ready");
    }

    // Coordinates to the stage's twentieth of a pixel.
    private static function twips(value:Number):Number {
      return Math.round(value * 20) / 20;
    }

    private function onMouse(e:MouseEvent):void {
      var target:String = e.target == stage ? "stage" : e.target.name;
      trace(e.type, target, "local", twips(e.localX), twips(e.localY), "buttonDown", e.buttonDown);
      if (e.type != MouseEvent.CLICK) return;
      clicks++;
      // After the first click the box stops taking the pointer; after the first click inside the holder
      // (the third) its children stop being targets of their own.
      if (clicks == 1) box.mouseEnabled = false;
      if (clicks == 3) {
        trace("-- holder.mouseChildren = false");
        holder.mouseChildren = false;
      }
    }
  }
}

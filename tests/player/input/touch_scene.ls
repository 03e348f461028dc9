// Touch points over a composed scene: sprites holding shapes, a sprite nested in another, a button
// built from its records and a sprite under a timeline mask. Each point gives its over, begin (down),
// end (up) and tap (click) on the innermost interactive object under it, with the roll events of the
// objects it enters and leaves; a point moved from one object to another leaves the first before it
// enters the second; where the mask hides the sprite the point is on the stage. Sprites made by
// script follow the same rules: one with a hit area is touched through that area only, one whose
// mouseChildren is off takes the touches of its children, a button takes them by its hit-test state.
// The input mode is touch points without mouse events. No independent tool produces these sequences:
// the expected lines are the event model's own order.
package {
  import lumio.display.DisplayObject;
  import lumio.display.MovieClip;
  import lumio.display.Shape;
  import lumio.display.SimpleButton;
  import lumio.display.Sprite;
  import lumio.events.TouchEvent;
  import lumio.ui.Multitouch;
  import lumio.ui.MultitouchInputMode;

  public class touch_scene extends MovieClip {
    public var card:Sprite;
    public var panel:Sprite;
    public var button:SimpleButton;
    public var masked:Sprite;

    public function touch_scene() {
      addFrameScript(0, firstFrame);
    }

    private function firstFrame():void {
      stop();
      Multitouch.inputMode = MultitouchInputMode.TOUCH_POINT;
      Multitouch.mapTouchToMouse = false;
      var bubbling:Array = [TouchEvent.TOUCH_OVER, TouchEvent.TOUCH_OUT, TouchEvent.TOUCH_BEGIN, TouchEvent.TOUCH_MOVE,
                            TouchEvent.TOUCH_END, TouchEvent.TOUCH_TAP];
      for (var i:int = 0; i < bubbling.length; i++) stage.addEventListener(bubbling[i], onTouch);
      var rolling:Array = [card, panel, Sprite(panel.getChildByName("inner")), button, masked];
      for (var j:int = 0; j < rolling.length; j++) {
        rolling[j].addEventListener(TouchEvent.TOUCH_ROLL_OVER, onTouch);
        rolling[j].addEventListener(TouchEvent.TOUCH_ROLL_OUT, onTouch);
      }
      // The sprites made here go below the timeline's children: added after the mask layer, they would
      // lie under it. A sprite that takes touches only through the hidden sprite of its hit area, not
      // its own square.
      var area:Sprite = new Sprite();
      area.graphics.beginFill(0);
      area.graphics.drawRect(4, 34, 10, 8);
      area.visible = false;
      addChildAt(area, 0);
      var spot:Sprite = new Sprite();
      spot.name = "spot";
      spot.graphics.beginFill(0x808080);
      spot.graphics.drawRect(88, 72, 8, 6);
      spot.hitArea = area;
      addChildAt(spot, 0);
      // A sprite made by script whose children are not targets of their own.
      var shelf:Sprite = new Sprite();
      shelf.name = "shelf";
      shelf.x = 20;
      shelf.y = 34;
      var item:Sprite = new Sprite();
      item.name = "item";
      item.graphics.beginFill(0x808080);
      item.graphics.drawRect(0, 0, 16, 8);
      shelf.addChild(item);
      shelf.mouseChildren = false;
      addChildAt(shelf, 0);
      // A button made by script, touched by the shape of its hit-test state.
      var hitShape:Shape = new Shape();
      hitShape.graphics.beginFill(0);
      hitShape.graphics.drawRect(0, 0, 12, 8);
      var madeButton:SimpleButton = new SimpleButton(new Sprite(), null, null, hitShape);
      madeButton.name = "madeButton";
      madeButton.x = 70;
      madeButton.y = 34;
      addChildAt(madeButton, 0);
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

// Scripts read the pointer and drag sprites: mouseX and mouseY follow the mouse in each object's own
// space; startDrag moves a sprite after the mouse (keeping the offset of the press, or its origin
// under the pointer with lockCenter), within the bounds given in its parent's whole pixels, until
// stopDrag; startTouchDrag does the same for one touch point. The dragged sprite's dropTarget is the
// object under the pointer at the last drag step (the sprite itself left out), null over nothing. No
// independent tool produces these positions: the expected lines follow the drag rules.
package {
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.events.MouseEvent;
  import lumio.events.TouchEvent;
  import lumio.geom.Rectangle;
  import lumio.ui.Multitouch;
  import lumio.ui.MultitouchInputMode;

  public class drag_sprite extends MovieClip {
    private var box:Sprite = new Sprite();
    private var pad:Sprite = new Sprite();
    private var frame:int = 0;
    private var presses:int = 0;

    public function drag_sprite() {
      box.graphics.beginFill(0xFF0000);
      box.graphics.drawRect(0, 0, 20, 20);
      box.x = 10;
      box.y = 10;
      box.scaleX = 2;
      pad.name = "pad";
      pad.graphics.beginFill(0x0000FF);
      pad.graphics.drawRect(0, 0, 25, 25);
      pad.x = 75;
      pad.y = 55;
      addChild(pad);
      addChild(box);
      Multitouch.inputMode = MultitouchInputMode.TOUCH_POINT;
      Multitouch.mapTouchToMouse = false;
      stage.addEventListener(MouseEvent.MOUSE_DOWN, onDown);
      stage.addEventListener(MouseEvent.MOUSE_UP, function(e:MouseEvent):void { box.stopDrag(); });
      stage.addEventListener(TouchEvent.TOUCH_BEGIN, function(e:TouchEvent):void {
        box.startTouchDrag(e.touchPointID, true, new Rectangle(0, 0, 50, 40));
      });
      stage.addEventListener(TouchEvent.TOUCH_END, function(e:TouchEvent):void { box.stopTouchDrag(e.touchPointID); });
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    // The first press drags freely; the second with its origin under the pointer, within 5..45, 5..25.
    private function onDown(e:MouseEvent):void {
      presses++;
      if (presses == 1) {
        box.startDrag();
      } else {
        box.startDrag(true, new Rectangle(5.9, 5.5, 40.2, 20));
      }
    }

    private function onFrame(e:Event):void {
      frame++;
      trace("frame " + frame + ": box at " + box.x + ", " + box.y + "; mouse on the stage " + stage.mouseX + ", " +
            stage.mouseY + ", in the box " + box.mouseX + ", " + box.mouseY +
            "; drop target " + (box.dropTarget != null ? box.dropTarget.name : null));
    }
  }
}

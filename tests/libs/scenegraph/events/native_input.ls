// Input lines reaching the touch processor through a small adapter of the native stage's events:
// mouse moves without the button hover, with it they move; a release ends the contact and hovers
// at once; Control (17) and Shift (16) drive the simulated second finger (id 1); touches arrive as
// touch events in touch-point mode, with the player's touch point ids (0, 1, 2... in the order they
// begin); resigning the application cancels the contacts. The processor is advanced on every
// native frame; the lines of frame F are handled in the cycle printed as frame F.
package {
  import lumio.display.Sprite;
  import lumio.display.StageAlign;
  import lumio.display.StageScaleMode;
  import lumio.events.Event;
  import lumio.events.KeyboardEvent;
  import lumio.events.MouseEvent;
  import lumio.events.TouchEvent;
  import lumio.ui.Multitouch;
  import lumio.ui.MultitouchInputMode;

  import skylark.core.Skylark;
  import skylark.display.DisplayObject;
  import skylark.display.Sprite;
  import skylark.display.Stage;
  import skylark.events.KeyboardEvent;
  import skylark.events.Touch;
  import skylark.events.TouchEvent;
  import skylark.events.TouchPhase;
  import skylark.events.TouchProcessor;
  import skylark.rendering.Painter;

  public class native_input extends lumio.display.Sprite {
    private var stage2D:Stage;
    private var processor:TouchProcessor;
    private var leftMouseDown:Boolean;
    // The frame of the input lines the processor is handling.
    private var frameNumber:int = 1;

    public function native_input() {
      Multitouch.inputMode = MultitouchInputMode.TOUCH_POINT;
      Multitouch.mapTouchToMouse = false;
      // Stage coordinates are the screen's pixels.
      stage.scaleMode = StageScaleMode.NO_SCALE;
      stage.align = StageAlign.TOP_LEFT;
      stage2D = new Stage(stage.stageWidth, stage.stageHeight);
      stage2D.name = "stage";
      var a:Block = new Block("A");
      var b:Block = new Block("B");
      b.x = 200;
      stage2D.addChild(a);
      stage2D.addChild(b);
      processor = new TouchProcessor(stage2D);
      // The markers of the second finger come with the instance's context.
      Skylark.withPainter(stage2D, new Painter(stage.stage3Ds[0]));
      stage.stage3Ds[0].requestContext3D("auto", "standard");
      processor.simulateMultitouch = true;
      stage2D.addEventListener(skylark.events.TouchEvent.TOUCH, onTouch);
      trace("stage", stage2D.stageWidth, stage2D.stageHeight);

      for each (var type:String in [MouseEvent.MOUSE_DOWN, MouseEvent.MOUSE_MOVE, MouseEvent.MOUSE_UP]) {
        stage.addEventListener(type, onMouse);
      }
      for each (type in [lumio.events.TouchEvent.TOUCH_BEGIN, lumio.events.TouchEvent.TOUCH_MOVE,
                         lumio.events.TouchEvent.TOUCH_END]) {
        stage.addEventListener(type, onNativeTouch);
      }
      stage.addEventListener(lumio.events.KeyboardEvent.KEY_DOWN, onKey);
      stage.addEventListener(lumio.events.KeyboardEvent.KEY_UP, onKey);
      stage.addEventListener(Event.ENTER_FRAME, onEnterFrame);
    }

    private function onMouse(event:MouseEvent):void {
      var phase:String;
      if (event.type == MouseEvent.MOUSE_DOWN) {
        leftMouseDown = true;
        phase = TouchPhase.BEGAN;
      } else if (event.type == MouseEvent.MOUSE_UP) {
        leftMouseDown = false;
        phase = TouchPhase.ENDED;
      } else {
        phase = leftMouseDown ? TouchPhase.MOVED : TouchPhase.HOVER;
      }
      processor.enqueue(0, phase, event.stageX, event.stageY);
      if (event.type == MouseEvent.MOUSE_UP) processor.enqueue(0, TouchPhase.HOVER, event.stageX, event.stageY);
    }

    private function onNativeTouch(event:lumio.events.TouchEvent):void {
      var phase:String = event.type == lumio.events.TouchEvent.TOUCH_BEGIN ? TouchPhase.BEGAN :
                         event.type == lumio.events.TouchEvent.TOUCH_MOVE ? TouchPhase.MOVED : TouchPhase.ENDED;
      processor.enqueue(event.touchPointID, phase, event.stageX, event.stageY);
    }

    private function onKey(event:lumio.events.KeyboardEvent):void {
      trace("key", event.type, event.keyCode);
      stage2D.dispatchEvent(new skylark.events.KeyboardEvent(event.type, event.charCode, event.keyCode,
                                                             event.keyLocation, event.ctrlKey, event.altKey,
                                                             event.shiftKey));
    }

    private function onEnterFrame(event:Event):void {
      ++frameNumber;
      processor.advanceTime(1 / stage.frameRate);
    }

    private function onTouch(event:skylark.events.TouchEvent):void {
      var parts:Array = [];
      for each (var touch:Touch in event.touches) {
        parts.push("id " + touch.id + " " + touch.phase + " (" +
                   touch.globalX + ", " + touch.globalY + ") on " + (touch.target ? touch.target.name : "none") +
                   (touch.cancelled ? " cancelled" : "") + (touch.phase == TouchPhase.BEGAN ? " tap " + touch.tapCount : ""));
      }
      trace("frame", frameNumber, "|", parts.join(" | "));
    }
  }
}

import lumio.geom.Rectangle;

import skylark.display.DisplayObject;
import skylark.rendering.Painter;
import skylark.utils.RectangleUtil;

// A 100 x 100 leaf.
class Block extends DisplayObject {
  private static var sArea:Rectangle = new Rectangle(0, 0, 100, 100);

  public function Block(name:String) {
    this.name = name;
  }

  override public function getBounds(targetSpace:DisplayObject, out:Rectangle = null):Rectangle {
    return RectangleUtil.getBounds(sArea, getTransformationMatrix(targetSpace), out);
  }

  override public function render(painter:Painter):void {
  }
}

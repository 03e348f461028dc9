// The simulated second finger on a 1920 x 1080 stage: its markers wait for the instance's context
// (their texture needs one), then sit hidden on top of the stage; Control (17, or Command, 15)
// shows them and starts the finger, id 1, at the mouse position mirrored through the stage centre,
// in the mouse's phases; with Shift (16) both move in parallel; releasing Control ends the finger.
// Switching the simulation off removes the markers; a disposed processor no longer hears the keys.
package {
  import lumio.display.Sprite;
  import lumio.display.Stage3D;
  import lumio.events.Event;

  import skylark.core.Skylark;
  import skylark.display.Image;
  import skylark.display.Sprite;
  import skylark.display.Stage;
  import skylark.events.KeyboardEvent;
  import skylark.events.Touch;
  import skylark.events.TouchEvent;
  import skylark.events.TouchPhase;
  import skylark.events.TouchProcessor;
  import skylark.rendering.Painter;

  public class touch_markers extends lumio.display.Sprite {
    private var stage2D:Stage = new Stage(1920, 1080);
    private var row:skylark.display.Sprite = new skylark.display.Sprite();
    private var processor:TouchProcessor;
    private var _stage3D:Stage3D;

    public function touch_markers() {
      stage2D.addChild(row);
      processor = new TouchProcessor(stage2D);
      processor.simulateMultitouch = true;
      trace("without an instance: children", stage2D.numChildren);
      _stage3D = stage.stage3Ds[0];
      Skylark.withPainter(stage2D, new Painter(_stage3D));
      processor.advanceTime(0.1);
      trace("an instance without a context: children", stage2D.numChildren);
      _stage3D.addEventListener(Event.CONTEXT3D_CREATE, onContext);
      _stage3D.requestContext3D("auto", "standard");
    }

    private function onContext(event:Event):void {
      trace("with its context: children", stage2D.numChildren);
      multitouch();
    }

    private function multitouch():void {
      _stage3D.removeEventListener(Event.CONTEXT3D_CREATE, onContext);
      var lines:Array = [];
      stage2D.addEventListener(TouchEvent.TOUCH, function(event:TouchEvent):void {
        var parts:Array = [];
        for each (var touch:Touch in event.touches) parts.push(touch.id + " " + touch.phase + " (" + touch.globalX + ", " + touch.globalY + ")");
        lines.push(parts.join(", "));
      });
      var step:Function = function(label:String):void {
        lines.length = 0;
        processor.advanceTime(0.1);
        trace(label, "|", lines.join(" | "));
      };
      var markers:Object = stage2D.getChildAt(stage2D.numChildren - 1);
      trace("markers on top, hidden:", markers != row, markers.visible, "touchable children",
            markers.getChildAt(0).touchable, markers.getChildAt(1).touchable, "pivots at the texture's middle",
            markers.getChildAt(0).pivotX, markers.getChildAt(1).pivotY);
      trace("markers are images of one texture:", markers.getChildAt(0) is Image,
            markers.getChildAt(0).texture == markers.getChildAt(1).texture, "size",
            markers.getChildAt(0).width, markers.getChildAt(0).height);

      processor.enqueue(0, TouchPhase.HOVER, 100, 200);
      step("hover");
      stage2D.dispatchEvent(new KeyboardEvent(KeyboardEvent.KEY_DOWN, 0, 17));
      trace("Control down: markers shown", markers.visible, "real", markers.realX, markers.realY, "mock",
            markers.mockX, markers.mockY);
      step("the second finger hovers");
      processor.enqueue(0, TouchPhase.BEGAN, 100, 200);
      step("mouse down");
      processor.enqueue(0, TouchPhase.MOVED, 300, 400);
      step("mouse moves");
      stage2D.dispatchEvent(new KeyboardEvent(KeyboardEvent.KEY_DOWN, 0, 16));
      processor.enqueue(0, TouchPhase.MOVED, 310, 410);
      step("with Shift both move by (10, 10)");
      trace("markers: real", markers.realX, markers.realY, "mock", markers.mockX, markers.mockY);
      stage2D.dispatchEvent(new KeyboardEvent(KeyboardEvent.KEY_UP, 0, 16));
      stage2D.dispatchEvent(new KeyboardEvent(KeyboardEvent.KEY_UP, 0, 17));
      trace("Control up: markers shown", markers.visible);
      step("releasing Control ends the second finger");
      stage2D.dispatchEvent(new KeyboardEvent(KeyboardEvent.KEY_DOWN, 0, 15));
      step("Command (15) with the button down: the second finger begins at once");
      stage2D.dispatchEvent(new KeyboardEvent(KeyboardEvent.KEY_UP, 0, 15));
      processor.enqueue(0, TouchPhase.ENDED, 310, 410);
      step("both end");
      processor.simulateMultitouch = false;
      trace("simulation off: markers removed", markers.parent == null, "children", stage2D.numChildren);
      processor.dispose();
      stage2D.dispatchEvent(new KeyboardEvent(KeyboardEvent.KEY_DOWN, 0, 17));
      processor.enqueue(0, TouchPhase.BEGAN, 10, 10);
      step("disposed: Control is no longer heard");
    }
  }
}

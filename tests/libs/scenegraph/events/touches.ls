// The touch processor driven by queued records on a 1920 x 1080 stage holding a row with two
// 100-point blocks, A at (0, 0) and B at (200, 0): cycles per frame, stationary touches, targets
// kept from the begin, hover changes, one event per dispatcher and cycle, tap series by time and
// distance, cancelling, the mouse leaving the stage and the touch's own queries.
package {
  import lumio.display.Sprite;

  import skylark.display.DisplayObject;
  import skylark.display.Sprite;
  import skylark.display.Stage;
  import skylark.events.Touch;
  import skylark.events.TouchEvent;
  import skylark.events.TouchPhase;
  import skylark.events.TouchProcessor;

  import testsupport.attempt;

  public class touches extends lumio.display.Sprite {
    private var stage2D:Stage = new Stage(1920, 1080);
    private var row:skylark.display.Sprite = new skylark.display.Sprite();
    private var a:Block = new Block("A");
    private var b:Block = new Block("B");
    private var processor:TouchProcessor;
    private var heard:Array = [];

    public function touches() {
      stage2D.name = "stage";
      row.name = "row";
      b.x = 200;
      row.addChild(a);
      row.addChild(b);
      stage2D.addChild(row);
      for each (var node:DisplayObject in [a, b, row, stage2D]) node.addEventListener(TouchEvent.TOUCH, onTouch);
      processor = new TouchProcessor(stage2D);

      cycles();
      taps();
      leaving();
      queries();
    }

    // "row: 0 began@A 1 stationary@B" — who heard it, then every touch of the event.
    private function onTouch(event:TouchEvent):void {
      var listener:DisplayObject = event.currentTarget as DisplayObject;
      var parts:Array = [listener.name + ":"];
      for each (var touch:Touch in event.touches) {
        parts.push(touch.id + " " + touch.phase + "@" + (touch.target ? touch.target.name : "none") +
                   (touch.cancelled ? " cancelled" : ""));
      }
      if (listener == a) parts.push("| A interacts " + event.interactsWith(a));
      heard.push(parts.join(" "));
    }

    private function frame(label:String, seconds:Number = 0.1):void {
      heard.length = 0;
      processor.advanceTime(seconds);
      trace(label);
      for each (var line:String in heard) trace("  " + line);
    }

    private function cycles():void {
      processor.enqueue(0, TouchPhase.BEGAN, 10, 10);
      processor.enqueue(0, TouchPhase.ENDED, 10, 10);
      frame("began and ended in one frame: two cycles");

      processor.enqueue(1, TouchPhase.BEGAN, 10, 10);
      frame("one finger on A");
      processor.enqueue(2, TouchPhase.BEGAN, 210, 10);
      processor.enqueue(3, TouchPhase.BEGAN, 250, 50);
      frame("two more in one frame, on B: one event; the first reads stationary, row hears it once");
      processor.enqueue(1, TouchPhase.MOVED, 250, 20);
      frame("finger 1 moves onto B: still A's");
      frame("a frame without input: nothing");
      processor.cancelTouches();
      trace("after cancelTouches:", processor.numCurrentTouches, "touches");

      processor.enqueue(0, TouchPhase.HOVER, 50, 50);
      frame("hover over A");
      processor.enqueue(0, TouchPhase.HOVER, 250, 50);
      frame("hover over to B: A hears it along its old chain");
      processor.enqueue(0, TouchPhase.HOVER, 260, 50);
      processor.enqueue(4, TouchPhase.BEGAN, 20, 20);
      processor.enqueue(4, TouchPhase.MOVED, 30, 20);
      processor.enqueue(4, TouchPhase.MOVED, 40, 20);
      heard.length = 0;
      processor.cancelTouches();
      trace("cancelTouches with queued records: hover kept, contacts ended and cancelled");
      for each (var line:String in heard) trace("  " + line);
      frame("nothing left queued");
      trace("touches", processor.numCurrentTouches);
    }

    // On a processor of its own, whose clock holds binary fractions exactly.
    private function taps():void {
      var tapper:TouchProcessor = new TouchProcessor(stage2D);
      tapper.multitapTime = 0.25;
      var began:Vector.<Touch> = new Vector.<Touch>();
      var onBegin:Function = function(event:TouchEvent):void { event.getTouches(stage2D, TouchPhase.BEGAN, began); };
      stage2D.removeEventListener(TouchEvent.TOUCH, onTouch);
      stage2D.addEventListener(TouchEvent.TOUCH, onBegin);
      var cases:Array = [
        // label, seconds between the two begins, distance
        ["0.125 s, 20 apart", 0.125, 20],
        ["0.125 s, 25 apart", 0.125, 25],
        ["0.125 s, 30 apart", 0.125, 30],
        ["0.25 s, 20 apart", 0.25, 20],
        ["0.375 s, 20 apart", 0.375, 20]];
      var counts:Array = [];
      for each (var row:Array in cases) {
        var x:Number = 1000 + counts.length * 200;
        tapper.enqueue(5, TouchPhase.BEGAN, x, 500);
        tapper.enqueue(5, TouchPhase.ENDED, x, 500);
        tapper.advanceTime(0);
        tapper.advanceTime(row[1]);
        tapper.enqueue(5, TouchPhase.BEGAN, x + row[2] * 0.6, 500 + row[2] * 0.8);
        tapper.enqueue(5, TouchPhase.ENDED, 0, 0);
        tapper.advanceTime(0);
        tapper.advanceTime(1);
        counts.push(row[0] + ": " + began[began.length - 1].tapCount);
      }
      trace("tap count of the second begin:", counts.join(", "));

      // A third begin continues a series of two.
      began.length = 0;
      for (var i:int = 0; i < 3; ++i) {
        tapper.enqueue(6, TouchPhase.BEGAN, 700 + i, 700);
        tapper.enqueue(6, TouchPhase.ENDED, 700 + i, 700);
        tapper.advanceTime(0.125);
      }
      var tapCounts:Array = [];
      for each (var touch:Touch in began) tapCounts.push(touch.tapCount);
      trace("three taps 0.125 s apart:", tapCounts.join(" "));
      tapper.dispose();
      stage2D.removeEventListener(TouchEvent.TOUCH, onBegin);
      stage2D.addEventListener(TouchEvent.TOUCH, onTouch);
    }

    private function leaving():void {
      var exits:Array = [];
      for each (var at:Array in [[10, 300], [1900, 300], [600, 5], [600, 1070], [0, 0], [1920, 1080]]) {
        processor.enqueue(0, TouchPhase.HOVER, at[0], at[1]);
        processor.advanceTime(0.1);
        var exitsAt:Touch = null;
        stage2D.removeEventListener(TouchEvent.TOUCH, onTouch);
        var probe:Function = function(event:TouchEvent):void { exitsAt = event.touches[0]; };
        a.addEventListener(TouchEvent.TOUCH, probe);
        stage2D.addEventListener(TouchEvent.TOUCH, probe);
        processor.enqueueMouseLeftStage();
        processor.advanceTime(0.1);
        a.removeEventListener(TouchEvent.TOUCH, probe);
        stage2D.removeEventListener(TouchEvent.TOUCH, probe);
        stage2D.addEventListener(TouchEvent.TOUCH, onTouch);
        exits.push("(" + at + ") -> (" + exitsAt.globalX + ", " + exitsAt.globalY + ") " +
                   (exitsAt.target ? exitsAt.target.name : "none"));
      }
      trace("mouse leaving from", exits.join("; "));
      processor.enqueue(0, TouchPhase.BEGAN, 50, 50);
      processor.advanceTime(0.1);
      processor.enqueueMouseLeftStage();
      frame("the mouse leaving while its button is down: nothing queued");
      processor.cancelTouches();
    }

    private function queries():void {
      var seen:TouchEvent = null;
      stage2D.addEventListener(TouchEvent.TOUCH, function(event:TouchEvent):void { seen = event; });
      row.x = 5;
      processor.enqueue(7, TouchPhase.BEGAN, 60, 40);
      processor.enqueue(8, TouchPhase.BEGAN, 250, 40, 0.5, 3, 4);
      processor.advanceTime(0.25);
      var t:Touch = seen.getTouch(a);
      trace("touch on A:", t, "pressure", t.pressure, t.width, t.height, "previous", t.previousGlobalX,
            t.previousGlobalY, "movement", t.getMovement(a), "location in A", t.getLocation(a));
      var u:Touch = seen.getTouch(b);
      trace("touch on B: pressure", u.pressure, u.width, u.height, "timestamp equals the event's",
            u.timestamp == seen.timestamp, "shift", seen.shiftKey, "ctrl", seen.ctrlKey);
      trace("getTouch(row) ids", seen.getTouch(row).id, seen.getTouch(row, null, 8).id, "id 5",
            seen.getTouch(row, null, 5), "A ended", seen.getTouch(a, TouchPhase.ENDED));
      trace("getTouches(row) after one", seen.getTouches(row, TouchPhase.BEGAN, Vector.<Touch>([u])).length,
            "isTouching row", t.isTouching(row), "B", t.isTouching(b));
      processor.enqueue(7, TouchPhase.MOVED, 70, 43);
      processor.advanceTime(0.25);
      trace("after a move: movement", t.getMovement(a), "previous location", t.getPreviousLocation(row),
            "phase of 8", u.phase);
      var c:Touch = t.clone();
      trace("clone", c, "tapCount", c.tapCount, "target", c.target.name, "timestamp", c.timestamp);
      attempt("new TouchPhase()", function():* { return new TouchPhase(); });
      stage2D.removeEventListeners(TouchEvent.TOUCH);
      processor.cancelTouches();
      row.x = 0;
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

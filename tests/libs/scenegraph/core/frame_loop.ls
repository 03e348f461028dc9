// One instance on the native stage through its whole run: the start-up order (the driver line, the
// instance's "context3DCreate", then "rootCreated"), a view port of (100, 50, 800, 600) over a
// 400x300 stage mapping native input onto the stage, mouse and key lines reaching the framework as
// touch and keyboard events, stop() drawing without time passing, stop(true) drawing nothing, frames
// skipped once nothing changes (on a mobile platform, after two empty checks of the native display
// list), the background stall advancing the juggler by one second, a disposed context restored
// without a second root and the resizes held back until then, resigning cancelling a contact and the
// mouse leaving the stage taking its hover off the stage, onto no target.
// Lines are prefixed with the native frame.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.geom.Rectangle;

  import skylark.animation.IAnimatable;
  import skylark.core.Skylark;
  import skylark.display.Quad;
  import skylark.display.Stage;
  import skylark.events.KeyboardEvent;
  import skylark.events.ResizeEvent;
  import skylark.events.Touch;
  import skylark.events.TouchEvent;

  import testsupport.hex;

  public class frame_loop extends lumio.display.Sprite {
    private var _instance:Skylark;
    private var _frame:int;
    private var _renders:int;

    public function frame_loop() {
      Skylark.multitouchEnabled = false;
      _instance = new Skylark(FrameLoopRoot, stage, new Rectangle(100, 50, 800, 600));
      log("constructed: root", _instance.root, "contextValid", _instance.contextValid,
          "stage", _instance.stage.stageWidth + "x" + _instance.stage.stageHeight, "color", hex(_instance.stage.color),
          "native", stage.scaleMode, stage.align);
      _instance.addEventListener("context3DCreate", function (event:*, context:*):void {
        log("context3DCreate: root", _instance.root != null, "back buffer",
            _instance.painter.backBufferWidth + "x" + _instance.painter.backBufferHeight,
            "at", stage.stage3Ds[0].x, stage.stage3Ds[0].y, "data is context", context == _instance.context);
      });
      _instance.addEventListener("rootCreated", function (event:*, root:*):void {
        log("rootCreated:", root is FrameLoopRoot, "index", _instance.stage.getChildIndex(root));
        _instance.stage.stageWidth = 400;
        _instance.stage.stageHeight = 300;
        _instance.skipUnchangedFrames = true;
        _instance.juggler.add(new StepLog(log));
      });
      _instance.addEventListener("render", function ():void { ++_renders; });
      stage.addEventListener(Event.RESIZE, function (event:Event):void {
        log("native resize", stage.stageWidth + "x" + stage.stageHeight, "contextValid", _instance.contextValid);
      }, false, 1);
      _instance.stage.addEventListener(ResizeEvent.RESIZE, function (event:ResizeEvent):void {
        log("resize", event.width + "x" + event.height, "contextValid", _instance.contextValid);
      });
      _instance.stage.addEventListener(KeyboardEvent.KEY_DOWN, onKey);
      _instance.stage.addEventListener(KeyboardEvent.KEY_UP, onKey);
      _instance.stage.addEventListener(TouchEvent.TOUCH, onTouch);
      _instance.start();
      log("started", _instance.isStarted, "frameID", _instance.frameID);
      addEventListener(Event.ENTER_FRAME, onEnterFrame);
    }

    private function onEnterFrame(event:Event):void {
      ++_frame;
      var root:FrameLoopRoot = _instance.root as FrameLoopRoot;
      // Frames drawn around the lost device, so that a present finds the loss.
      if (_frame > 100 && _frame < 110) {
        root.quad.x = _frame;
        if (!_instance.contextValid) log("contextValid false");
      }
      switch (_frame) {
        case 30:
          log("running: frameID", _instance.frameID, "renders", _renders, "contentScaleFactor",
              _instance.contentScaleFactor, "statics", Skylark.frameID == _instance.frameID, Skylark.juggler == _instance.juggler);
          break;
        case 32:
          // Nothing changed since frame 30: the frames are skipped.
          log("unchanged: renders", _renders, "frameID", _instance.frameID);
          root.quad.x = 10;
          break;
        case 33:
          log("after a change: renders", _renders);
          _instance.stop();
          _instance.setRequiresRedraw();
          break;
        case 40:
          log("stopped: started", _instance.isStarted, "renders", _renders);
          _instance.stop(true);
          _instance.setRequiresRedraw();
          break;
        case 50:
          log("suspended: renders", _renders);
          _instance.start();
          break;
        case 60:
          log("started again: renders", _renders);
          // The view port reaches outside the native stage: the back buffer is the clipped part.
          _instance.viewPort.x = -100;
          _instance.viewPort.width = 1200;
          break;
        case 62:
          log("wide view port: back buffer", _instance.painter.backBufferWidth + "x" + _instance.painter.backBufferHeight,
              "at", stage.stage3Ds[0].x, stage.stage3Ds[0].y, "overlay", _instance.nativeOverlay.x, _instance.nativeOverlay.scaleX);
          _instance.viewPort = new Rectangle(100, 50, 800, 600);
          break;
        case 100:
          log("disposing the context");
          _instance.context.dispose();
          log("contextValid", _instance.contextValid);
          // Resizes while the context is gone wait for the next one.
          stage.dispatchEvent(new Event(Event.RESIZE));
          stage.dispatchEvent(new Event(Event.RESIZE));
          break;
        case 120:
          log("restored: root is the first", _instance.root == root, "roots", FrameLoopRoot.made);
          break;
        case 135:
          // The mouse leaves the native stage: the hover moves off the stage.
          stage.dispatchEvent(new Event(Event.MOUSE_LEAVE));
          break;
        case 160:
          _instance.dispose();
          log("disposed: current", Skylark.current, "all", Skylark.all.length, "overlay on stage", _instance.nativeOverlay.parent != null);
          break;
      }
    }

    private function onKey(event:KeyboardEvent):void {
      log(event.type, event.keyCode);
    }

    private function onTouch(event:TouchEvent):void {
      for each (var touch:Touch in event.touches) {
        log("touch", touch.id, touch.phase, touch.globalX, touch.globalY, "target", touch.target,
            touch.cancelled ? "cancelled" : "");
      }
    }

    public function log(...parts):void {
      trace.apply(null, [_frame + ":"].concat(parts));
    }
  }
}

import skylark.animation.IAnimatable;
import skylark.display.Quad;
import skylark.display.Sprite;

// The root the instance makes: one quad, counted so that a second root would show.
class FrameLoopRoot extends Sprite {
  public static var made:int;
  public var quad:Quad = new Quad(50, 40, 0x3366cc);

  public function FrameLoopRoot() {
    ++made;
    addChild(quad);
  }

  public function toString():String { return "[root]"; }
}

// Logs the juggler's steps that are not a plain frame.
class StepLog implements IAnimatable {
  private var _log:Function;

  public function StepLog(log:Function) { _log = log; }

  public function advanceTime(time:Number):void {
    if (time > 0.02) _log("juggler step", time);
  }
}

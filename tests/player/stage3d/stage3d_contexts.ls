// Contexts of a stage's Stage3D on a view that draws on the GPU ("direct"): a request is answered
// with "context3DCreate" on the next frame step, a matching-profiles request gets the device's best
// profile narrowed to the richest one it accepts, a new request disposes the live context first, and a disposed context
// asked to come back is made again; a baselineConstrained plane is cut to the stage, so moving it
// partly or wholly outside raises nothing; a software request ends in ErrorEvent 3702.
package {
  import lumio.display.MovieClip;
  import lumio.display.Stage3D;
  import lumio.display3D.Context3D;
  import lumio.events.ErrorEvent;
  import lumio.events.Event;

  public class stage3d_contexts extends MovieClip {
    private var frame:int = 0;
    private var stage3D:Stage3D;
    private var contexts:Array = [];

    private static function attempt(label:String, call:Function):void {
      try {
        call();
        trace(label + ": done");
      } catch (e:Error) {
        trace(label + ": " + e.toString());
      }
    }

    public function stage3d_contexts() {
      addEventListener(Event.ENTER_FRAME, step);
      stage3D = stage.stage3Ds[0];
      stage3D.addEventListener("context3DCreate", function(e:Event):void {
        var context:Context3D = stage3D.context3D;
        trace("frame", frame, e.type, e.bubbles, e.cancelable, context.profile, context.driverInfo,
              contexts.indexOf(context) < 0);
        contexts.push(context);
      });
      stage3D.addEventListener("error", function(e:ErrorEvent):void { trace("frame", frame, "error", e.errorID); });
      stage3D.requestContext3DMatchingProfiles(Vector.<String>(["baseline", "baselineExtended"]));
      trace("pending", stage3D.context3D);
    }

    private function step(e:Event):void {
      frame++;
      if (frame == 2) {
        var old:Context3D = stage3D.context3D;
        attempt("request standard", function():void { stage3D.requestContext3D("auto", "standard"); });
        trace("old disposed", old.driverInfo, stage3D.context3D);
        attempt("old configureBackBuffer", function():void { old.configureBackBuffer(64, 48, 0); });
      } else if (frame == 4) {
        trace("dispose with recreate");
        stage3D.context3D.dispose();
        trace("after dispose", stage3D.context3D);
      } else if (frame == 5) {
        trace("dispose for good");
        stage3D.context3D.dispose(false);
      } else if (frame == 6) {
        trace("after dispose for good", stage3D.context3D);
        stage3D.requestContext3D("auto", "baselineConstrained");
      } else if (frame == 7) {
        // A constrained plane outside the stage is cut to it (refused only without the clipping switch).
        stage3D.context3D.configureBackBuffer(64, 48, 0, false);
        attempt("constrained y -1.5", function():void { stage3D.y = -1.5; });
        trace("at", stage3D.x, stage3D.y);
        attempt("constrained y 0", function():void { stage3D.y = 0; });
        attempt("constrained x 8000", function():void { stage3D.x = 8000; });
        stage3D.visible = false;
        attempt("hidden constrained x 8100", function():void { stage3D.x = 8100; });
      } else if (frame == 8) {
        // Software contexts are never offered, even on a GPU view.
        stage3D.requestContext3D("software");
      } else if (frame == 9) {
        // The device's best (enhanced on this GPU) narrowed to the richest profile accepted.
        stage3D.requestContext3DMatchingProfiles(Vector.<String>(["baseline", "standardExtended"]));
      } else if (frame == 10) {
        stage3D.requestContext3DMatchingProfiles(Vector.<String>(["enhanced", "standard"]));
      }
    }
  }
}

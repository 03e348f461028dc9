// A stage's Stage3D from script on a view that draws on the CPU: the stage lists one Stage3D, the
// request's arguments are checked at the call, and the frame step turns every request into a software
// one, which ends in ErrorEvent 3702.
package {
  import lumio.display.MovieClip;
  import lumio.display.Stage3D;
  import lumio.events.ErrorEvent;
  import lumio.events.Event;

  public class stage3d_requests extends MovieClip {
    private var frame:int = 0;

    private static function attempt(label:String, call:Function):void {
      try {
        call();
        trace(label + ": done");
      } catch (e:Error) {
        trace(label + ": " + e.toString());
      }
    }

    public function stage3d_requests() {
      addEventListener(Event.ENTER_FRAME, function(e:Event):void { frame++; });
      var list:Vector.<Stage3D> = stage.stage3Ds;
      trace("stage3Ds", list.length, list == stage.stage3Ds, list[0] is Stage3D, list[0] == stage.stage3Ds[0]);
      var s:Stage3D = list[0];
      trace("at", s.x, s.y, s.visible, s.context3D);
      attempt("new Stage3D", function():void { new Stage3D(); });
      attempt("request without a listener", function():void { s.requestContext3D(); });
      s.addEventListener("context3DCreate", function(e:Event):void { trace("frame", frame, "context3DCreate"); });
      s.addEventListener("error", function(e:ErrorEvent):void {
        trace("frame", frame, "error", e.errorID, e.text, e.bubbles, e.cancelable);
      });
      attempt("unknown render mode", function():void { s.requestContext3D("vulkan"); });
      attempt("null render mode", function():void { s.requestContext3D(null); });
      attempt("unknown profile", function():void { s.requestContext3D("auto", "ultra"); });
      attempt("null profiles", function():void { s.requestContext3DMatchingProfiles(null); });
      attempt("x 8191", function():void { s.x = 8191; });
      attempt("x 8191.5", function():void { s.x = 8191.5; });
      attempt("y -8192.5", function():void { s.y = -8192.5; });
      attempt("y NaN", function():void { s.y = NaN; });
      trace("at", s.x, s.y);
      s.x = 0;
      attempt("request opengl", function():void { s.requestContext3D("opengl", null); });
      attempt("the same again", function():void { s.requestContext3D("opengl", "baseline"); });
      attempt("another while pending", function():void { s.requestContext3D("auto", "standard"); });
      attempt("matching while pending", function():void {
        s.requestContext3DMatchingProfiles(Vector.<String>(["baseline"]));
      });
    }
  }
}

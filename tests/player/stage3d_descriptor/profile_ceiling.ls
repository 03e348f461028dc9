// An application whose descriptor namespace lowers its LMV ceiling to 27: profiles that need a
// higher ceiling raise ArgumentError 2008 from requestContext3D, are skipped by a matching-profiles
// request, and a matching-profiles request left with none raises 2008 naming "profiles".
package {
  import lumio.display.MovieClip;
  import lumio.display.Stage3D;
  import lumio.events.ErrorEvent;
  import lumio.events.Event;

  public class profile_ceiling extends MovieClip {
    private static function attempt(label:String, call:Function):void {
      try {
        call();
        trace(label + ": done");
      } catch (e:Error) {
        trace(label + ": " + e.toString());
      }
    }

    public function profile_ceiling() {
      var stage3D:Stage3D = stage.stage3Ds[0];
      stage3D.addEventListener("context3DCreate", function(e:Event):void {
        trace("created", stage3D.context3D.profile);
      });
      stage3D.addEventListener("error", function(e:ErrorEvent):void { trace("error", e.errorID); });
      for each (var profile:String in ["baselineExtended", "standard", "enhanced"]) {
        attempt("request " + profile, function():void { stage3D.requestContext3D("auto", profile); });
      }
      attempt("matching standard only", function():void {
        stage3D.requestContext3DMatchingProfiles(Vector.<String>(["standard"]));
      });
      attempt("matching enhanced and baseline", function():void {
        stage3D.requestContext3DMatchingProfiles(Vector.<String>(["enhanced", "baseline"]));
      });
    }
  }
}

// ExternalInterface without a container: unavailable, no object id; calls and callback registrations
// raise 2067 before anything else is looked at.
package {
  import lumio.display.MovieClip;
  import lumio.external.ExternalInterface;

  public class external_interface extends MovieClip {
    public function external_interface() {
      trace("available", ExternalInterface.available, "objectID", ExternalInterface.objectID);
      attempt("call", function():void { ExternalInterface.call("alert", "x"); });
      attempt("addCallback", function():void { ExternalInterface.addCallback("ping", function():String { return "pong"; }); });
      attempt("addCallback again", function():void { ExternalInterface.addCallback("ping", function():String { return "pong 2"; }); });
      attempt("addCallback remove", function():void { ExternalInterface.addCallback("ping", null); });
      attempt("addCallback null name", function():void { ExternalInterface.addCallback(null, function():void {}); });
    }

    private static function attempt(what:String, work:Function):void {
      try {
        work();
        trace(what, "done");
      } catch (e:Error) {
        trace(what, e);
      }
    }
  }
}

// Loaded by host_callbacks from the loopback server, this movie runs as remote content: it may not
// overwrite the callback name the application's content registered (2059, naming this
// movie and the application), but adds its own name and replaces it, then tells its loader; once the
// application's content has taken that name over, the child's next try is refused too. Played as
// the root movie it is application content itself, and every registration passes.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.external.ExternalInterface;
  import lumio.net.SharedObject;
  import lumio.system.Security;

  public class host_callbacks_child extends MovieClip {
    public function host_callbacks_child() {
      var server:String = loaderInfo.url.substring(0, loaderInfo.url.lastIndexOf("/"));
      trace("child sandbox", Security.sandboxType);
      // The exact-settings choice holds until the content first uses a shared object, which stores
      // under the domain the choice decides (nothing is written without a flush).
      attempt(server, "child sets exactSettings before use", function():* { Security.exactSettings = true; });
      attempt(server, "child getLocal", function():* { return SharedObject.getLocal("probe") != null; });
      attempt(server, "child sets exactSettings after use", function():* { Security.exactSettings = false; });
      attempt(server, "child overwrites ping", function():* {
        ExternalInterface._addCallback("ping", answer, false);
      });
      attempt(server, "child adds pong", function():* { ExternalInterface._addCallback("pong", answer, false); });
      attempt(server, "child replaces pong", function():* { ExternalInterface._addCallback("pong", null, true); });
      loaderInfo.sharedEvents.addEventListener("pongTaken", function(event:Event):void {
        attempt(server, "child replaces pong after the root", function():* {
          ExternalInterface._addCallback("pong", answer, false);
        });
      });
      loaderInfo.sharedEvents.dispatchEvent(new Event("childDone"));
    }

    private static function answer(request:String):String {
      return "child answered " + request;
    }

    // Traces the outcome, the loopback server's URL written as "<server>".
    private static function attempt(server:String, what:String, work:Function):void {
      try {
        trace(what, work());
      } catch (e:Error) {
        trace(what, String(e).split(server).join("<server>"));
      }
    }
  }
}

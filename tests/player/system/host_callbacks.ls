// Functions offered to a container by name: the public addCallback still raises 2067 on this
// container-less device, while the record it would make is kept by name. The application's content
// registers "ping" and replaces its own record, a null name is refused (2007); then host_callbacks_child,
// loaded from the loopback server as remote content, may not overwrite "ping" (2059, naming both
// movies) but adds and replaces its own "pong", which the application's content, which may script
// everything, then takes over: the child's next try at "pong" is refused as its first at "ping" was.
package {
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.external.ExternalInterface;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;

  public class host_callbacks extends MovieClip {
    private var held:Array = [];

    public function host_callbacks() {
      attempt("public addCallback", function():* { ExternalInterface.addCallback("ping", answer); });
      attempt("null name", function():* { ExternalInterface._addCallback(null, answer, false); });
      attempt("root adds ping", function():* { ExternalInterface._addCallback("ping", answer, false); });
      attempt("root replaces ping", function():* { ExternalInterface._addCallback("ping", null, true); });
      var portLoader:URLLoader = new URLLoader();
      held.push(portLoader);
      portLoader.addEventListener(Event.COMPLETE, function(event:Event):void {
        loadChild("http://127.0.0.1:" + portLoader.data + "/host_callbacks_child.lmv");
      });
      portLoader.load(new URLRequest("host_callbacks.port"));
    }

    private function loadChild(url:String):void {
      var loader:Loader = new Loader();
      held.push(loader);
      loader.contentLoaderInfo.sharedEvents.addEventListener("childDone", function(event:Event):void {
        attempt("root replaces the child's pong", function():* {
          ExternalInterface._addCallback("pong", answer, false);
        });
        attempt("root replaces ping again", function():* { ExternalInterface._addCallback("ping", answer, false); });
        loader.contentLoaderInfo.sharedEvents.dispatchEvent(new Event("pongTaken"));
      });
      loader.load(new URLRequest(url));
    }

    private static function answer(request:String):String {
      return "answered " + request;
    }

    private static function attempt(what:String, work:Function):void {
      try {
        trace(what, work());
      } catch (e:Error) {
        trace(what, e);
      }
    }
  }
}

// The sandbox of a loaded movie decides its own requests: this movie, the application's (under
// "app:/"), loads sandbox_child from the loopback server, where the child runs as remote content and
// tries its requests (see sandbox_child.ls), telling this movie when it is done. The application's own
// grants and loads are checked too: Security.allowDomain is not for application content (3207), and
// file: URLs are closed to it (2148; its files are under "app:/"). It keeps a login for the child's
// server and hands the child a request for a page behind it.
// First it loads domain_twin four times, each into the application domain its loader context names:
// a new child of this movie's domain (the default), a new domain under the system's, this movie's own
// domain, and the default again, which now finds the class this movie's domain has from the third
// load: the first two loads run classes of their own, the last two share one.
package {
  import lumio.display.Loader;
  import lumio.display.LoaderInfo;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.IOErrorEvent;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;
  import lumio.net.URLRequestDefaults;
  import lumio.system.ApplicationDomain;
  import lumio.system.LoaderContext;
  import lumio.system.Security;
  import lumio.system.SecurityDomain;

  public class sandbox_loads extends MovieClip {
    // The application's security domain, which the child compares with its own.
    public static var rootSecurityDomain:SecurityDomain = SecurityDomain.currentDomain;
    // This movie's domain and LoaderInfo, which the child may not use.
    public static var rootDomain:ApplicationDomain = ApplicationDomain.currentDomain;
    public static var rootInfo:LoaderInfo;
    // The domain this movie names for the child's load: it stays this movie's; the child, of another
    // sandbox, defines its names in a domain of its own sandbox instead.
    public static var childDomain:ApplicationDomain = new ApplicationDomain(ApplicationDomain.currentDomain);
    // A request of this movie to a server page behind a login, which it keeps for the child's server;
    // the child loads it.
    public static var loginRequest:URLRequest;
    private var held:Array = [];
    private var twinClasses:Array = [];

    public function sandbox_loads() {
      rootInfo = loaderInfo;
      trace("root sandbox", Security.sandboxType);
      loadTwins([["A", null], ["B", new ApplicationDomain()], ["C", ApplicationDomain.currentDomain], ["D", null]]);
    }

    private function loadTwins(loads:Array):void {
      if (loads.length == 0) {
        trace("twins A and B apart", twinClasses[0] != twinClasses[1], "C and D one class",
              twinClasses[2] == twinClasses[3], "the root's own", rootDomain.getDefinition("domain_twin") == twinClasses[2],
              "A's not the root's", twinClasses[0] != twinClasses[2]);
        loadRemoteChild();
        return;
      }
      var name:String = loads[0][0];
      var context:LoaderContext = new LoaderContext(false, loads[0][1]);
      var loader:Loader = new Loader();
      held.push(loader);
      loader.contentLoaderInfo.addEventListener(Event.INIT, function(event:Event):void {
        twinClasses.push(loader.contentLoaderInfo.applicationDomain.getDefinition("domain_twin"));
        trace("root after twin", name, "defines it", ApplicationDomain.currentDomain.hasDefinition("domain_twin"));
        loadTwins(loads.slice(1));
      });
      loader.load(new URLRequest("domain_twin.lmv"), context);
    }

    private function loadRemoteChild():void {
      try {
        Security.allowDomain("127.0.0.1");
      } catch (error:Error) {
        trace("root allowDomain", error);
      }
      try {
        new Loader().load(new URLRequest("file:///etc/hostname"));
      } catch (error:Error) {
        trace("root file load", error);
      }
      var portLoader:URLLoader = new URLLoader();
      held.push(portLoader);
      portLoader.addEventListener(Event.COMPLETE, function(event:Event):void {
        loadChild("http://127.0.0.1:" + portLoader.data + "/sandbox_child.lmv");
      });
      portLoader.load(new URLRequest("sandbox_loads.port"));
    }

    private function loadChild(url:String):void {
      var server:String = url.substring(0, url.lastIndexOf("/"));
      URLRequestDefaults.setLoginCredentialsForHost(server.substring("http://".length), "user", "right");
      loginRequest = new URLRequest(server + "/basic/text.txt");
      var loader:Loader = new Loader();
      held.push(loader);
      loader.contentLoaderInfo.sharedEvents.addEventListener("childDone", function(event:Event):void {
        trace("root hears the child is done");
        trace("root reads the child's domain", loader.contentLoaderInfo.applicationDomain.getDefinition("sandbox_child"),
              "its own has it", ApplicationDomain.currentDomain.hasDefinition("sandbox_child"));
        trace("child bridge", loader.contentLoaderInfo.childSandboxBridge.answer("the root"));
        trace("root's own object of the child's domain has it", childDomain.hasDefinition("sandbox_child"));
        trace("root sees its ioError listener", loader.contentLoaderInfo.hasEventListener(IOErrorEvent.IO_ERROR));
      });
      // The child's event object passes by reference: this movie hands it its class.
      loader.contentLoaderInfo.sharedEvents.addEventListener("askStatics", function(event:Event):void {
        Object(event).statics = sandbox_loads;
      });
      loader.contentLoaderInfo.addEventListener(IOErrorEvent.IO_ERROR, function(event:IOErrorEvent):void {
        trace("child ioError", event.errorID);
      });
      var bridge:Object = {
        greet: function(name:*):String { return "root greets " + (name is String ? name : typeof(name)); },
        fail: function():void { throw new RangeError("the root refuses", 42); }
      };
      loader.contentLoaderInfo.parentSandboxBridge = bridge;
      trace("root reads its own bridge", loader.contentLoaderInfo.parentSandboxBridge == bridge);
      // On this movie's display list, so that the child finds this movie above its loader.
      addChild(loader);
      loader.load(new URLRequest(url), new LoaderContext(false, childDomain));
    }
  }
}

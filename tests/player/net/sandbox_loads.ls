// The sandbox of a loaded movie decides its own requests: this movie, the application's (under
// "app:/"), loads sandbox_child from the loopback server, where the child runs as remote content and
// tries its requests (see sandbox_child.ls), telling this movie when it is done. The application's own
// grants and loads are checked too: Security.allowDomain is not for application content (3207), and
// file: URLs are closed to it (2148; its files are under "app:/").
package {
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.IOErrorEvent;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;
  import lumio.system.Security;
  import lumio.system.SecurityDomain;

  public class sandbox_loads extends MovieClip {
    // The application's security domain, which the child compares with its own.
    public static var rootSecurityDomain:SecurityDomain = SecurityDomain.currentDomain;
    private var held:Array = [];

    public function sandbox_loads() {
      trace("root sandbox", Security.sandboxType);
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
      var loader:Loader = new Loader();
      held.push(loader);
      loader.contentLoaderInfo.sharedEvents.addEventListener("childDone", function(event:Event):void {
        trace("root hears the child is done");
        trace("child bridge", loader.contentLoaderInfo.childSandboxBridge.answer("the root"));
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
      loader.load(new URLRequest(url));
    }
  }
}

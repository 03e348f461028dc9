// Loaded by sandbox_loads from the loopback server, this movie runs as remote content: it reads its
// own server freely; another host name of the same server ("localhost") needs a policy file, and
// there is no master policy: its data (URLLoader, URLStream) and a sound's upload are refused (2048,
// 2049); Security.loadPolicyFile asks for the policy files of two areas, one granting reads and one
// granting reads and an X-Test header field (2170 where the header is not granted); loads outside the
// areas stay refused, and so do redirects there that carry the header field unless the header area's
// policy grants it; assigning a User-Agent header is refused (3205), as are the load options of its
// requests and their defaults (reading and setting) and the options as its loads send them; a request
// the application made and handed over loads without the login the application keeps for the server
// (401), which the child cannot read; a download, browse or
// save outside a user's input (2176); local files (2148) and the application's files (2048) are closed to it. Its grants check their arguments (2001, 2052), and it
// may not set disableVEX1Loading (2110). Its code
// runs in a domain of its own sandbox, whose classes are its own: it may use that domain, which does
// not find the application's classes, but not the application's own domain (2047) nor the
// application's LoaderInfo.applicationDomain (2119), nor the application's own object of the domain
// its load named (2047), nor name the application's domain for a load of its own (2112); values pass both ways through the sandbox bridges. It may draw itself (a red square) into a bitmap, not its
// loader, which is the application's (2193; the bitmap and the loader's transform stay as they were,
// where the loader's drawing would have shown the square), nor itself while the loader masks one of
// its shapes, since the mask's shapes would reach the bitmap; it reads its own children's parent,
// not its own, the application's loader (2047), nor its loader's root or its loader's movie's content
// (2047), nor the stage's guarded properties or the player's sound transform (2070, naming both URLs); its LoaderInfo hides the
// application's listeners from it. At the end it
// tells its loader through the shared events. Played as the root movie, it only names its sandbox.
package {
  import lumio.display.BitmapData;
  import lumio.display.DisplayObject;
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.display.Shape;
  import lumio.events.Event;
  import lumio.events.HTTPStatusEvent;
  import lumio.events.IEventDispatcher;
  import lumio.events.IOErrorEvent;
  import lumio.events.SecurityErrorEvent;
  import lumio.media.Sound;
  import lumio.media.SoundMixer;
  import lumio.media.SoundTransform;
  import lumio.net.FileReference;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;
  import lumio.net.URLRequestDefaults;
  import lumio.net.URLRequestHeader;
  import lumio.net.URLStream;
  import lumio.net.lumio_request_options;
  import lumio.system.ApplicationDomain;
  import lumio.system.LoaderContext;
  import lumio.system.Security;
  import lumio.system.SecurityDomain;

  public class sandbox_child extends MovieClip {
    private var held:Array = [];
    private var steps:Array;
    private var server:String;
    private var other:String;

    public function sandbox_child() {
      trace("child sandbox", Security.sandboxType);
      if (loaderInfo.loader == null) return;
      // The exact-domain setting is the child's own (its content version starts it exact); nothing
      // stored anything for it, so a change is kept.
      var exact:Boolean = Security.exactSettings;
      Security.exactSettings = !exact;
      trace("child exact settings", exact, Security.exactSettings);
      server = loaderInfo.url.substring(0, loaderInfo.url.lastIndexOf("/"));
      other = server.split("127.0.0.1").join("localhost");
      steps = [
        function():void { load("own server", server + "/text.txt", null); },
        function():void { load("own server header", server + "/echo", "yes"); },
        function():void { load("other host", other + "/text.txt", null); },
        function():void { stream("other host stream", other + "/text.txt"); },
        function():void { sound("other host upload", other + "/echo"); },
        function():void {
          attempt("local file", function():void { new URLLoader().load(new URLRequest("file:///etc/hostname")); });
          // Remote content may not set the protocol's own header fields.
          attempt("protocol header", function():void {
            var request:URLRequest = new URLRequest(server + "/echo");
            request.requestHeaders = [new URLRequestHeader("X-Test", "yes"), new URLRequestHeader("Referer", "elsewhere")];
            new URLLoader().load(request);
          });
          // A download opens a save dialog: outside a user's input it is refused.
          attempt("download", function():void { new FileReference().download(new URLRequest(server + "/text.txt")); });
          attempt("browse", function():void { new FileReference().browse(); });
          attempt("save", function():void { new FileReference().save("text", "saved.txt"); });
          next();
        },
        // Nor name its own user agent, in any case: the assignment is refused, and the request still
        // loads with the headers it had.
        function():void {
          var request:URLRequest = new URLRequest(server + "/echo");
          attempt("user agent header", function():void {
            request.requestHeaders = [new URLRequestHeader("X-Test", "yes"), new URLRequestHeader("uSeR-aGeNt", "Script/1")];
          });
          // Nor read or set its requests' load options, nor the defaults they copy: each raises 3205.
          var refused:Array = [];
          for each (var option:String in ["followRedirects", "manageCookies", "authenticate", "useCache",
                                          "cacheResponse", "idleTimeout", "userAgent"]) {
            for each (var owner:Object in [request, URLRequestDefaults]) {
              try {
                owner[option];
              } catch (error:SecurityError) {
                refused.push(error.errorID);
              }
            }
          }
          attempt("request agent", function():void { request.userAgent = "Script/1"; });
          attempt("default agent", function():void { URLRequestDefaults.userAgent = "Script/1"; });
          // Methods: tokens alone, and GET and POST alone for code that may not use every HTTP feature.
          for each (var method:* in ["post", "GET", "PUT", "OPTIONS", "G E T", "", null]) {
            attempt("method " + method, function():void { new URLRequest().method = method; });
          }
          trace("load options refused", refusals(refused));
          // Nor read the options as the loads send them, though their namespace is public.
          var sent:Array = [
            function():* { return request.lumio_request_options::sentUserAgent; },
            function():* { return request.lumio_request_options::sentFollowRedirects; },
            function():* { return request.lumio_request_options::sentManageCookies; },
            function():* { return request.lumio_request_options::sentAuthenticate; },
            function():* { return request.lumio_request_options::sentIdleTimeout; }
          ];
          var sentRefused:Array = [];
          for each (var read:Function in sent) {
            try {
              read();
            } catch (error:SecurityError) {
              sentRefused.push(error.errorID);
            }
          }
          trace("sent options refused", refusals(sentRefused));
          var loader:URLLoader = new URLLoader();
          watch("user agent header", loader, function():void {
            trace("user agent header", "complete", JSON.stringify(loader.data));
          });
          loader.load(request);
        },
        // A request the application made, handed over on the shared events, still loads without the
        // login the application keeps for this server: the child is no application content.
        function():void {
          var asked:StaticsRequest = new StaticsRequest();
          loaderInfo.sharedEvents.dispatchEvent(asked);
          var handed:URLRequest = asked.statics.loginRequest;
          trace("handed request login", handed.lumio_request_options::loginFor(server.substring("http://".length)));
          var loader:URLLoader = new URLLoader();
          watch("handed request", loader, function():void {
            trace("handed request", "complete", JSON.stringify(loader.data));
          });
          loader.load(handed);
        },
        function():void { load("application file", "app:/text.txt", null); },
        function():void {
          Security.loadPolicyFile(other + "/policy/crossdomain.xml");
          load("policy area", other + "/policy/text.txt", null);
        },
        function():void { load("policy area header", other + "/policy/echo", "yes"); },
        function():void {
          Security.loadPolicyFile(other + "/headers/crossdomain.xml");
          load("header area", other + "/headers/echo", "yes");
        },
        function():void { load("outside the areas", other + "/text.txt", null); },
        // Redirects to the other host that carry the header field are decided by its policies again.
        function():void { load("redirect into the header area", server + "/elsewhere/headers/echo", "yes"); },
        function():void { load("redirect into the policy area", server + "/elsewhere/policy/echo", "yes"); },
        function():void { load("redirect outside the areas", server + "/elsewhere/echo", "yes"); },
        function():void {
          graphics.beginFill(0xFF0000);
          graphics.drawRect(0, 0, 4, 4);
          drawInto("draw itself", root);
          drawInto("draw its loader", loaderInfo.loader);
          var clipped:Shape = new Shape();
          clipped.graphics.beginFill(0x00FF00);
          clipped.graphics.drawRect(0, 0, 4, 4);
          addChild(clipped);
          trace("own child's parent", clipped.parent == root);
          attempt("its loader as parent", function():void { var loader:Object = root.parent; });
          attempt("its loader's root", function():void { var loaderRoot:Object = loaderInfo.loader.root; });
          attempt("its loader's content", function():void {
            var loaderContent:Object = loaderInfo.loader.loaderInfo.content;
          });
          // The stage belongs to the application: its guarded properties name both sides (2070).
          attempt("stage align", function():void { var align:String = stage.align; });
          attempt("stage videos", function():void { var planes:Object = stage.stageVideos; });
          // So is the player's sound transform.
          attempt("global sound transform", function():void { SoundMixer.soundTransform = new SoundTransform(0.5); });
          // Its LoaderInfo shows it only the listeners it may access: the application's ioError
          // listener on it is hidden, its own is seen.
          trace("loader info ioError listener", loaderInfo.hasEventListener(IOErrorEvent.IO_ERROR),
                loaderInfo.willTrigger(IOErrorEvent.IO_ERROR));
          var heard:Function = function(event:IOErrorEvent):void {};
          loaderInfo.addEventListener(IOErrorEvent.IO_ERROR, heard);
          trace("loader info own ioError listener", loaderInfo.hasEventListener(IOErrorEvent.IO_ERROR),
                loaderInfo.willTrigger(IOErrorEvent.IO_ERROR));
          loaderInfo.removeEventListener(IOErrorEvent.IO_ERROR, heard);
          clipped.mask = loaderInfo.loader;
          drawInto("draw itself masked by its loader", root);
          clipped.mask = null;
          removeChild(clipped);
          attempt("allowDomain()", function():void { Security.allowDomain(); });
          attempt("allowDomain NUL", function():void { Security.allowDomain("a\u0000b"); });
          attempt("allowInsecureDomain NUL", function():void { Security.allowInsecureDomain("a\u0000b"); });
          attempt("allowDomain", function():void { Security.allowDomain("*", "localhost"); });
          attempt("disableVEX1Loading", function():void { Security.disableVEX1Loading = true; });
          domainsAndBridges();
          loaderInfo.sharedEvents.dispatchEvent(new Event("childDone"));
        }
      ];
      next();
    }

    // The domain of its load is its own (it names its own definitions only); it lies in the child's
    // own sandbox, whose classes are its own, so the application's are not found through its base
    // (the application hands its class over on a shared event); the application's domain and LoaderInfo
    // belong to the application (2047 and 2119, nothing answered); its own security domain and loader
    // contexts that may import code; the bridges both ways.
    private function domainsAndBridges():void {
      var own:ApplicationDomain = loaderInfo.applicationDomain;
      trace("load's domain", own.getQualifiedDefinitionNames().join().split(",").sort().join(), own.getDefinition("sandbox_child") == sandbox_child,
            "finds the application's", own.hasDefinition("sandbox_loads"));
      var request:StaticsRequest = new StaticsRequest();
      loaderInfo.sharedEvents.dispatchEvent(request);
      var root:Object = request.statics;
      var roots:ApplicationDomain = root.rootDomain;
      trace("application's domain", roots.hasDefinition("sandbox_loads"));
      attempt("application's domain definition", function():void { roots.getDefinition("sandbox_loads"); });
      attempt("application's domain memory", function():void { roots.domainMemory = null; });
      attempt("application's domain names", function():void { roots.getQualifiedDefinitionNames(); });
      attempt("application's LoaderInfo domain", function():void { root.rootInfo.applicationDomain; });
      attempt("application's object of the load's domain", function():void {
        root.childDomain.getDefinition("sandbox_child");
      });
      // Its domain lies right under its own sandbox's system domain, not under the application's.
      trace("parent domain has the application's class", ApplicationDomain.currentDomain.parentDomain.hasDefinition("sandbox_loads"));
      attempt("load into the application's domain", function():void {
        new Loader().load(new URLRequest(server + "/text.txt"), new LoaderContext(false, roots));
      });
      trace("own domain", ApplicationDomain.currentDomain.getDefinition("sandbox_child") == sandbox_child,
            "code import", new LoaderContext().allowCodeImport,
            "security domain apart", SecurityDomain.currentDomain != root.rootSecurityDomain);
      loaderInfo.childSandboxBridge = {answer: function(question:String):String { return "child answers " + question; }};
      var bridge:Object = loaderInfo.parentSandboxBridge;
      var names:Array = [];
      for (var name:String in bridge) names.push(name);
      names.sort();
      bridge.added = 1;
      trace("parent bridge", bridge.greet("child"), bridge.greet({toString: null}), "two reads apart",
            bridge != loaderInfo.parentSandboxBridge, "has", "greet" in bridge, "missing" in bridge, "names", names,
            "assigned", bridge.added, "deleted", delete bridge.greet, "kept", bridge.greet != null);
      var greet:Function = bridge.greet;
      attempt("parent bridge throws", function():void { bridge.fail(); });
      trace("parent bridge function", greet("again"));
    }

    private function next():void {
      if (steps.length > 0) steps.shift()();
    }

    // The port changes from run to run.
    private function masked(text:String):String {
      return text.split(server).join("<server>").split(other).join("<other>");
    }

    // The count of the refusals and whether each is 3205.
    private function refusals(ids:Array):String {
      var others:Array = ids.filter(function(id:*, index:int, array:Array):Boolean { return id != 3205; });
      return ids.length + " all 3205 " + (others.length == 0);
    }

    private function attempt(label:String, body:Function):void {
      try {
        body();
        trace(label, "allowed");
      } catch (error:Error) {
        trace(label, masked(String(error)));
      }
    }

    private function drawInto(label:String, drawn:DisplayObject):void {
      var canvas:BitmapData = new BitmapData(2, 2, false, 0x123456);
      var matrix:String = drawn.transform.matrix.toString();
      var colors:String = drawn.transform.colorTransform.toString();
      attempt(label, function():void { canvas.draw(drawn); });
      trace(label, "pixel", canvas.getPixel(1, 1).toString(16), "matrix kept",
            drawn.transform.matrix.toString() == matrix, "colours kept",
            drawn.transform.colorTransform.toString() == colors);
    }

    private function watch(label:String, target:IEventDispatcher, done:Function):void {
      held.push(target);
      target.addEventListener(HTTPStatusEvent.HTTP_STATUS, function(event:HTTPStatusEvent):void {
        trace(label, "httpStatus", event.status);
      });
      target.addEventListener(IOErrorEvent.IO_ERROR, function(event:IOErrorEvent):void {
        trace(label, "ioError", event.errorID);
        next();
      });
      target.addEventListener(SecurityErrorEvent.SECURITY_ERROR, function(event:SecurityErrorEvent):void {
        trace(label, "securityError", event.errorID, masked(event.text));
        next();
      });
      target.addEventListener(Event.COMPLETE, function(event:Event):void {
        done();
        next();
      });
    }

    private function load(label:String, url:String, test:String):void {
      var loader:URLLoader = new URLLoader();
      var request:URLRequest = new URLRequest(url);
      if (test != null) request.requestHeaders = [new URLRequestHeader("X-Test", test)];
      watch(label, loader, function():void { trace(label, "complete", JSON.stringify(loader.data)); });
      loader.load(request);
    }

    private function stream(label:String, url:String):void {
      var reader:URLStream = new URLStream();
      watch(label, reader, function():void { trace(label, "complete", reader.bytesAvailable); });
      reader.load(new URLRequest(url));
    }

    private function sound(label:String, url:String):void {
      var request:URLRequest = new URLRequest(url);
      request.method = "POST";
      request.data = "a=1";
      var played:Sound = new Sound();
      watch(label, played, function():void { trace(label, "complete"); });
      played.load(request);
    }
  }

  // Asks the loader for its class on the shared events: the listener stores it in the event.
  class StaticsRequest extends Event {
    public var statics:Object;

    public function StaticsRequest() {
      super("askStatics");
    }
  }
}

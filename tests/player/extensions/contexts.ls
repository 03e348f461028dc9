// Extension contexts over the test bundle's packages: which listed extensions were registered (and
// their directories), context creation, function lookup, disposal and the context finaliser, the kept
// script value, stale handles, and a status event posted from a native thread arriving after the call.
package {
  import lumio.display.Sprite;
  import lumio.events.StatusEvent;
  import lumio.external.ExtensionContext;
  import lumio.filesystem.File;

  public class contexts extends Sprite {
    public function contexts() {
      registry();
      lifecycle();
      handles();
      status();
    }

    private static function attempt(label:String, body:Function):void {
      try {
        trace(label + ": " + body());
      } catch (error:Error) {
        trace(label + ": " + Object(error).constructor + " " + error.errorID + " " + error.message);
      }
    }

    private static function tail(path:String):String {
      return path.substr(path.indexOf("META-INF"));
    }

    private function registry():void {
      var ids:Array = ["com.lumio.test.ext", "com.lumio.test.default", "com.lumio.test.nosymbol", "com.lumio.test.noplatform",
                       "com.lumio.test.malformed", "com.lumio.test.nolibrary", "com.lumio.test.absent", "com.lumio.test.unlisted",
                       "COM.LUMIO.TEST.EXT"];
      for each (var id:String in ids) {
        attempt("directory " + id, function():Object {
          var directory:File = ExtensionContext.getExtensionDirectory(id);
          return tail(directory.nativePath) + " exists=" + directory.exists;
        });
        attempt("context " + id, function():Object { return ExtensionContext.createExtensionContext(id, "main") != null; });
      }
      attempt("directory null", function():Object { return ExtensionContext.getExtensionDirectory(null); });
      attempt("context null", function():Object { return ExtensionContext.createExtensionContext(null, "main"); });
      // The later "default" entry names the real initialiser; the initialiser had no current context.
      var fallback:ExtensionContext = ExtensionContext.createExtensionContext("com.lumio.test.default", "main");
      attempt("default initializer code", function():Object { return fallback.call("initializerCode"); });
      var bare:ExtensionContext = ExtensionContext.createExtensionContext("com.lumio.test.nosymbol", "main");
      attempt("no symbol call", function():Object { return bare.call("echo", 1); });
      var empty:ExtensionContext = ExtensionContext.createExtensionContext("com.lumio.test.ext", "empty");
      attempt("empty type call", function():Object { return empty.call("echo", 1); });
      var made:ExtensionContext = new ExtensionContext();
      attempt("constructed call", function():Object { return made.call("echo", 1); });
      made.dispose();
      attempt("constructed disposed", function():Object { return made.scriptData; });
    }

    private function lifecycle():void {
      var context:ExtensionContext = ExtensionContext.createExtensionContext("com.lumio.test.ext", "main");
      attempt("missing function", function():Object { return context.call("noSuchFunction"); });
      attempt("null function name", function():Object { return context.call(null); });
      attempt("first entry of a name", function():Object { return context.call("functionData"); });
      attempt("no arguments", function():Object { return context.call("countArguments"); });
      attempt("three arguments", function():Object { return context.call("countArguments", 1, null, undefined); });
      attempt("scriptData at first", function():Object { return context.scriptData; });
      var kept:Object = {name: "kept"};
      context.scriptData = kept;
      attempt("scriptData kept", function():Object { return context.scriptData === kept; });
      var before:int = int(context.call("finalizerCount"));
      context.dispose();
      context.dispose();
      var other:ExtensionContext = ExtensionContext.createExtensionContext("com.lumio.test.ext", "main");
      attempt("finalizer runs once", function():Object { return int(other.call("finalizerCount")) - before; });
      attempt("post to a disposed context", function():Object { return other.call("postToFinalized"); });
      attempt("call after dispose", function():Object { return context.call("echo", 1); });
      attempt("scriptData after dispose", function():Object { return context.scriptData; });
      attempt("scriptData set after dispose", function():Object { context.scriptData = 1; return "set"; });
    }

    private function handles():void {
      var context:ExtensionContext = ExtensionContext.createExtensionContext("com.lumio.test.ext", "main");
      attempt("keep", function():Object { return context.call("keep", "held " + context); });
      attempt("kept integer later", function():Object { return context.call("returnKeptInteger"); });
      attempt("kept string later", function():Object { return context.call("returnKeptString"); });
      // Strings held only by their handles while the heap fills stay alive until the call returns.
      attempt("many strings intact", function():Object { return context.call("manyStrings", 60000); });
    }

    private function status():void {
      var context:ExtensionContext = ExtensionContext.createExtensionContext("com.lumio.test.ext", "main");
      var returned:Boolean = false;
      context.addEventListener(StatusEvent.STATUS, function(event:StatusEvent):void {
        trace("status " + event.code + " " + event.level + " bubbles=" + event.bubbles + " cancelable=" + event.cancelable +
              " after the call=" + returned + " target=" + (event.target == context));
      });
      trace("post " + context.call("post", "from a thread"));
      returned = true;
      // Nobody listens on this one: its "error" event is reported.
      var unheard:ExtensionContext = ExtensionContext.createExtensionContext("com.lumio.test.ext", "main");
      trace("post unheard " + unheard.call("post", "unheard code", "error"));
    }
  }
}

// Loaded by sandbox_toplevels from its own folder and from the loopback server: it reads and sets
// marks on its Object, Array and Sprite prototypes, and trades values with its loader on the shared
// events (see sandbox_toplevels.ls), and asks natives of its own objects and of its loader's for
// values; its timeline places a clip of no class of its own, and it tells its loader when it is done.
// Loaded again (its URL's query "again"), it only asks for its fonts and makes display objects. Played
// as the root movie, it only says so.
package {
  import lumio.display.Bitmap;
  import lumio.display.BridgeProxyForger;
  import lumio.display.BitmapData;
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.display.Scene;
  import lumio.display.Sprite;
  import lumio.display.Stage;
  import lumio.events.Event;
  import lumio.events.TimerEvent;
  import lumio.geom.Point;
  import lumio.net.URLRequest;
  import lumio.system.ApplicationDomain;
  import lumio.system.Security;
  import lumio.system.lumio_sandbox_bridge;
  import lumio.text.Font;
  import lumio.text.TextField;
  import lumio.utils.ByteArray;
  import lumio.utils.Timer;

  public class sandbox_toplevels_child extends MovieClip {
    public var clip:MovieClip;
    private var label:String;
    private var rootStage:Object;

    public function sandbox_toplevels_child() {
      if (loaderInfo.loader == null) {
        trace("child played alone");
        return;
      }
      if (loaderInfo.url.indexOf("?again") >= 0) {
        // The sandbox outlives the first child: its marks are still there (enumerated by the font
        // tables too, so they go first).
        trace("again child sees its sandbox's Object mark", {}.childMark);
        delete Object.prototype.childMark;
        trace("again child's fonts", Font.enumerateFonts(false).length, "its sprite instanceof Sprite",
              new Sprite() instanceof Sprite, "its text field's text", JSON.stringify(new TextField().text));
        return;
      }
      label = Security.sandboxType == "remote" ? "remote" : "same";
      trace(label, "child sees Object mark", {}.rootMark, "Array mark", [].rootMark, "Sprite mark",
            Sprite.prototype.rootMark);
      Object.prototype.childMark = label;
      Array.prototype.childMark = label;
      Sprite.prototype.childMark = label;
      var probe:Probe = new Probe();
      probe.childObject = {};
      probe.childArray = [];
      probe.childThrows = function():void { throw new TypeError("the " + label + " child refuses"); };
      loaderInfo.sharedEvents.dispatchEvent(probe);
      rootStage = probe.rootStage;
      trace(label, "child gets an Object", probe.rootObject is Object, "instanceof Object",
            probe.rootObject instanceof Object, "an Array", probe.rootArray is Array, "instanceof Array",
            probe.rootArray instanceof Array, "a Sprite", probe.rootSprite is Sprite, "instanceof Sprite",
            probe.rootSprite instanceof Sprite, "its Array mark", probe.rootArray.childMark);
      // Its timeline's clip of no class of its own is a MovieClip of the child's toplevel.
      addEventListener(Event.ENTER_FRAME, tellPlacedClip);
      // A native makes its values with the classes of the object it runs for.
      var sprite:Sprite = probe.rootSprite;
      trace(label, "child's point from its own sprite instanceof Point", new Sprite().localToGlobal(new Point()) instanceof Point,
            "from the root's", sprite.localToGlobal(new Point()) instanceof Point, "is Point",
            sprite.localToGlobal(new Point()) is Point);
      try {
        new Loader().loadBytes(new ByteArray());
      } catch (error:ArgumentError) {
        trace(label, "child's Loader throws", error.errorID, "instanceof ArgumentError", error instanceof ArgumentError);
      }
      // The domain its load named is bound to its own toplevel: definitions are read there.
      var domain:ApplicationDomain = loaderInfo.applicationDomain;
      trace(label, "child's domain instanceof ApplicationDomain", domain instanceof ApplicationDomain,
            "its Vector.<String> is the child's own", domain.getDefinition("Vector.<String>") == Vector.<String>,
            "its parent instanceof ApplicationDomain", domain.parentDomain instanceof ApplicationDomain);
      // Values through the root's bridge: copies made of this toplevel's classes on the way back.
      // Whatever this world's streams default to, the bridge's own are AMF3.
      ByteArray.defaultObjectEncoding = 0;
      var bridge:Object = loaderInfo.parentSandboxBridge;
      var answer:Object = bridge.mark({list: [label], text: "from the " + label + " child"},
                                      function(value:Object):Array {
                                        trace(label, "child's callback gets instanceof Object", value instanceof Object);
                                        return [value];
                                      });
      trace(label, "child's bridge answer instanceof Object", answer instanceof Object, "its array instanceof Array",
            answer.list instanceof Array, answer.text);
      // A bridge function read as a value calls across too: what it throws arrives made of this world.
      var refuse:Function = bridge.refuse;
      try {
        refuse();
      } catch (error:Error) {
        trace(label, "child's bridge function throws", error.name, error.message, "instanceof Error", error instanceof Error);
      }
      // Copies into the root's world (named by its stage) are refused unless this sandbox may script it:
      // what they would answer would hand it the root's prototypes.
      var copied:Object = Security.duplicateSandboxBridgeOutputArgument(rootStage, {});
      var args:Array = Security.duplicateSandboxBridgeInputArguments(rootStage, [{}]);
      var through:Function = Security.createSandboxBridgeProxyFunction(function(value:Object = null):Object { return value; }, null,
                                                                       rootStage, rootStage) as Function;
      var passed:Object = through({});
      var engineCopies:Array = Security.lumio_sandbox_bridge::copyForBridge(rootStage, [{}]);
      var engineProxy:Object = Security.lumio_sandbox_bridge::proxyFunctionForBridge(trace, null, rootStage, rootStage);
      trace(label, "child's copies into the root's world", copied != null, args != null, passed != null,
            "through the engine's", engineCopies != null, "the engine's proxy made", engineProxy != null);
      if (engineCopies != null) engineCopies[0].constructor.prototype.copiedMark = label;
      ByteArray.defaultObjectEncoding = 3;
      try {
        var forged:Object = BridgeProxyForger.forge({shared: {}});
        forged.shared.constructor.prototype.copiedMark = label;
        trace(label, "child's own bridge proxy made");
      } catch (error:ArgumentError) {
        trace(label, "child's own bridge proxy throws", error.errorID);
      }
      if (copied != null) copied.constructor.prototype.copiedMark = label;
      if (passed != null) passed.constructor.prototype.copiedMark = label;
      loaderInfo.childSandboxBridge = {
        echo: function(value:Object):Object {
          trace(label, "child's bridge gets instanceof Object", value instanceof Object, "its array instanceof Array",
                value.list instanceof Array);
          value.list.push(label);
          return value;
        }
      };
      try {
        probe.rootThrows();
      } catch (error:RangeError) {
        trace(label, "child catches", error.message, "instanceof RangeError", error instanceof RangeError);
      }
    }

    private function tellPlacedClip(event:Event):void {
      removeEventListener(Event.ENTER_FRAME, tellPlacedClip);
      // What a native makes for the child's own code is of the child's toplevel.
      trace(label, "child's placed clip instanceof MovieClip", clip instanceof MovieClip, "its scene instanceof Scene",
            currentScene instanceof Scene);
      // The stage is the core's one Stage, of the application's toplevel: the same object for every
      // sandbox (its listeners and settings are one), a Stage by type but not by this toplevel's prototype.
      trace(label, "child's stage is Stage", stage is Stage, "instanceof Stage", stage instanceof Stage, "is the root's",
            stage === rootStage);
      // The events the engine makes with no script running are of the child's classes too.
      tellEvent("ENTER_FRAME", event);
      var timer:Timer = new Timer(1, 1);
      timer.addEventListener(TimerEvent.TIMER, function(event:TimerEvent):void {
        tellEvent("TIMER", event);
        var images:Loader = new Loader();
        images.contentLoaderInfo.addEventListener(Event.COMPLETE, function(event:Event):void {
          tellEvent("COMPLETE", event);
          var image:Object = images.content;
          trace(label, "child's image instanceof Bitmap", image instanceof Bitmap, "its pixels instanceof BitmapData",
                image.bitmapData instanceof BitmapData, "sees the root's Object mark", "rootMark" in image);
          loaderInfo.sharedEvents.dispatchEvent(new Event("done"));
        });
        images.load(new URLRequest("image.png"));
      });
      timer.start();
    }

    private function tellEvent(name:String, event:Event):void {
      trace(label, "child's", name, "instanceof Event", event instanceof Event, "sees the root's Object mark", "rootMark" in event);
    }
  }

  // What the child and its loader hand each other.
  class Probe extends Event {
    public var childObject:Object;
    public var childArray:Array;
    public var childThrows:Function;
    public var rootObject:Object;
    public var rootArray:Array;
    public var rootSprite:Object;
    public var rootThrows:Function;
    public var rootStage:Object;

    public function Probe() {
      super("probe");
    }
  }
}

// Movie code may name the engine's package and namespace, but it makes no bridge proxy of its own.
package lumio.display {
  import lumio.system.lumio_sandbox_bridge;

  public class BridgeProxyForger {
    public static function forge(wrapped:Object):Object {
      return LoaderInfo.lumio_sandbox_bridge::proxyForBridge(wrapped);
    }
  }
}

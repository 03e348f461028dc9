// What is known about a loaded movie or image. Everything is native but the parameters, copied on
// every read so that no reader can change another's, the sandbox bridges as other security contexts
// see them (through the engine's copying proxy), and dispatchEvent, which a LoaderInfo refuses.
package lumio.display {
  import lumio.errors.IllegalOperationError;
  import lumio.events.Event;
  import lumio.events.EventDispatcher;
  import lumio.events.UncaughtErrorEvents;
  import lumio.system.ApplicationDomain;
  import lumio.system.lumio_sandbox_bridge;
  import lumio.utils.ByteArray;

  [native(cls="LoaderInfoClass", instance="LoaderInfoObject", methods="auto", construct="none")]
  public class LoaderInfo extends EventDispatcher {
    public function LoaderInfo() {
      super();
    }

    private native function _getArgs():Object;
    private native function _getUncaughtErrorEvents():UncaughtErrorEvents;
    private native function _setUncaughtErrorEvents(value:UncaughtErrorEvents):void;

    public native function get loaderURL():String;
    public native function get url():String;
    public native function get content():DisplayObject;
    public native function get loader():Loader;
    public native function get bytesLoaded():uint;
    public native function get bytesTotal():uint;
    public native function get bytes():ByteArray;
    public native function get width():int;
    public native function get height():int;
    public native function get frameRate():Number;
    public native function get contentType():String;
    public native function get applicationDomain():ApplicationDomain;
    public native function get sharedEvents():EventDispatcher;
    public native function get sameDomain():Boolean;
    public native function get childAllowsParent():Boolean;
    public native function get parentAllowsChild():Boolean;
    public native function get lmvVersion():uint;
    public native function get lumioScriptVersion():uint;
    public native function get isURLInaccessible():Boolean;
    // A bridge reads as itself in the security context that stored it, else as a new proxy on every
    // read that copies values across.
    public function get parentSandboxBridge():Object { return bridgeForCaller(_getParentSandboxBridge(), true); }
    public native function set parentSandboxBridge(door:Object):void;
    public function get childSandboxBridge():Object { return bridgeForCaller(_getChildSandboxBridge(), false); }
    public native function set childSandboxBridge(door:Object):void;
    private native function _getParentSandboxBridge():Object;
    private native function _getChildSandboxBridge():Object;
    // Whether the running code's security context stored the parent (or child) bridge.
    private native function _callerStoredBridge(parent:Boolean):Boolean;

    private function bridgeForCaller(bridge:Object, parent:Boolean):Object {
      return bridge == null || _callerStoredBridge(parent) ? bridge : _bridgeProxy(bridge);
    }

    // Only the bridge getters make a proxy: movie code asking here, directly or through any function
    // that calls it for it, gets ArgumentError 2012.
    lumio_sandbox_bridge static function proxyForBridge(bridge:Object):Object {
      Error.throwError(ArgumentError, 2012, "SandboxBridgeProxy");
      return null;
    }
    private static native function _bridgeProxy(bridge:Object):Object;
    // Whether the function that asks was called by engine code (no movie's).
    private static native function _calledByEngineCode():Boolean;

    // The LoaderInfo of the movie that defined object's class (debugging support only: null otherwise).
    public static native function getLoaderInfoByDefinition(object:Object):LoaderInfo;

    // A shallow copy of the movie's parameters, new on every read.
    public function get parameters():Object {
      var args:Object = _getArgs();
      var copy:Object = new Object();
      for (var key:String in args) copy[key] = args[key];
      return copy;
    }

    public function get uncaughtErrorEvents():UncaughtErrorEvents {
      return uncaughtErrorEventsOf(_getUncaughtErrorEvents, _setUncaughtErrorEvents);
    }

    // The dispatcher read, or else a new one, stored: a loader's and its info's are made on first read.
    internal static function uncaughtErrorEventsOf(read:Function, store:Function):UncaughtErrorEvents {
      var events:UncaughtErrorEvents = read();
      if (!events) {
        events = new UncaughtErrorEvents();
        store(events);
      }
      return events;
    }

    override public function dispatchEvent(event:Event):Boolean {
      Error.throwError(IllegalOperationError, 2118);
      return false;
    }
  }
}

// A context of a native extension: script code asks for one by extension ID and context type, calls
// the context's native functions by name, keeps one value on it, hears the "status" events its native
// code posts (from any thread), and disposes it when done.
package lumio.external {
  import lumio.events.EventDispatcher;
  import lumio.filesystem.File;

  [native(cls="ExtensionContextClass", instance="ExtensionContextObject", methods="auto", create="instance")]
  public final class ExtensionContext extends EventDispatcher {
    private static const kInvalidParamError:uint = 2004;

    public function ExtensionContext() {
      super();
    }

    // Null for an extension the application does not have, or one that cannot be initialised.
    public static function createExtensionContext(extensionID:String, contextType:String):ExtensionContext {
      if (extensionID == null) Error.throwError(ArgumentError, kInvalidParamError);
      return _createExtensionContext(extensionID, contextType);
    }

    // The extension's folder inside the application.
    public static function getExtensionDirectory(extensionID:String):File {
      return new File(_getExtensionDirectory(extensionID));
    }

    public function call(functionName:String, ...args):Object {
      return _call(functionName, args);
    }

    public native function dispose():void;

    // IllegalOperationError 3501 once the context is disposed.
    public function get scriptData():Object {
      return getLumioScriptData();
    }

    public function set scriptData(value:Object):void {
      setLumioScriptData(value);
    }

    private static native function _createExtensionContext(extensionID:String, contextType:String):ExtensionContext;
    private static native function _getExtensionDirectory(extensionID:String):String;
    private native function _call(functionName:String, args:Array):Object;
    private native function getLumioScriptData():Object;
    private native function setLumioScriptData(value:Object):void;
  }
}

// The calling content's sandbox: its name, the domains it lets script it, the extra policy files it
// asks for, its exact-domain setting, the legacy-loading setting and the copies of values that pass
// through the sandbox bridge. This player has no host page.
package lumio.system {
  import lumio.utils.ByteArray;

  // What the engine's bridge proxies copy values through.
  public namespace lumio_sandbox_bridge = "lumio:sandbox-bridge";

  [native(cls="SecurityClass", methods="auto")]
  public final class Security {
    public static const REMOTE:String = "remote";
    public static const LOCAL_WITH_FILE:String = "localWithFile";
    public static const LOCAL_WITH_NETWORK:String = "localWithNetwork";
    public static const LOCAL_TRUSTED:String = "localTrusted";
    public static const APPLICATION:String = "application";

    public function Security() {}

    // "application" for content under the application root, else its realm's sandbox name.
    public static native function get sandboxType():String;
    public static function get pageDomain():String { return null; }
    public static native function get exactSettings():Boolean;
    // SecurityError 2054 once the setting was used.
    public static native function set exactSettings(value:Boolean):void;
    // "*" or host names whose content may script the caller's (ArgumentError 2001 without any;
    // SecurityError 3207 from application content, 2052 for a name holding NUL).
    public static native function allowDomain(...domains):void;
    // As allowDomain, letting http content script https content too.
    public static native function allowInsecureDomain(...domains):void;
    // An extra policy file, fetched when the caller may read data from its URL (TypeError 2007 for
    // null).
    public static native function loadPolicyFile(url:String):void;
    public static function showSettings(panel:String = "default"):void {}

    // Whether this player refuses movies of the legacy script version (nothing it loads is).
    private static var legacyLoadingDisabled:Boolean = false;
    public static function get disableVEX1Loading():Boolean { return legacyLoadingDisabled; }
    // SecurityError 2110 unless the caller may access the stage's owner, which holds version-3 code.
    public static function set disableVEX1Loading(value:Boolean):void {
      _checkMayDisableLegacyLoading();
      legacyLoadingDisabled = value;
    }
    private static native function _checkMayDisableLegacyLoading():void;

    // The values a sandbox bridge passes, copied into the script world that owns world (each
    // toplevel is a world, named by any object of it): null when world is no object, args is null or
    // too long, or world is neither the caller's own nor one its security context may script.
    public static function duplicateSandboxBridgeInputArguments(world:Object, args:Array):Array {
      return isBridgeWorld(world) && _callerMayReach(world) ? copyArguments(world, args) : null;
    }

    // A value a bridge call returns, copied back into the caller's world (null as above).
    public static function duplicateSandboxBridgeOutputArgument(world:Object, value:*):* {
      return isBridgeWorld(world) && _callerMayReach(world) ? copyAcrossBridge([value], world)[0] : null;
    }

    // A function that copies its arguments into inputWorld, calls func there with thisArg and copies
    // the result back into outputWorld (TypeError 1009 for a null func, 1010 for an undefined one).
    // Its copies are refused as the two above are, for whoever calls it.
    public static function createSandboxBridgeProxyFunction(func:*, thisArg:*, inputWorld:Object,
                                                            outputWorld:Object):Object {
      return function(...args):* {
        var copied:Array = duplicateSandboxBridgeInputArguments(inputWorld, args);
        if (func === undefined) Error.throwError(TypeError, 1010);
        if (func == null) Error.throwError(TypeError, 1009);
        return duplicateSandboxBridgeOutputArgument(outputWorld, func.apply(thisArg, copied));
      };
    }

    // The engine's own bridge copies, for the bridge proxies whose worlds the engine chose: into the
    // bridge owner's world too, which the proxy's reader may not script. Called by movie code, they
    // are refused as the public ones are.
    lumio_sandbox_bridge static function copyForBridge(world:Object, values:Array):Array {
      return isBridgeWorld(world) && (_calledByEngineCode() || _callerMayReach(world)) ? copyAcrossBridge(values, world)
                                                                                        : null;
    }

    // A bridge function as its reader sees it (null when movie code asks for one).
    lumio_sandbox_bridge static function proxyFunctionForBridge(func:Function, thisArg:*, ownWorld:Object,
                                                                readerWorld:Object):Object {
      return _calledByEngineCode() ? bridgeProxyFunction(func, thisArg, ownWorld, readerWorld) : null;
    }

    private static function copyArguments(world:Object, args:Array):Array {
      return args == null || args.length >= 0x20000000 ? null : copyAcrossBridge(args, world);
    }

    // A proxy function the engine makes for a function that crossed over: the arguments are copied
    // into the function's own world, its result and what it throws into the reader's.
    private static function bridgeProxyFunction(func:Function, thisArg:*, ownWorld:Object, readerWorld:Object):Object {
      return function(...args):* {
        var copied:Array = isBridgeWorld(ownWorld) ? copyArguments(ownWorld, args) : null;
        var result:*;
        var thrown:Boolean = false;
        try {
          result = func.apply(thisArg, copied);
        } catch (error:*) {
          thrown = true;
          result = error;
        }
        // A copy that fails throws a new Error of this world, never what the other world threw.
        var copy:*;
        try {
          copy = copyAcrossBridge([result], readerWorld)[0];
        } catch (failure:*) {
          throw new Error("A value could not be copied across the sandbox bridge.");
        }
        if (thrown) throw copy;
        return copy;
      };
    }

    private static function isBridgeWorld(world:Object):Boolean {
      return world != null && (typeof(world) == "object" || typeof(world) == "function");
    }

    // Whether world is the calling movie code's own world, or one its security context may script.
    private static native function _callerMayReach(world:Object):Boolean;
    // Whether the function that asks was called by engine code (no movie's).
    private static native function _calledByEngineCode():Boolean;
    // The Security class of the world that owns world.
    private static native function _worldSecurity(world:Object):Object;

    // Everything but functions goes through one AMF3 stream, in order, read back by the destination
    // world's Security class. The streams are AMF3 whatever either world's default encoding.
    private static function copyAcrossBridge(values:Array, world:Object):Array {
      var stream:ByteArray = new ByteArray();
      stream.objectEncoding = 3;
      for (var i:int = 0; i < values.length; i++) {
        if (!(values[i] is Function)) stream.writeObject(values[i]);
      }
      var destination:Object = _worldSecurity(world);
      return destination.readAcrossBridge(values, stream, world);
    }

    // Run in the destination world, so that what it makes is of that world's classes: the stream's
    // values are read from a copy of its bytes of this world's ByteArray (from the stream itself when
    // it is of this world); functions become proxy functions calling back into their own world (null
    // when making one fails); errors and regular expressions become new instances with the read
    // object's properties. Private: every world's Security class shares these traits, so only this
    // class's code reaches it.
    private static function readAcrossBridge(values:Array, written:ByteArray, world:Object):Array {
      var stream:ByteArray = written;
      if (!(written instanceof ByteArray)) {
        stream = new ByteArray();
        stream.objectEncoding = 3;
        stream.writeBytes(written);
      }
      stream.position = 0;
      var copies:Array = new Array(values.length);
      for (var i:int = 0; i < values.length; i++) {
        var value:* = values[i];
        if (value is Function) {
          try {
            copies[i] = bridgeProxyFunction(value, null, value, world);
          } catch (error:*) {
            copies[i] = null;
          }
          continue;
        }
        var read:* = stream.readObject();
        if (value is Error) {
          var error:Error = new Error(value.message, value.errorID);
          error.name = value.name;
          for (var key:String in read) error[key] = read[key];
          read = error;
        } else if (value is RegExp) {
          var flags:String = (value.global ? "g" : "") + (value.ignoreCase ? "i" : "") + (value.multiline ? "m" : "") +
                             (value.dotall ? "s" : "") + (value.extended ? "x" : "");
          var pattern:RegExp = new RegExp(value.source, flags);
          pattern.lastIndex = value.lastIndex;
          read = pattern;
        }
        copies[i] = read;
      }
      return copies;
    }
  }

  // The settings panels showSettings names.
  public final class SecurityPanel {
    public static const DEFAULT:String = "default";
    public static const PRIVACY:String = "privacy";
    public static const LOCAL_STORAGE:String = "localStorage";
    public static const MICROPHONE:String = "microphone";
    public static const CAMERA:String = "camera";
    public static const DISPLAY:String = "display";
    public static const SETTINGS_MANAGER:String = "settingsManager";

    public function SecurityPanel() {}
  }

  // The privileges a sandbox may hold.
  public final class SecurityPrivilege {
    public static const FILE:String = "file";
    public static const FILE_READ:String = "fileRead";
    public static const FILE_WRITE:String = "fileWrite";
    public static const FILE_APPSTORE:String = "fileAppstore";
    public static const FILE_PATHACCESS:String = "filePathAccess";
    public static const FILE_TEMP:String = "fileTemp";
    public static const FILE_WRITE_RESOURCE:String = "fileWriteResource";
    public static const HTTP_ALL:String = "httpAll";
    public static const HTML:String = "html";
    public static const WINDOW:String = "window";
    public static const SCREEN:String = "screen";

    public function SecurityPrivilege() {}
  }
}

// Calls between content and the container that hosts it. This device has no container: the class is
// unavailable, calls into the container raise Error 2067, and the callbacks content registers are
// kept (the last registration under a name replaces the earlier one) without anyone to call them.
package lumio.external {
  public final class ExternalInterface {
    private static const kNotAvailable:uint = 2067;
    private static const kParameterNull:uint = 2007;

    public static var marshallExceptions:Boolean = false;
    private static var callbacks:Object = {};

    public function ExternalInterface() {}

    public static function get available():Boolean {
      return false;
    }

    // The container's name for this player; none without a container.
    public static function get objectID():String {
      return null;
    }

    public static function addCallback(functionName:String, closure:Function):void {
      if (functionName == null) Error.throwError(TypeError, kParameterNull, "functionName");
      if (closure == null) {
        delete callbacks[functionName];
      } else {
        callbacks[functionName] = closure;
      }
    }

    public static function call(functionName:String, ... args):* {
      if (!available) Error.throwError(Error, kNotAvailable);
      return null;
    }
  }
}

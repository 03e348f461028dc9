// A movie of the first script generation shown in the display list. Calls between the two sides
// travel as AMF3-encoded argument arrays in a ByteArray; callbacks the legacy side may call are kept
// by name.
package lumio.display {
  import lumio.errors.IllegalOperationError;
  import lumio.utils.ByteArray;
  import lumio.net.ObjectEncoding;

  [native(cls="VEX1MovieClass", instance="VEX1MovieObject", methods="auto", create="instance")]
  public class VEX1Movie extends DisplayObject {
    private var callbackTable:Object;

    public function VEX1Movie() {
      callbackTable = new Object();
      super();
      _setCallLS3(_callLS3);
    }

    private native function get _interopAvailable():Boolean;
    // Calls the legacy-side function with the arguments in bytes, leaving its result in bytes.
    private native function _callLS2(functionName:String, bytes:ByteArray):void;
    private native function _setCallLS3(callback:Function):void;

    public function addCallback(functionName:String, closure:Function):void {
      if (!_interopAvailable) Error.throwError(IllegalOperationError, 2014);
      callbackTable[functionName] = closure;
    }

    // The result the legacy side wrote back, or null when it wrote none.
    public function call(functionName:String, ...args):* {
      if (!_interopAvailable) Error.throwError(IllegalOperationError, 2014);
      var bytes:ByteArray = new ByteArray();
      bytes.objectEncoding = ObjectEncoding.AMF3;
      bytes.writeObject(args);
      _callLS2(functionName, bytes);
      return bytes.length != 0 ? bytes.readObject() : null;
    }

    // Runs a registered callback for the legacy side: the arguments come in data, the result goes
    // back in it.
    private function _callLS3(functionName:String, data:ByteArray):void {
      var fn:Function = callbackTable[functionName];
      if (fn == null) Error.throwError(Error, 2133, functionName);
      var args:Array = data.readObject();
      var result:* = fn.apply(null, args);
      data.position = 0;
      data.length = 0;
      data.writeObject(result);
    }
  }
}

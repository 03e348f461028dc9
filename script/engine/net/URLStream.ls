// A URL's bytes as they arrive: "open", "progress" with each block, "httpStatus", then "complete" or
// "ioError". A stream with "httpResponseStatus" listeners when its load begins hears the answer's status
// and header fields first, and reads an error answer (status 400 and above) whole, to "complete". The native half runs the load and keeps the bytes that arrived; each read here first moves
// them to the end of the read buffer.
package lumio.net {
  import lumio.events.EventDispatcher;
  import lumio.utils.ByteArray;
  import lumio.utils.IDataInput;

  [native(cls="URLStreamClass", instance="URLStreamObject", methods="auto", create="instance")]
  public class URLStream extends EventDispatcher implements IDataInput {
    private var _buffer:ByteArray = new ByteArray();
    // The request of the running load.
    private var _request:URLRequest;

    public function URLStream() {
      super();
    }

    private native function _load(request:URLRequest):void;
    private native function _close():void;
    private native function _takeBytes(into:ByteArray):void;
    public native function get connected():Boolean;

    public function load(request:URLRequest):void {
      _buffer = new ByteArray();
      _load(request);
      _request = request;
    }

    // Asked for by the native side as the answer's status arrives, before its event goes out.
    internal function noteResponseURL(responseURL:String):void {
      if (_request != null) _request._responseURL = responseURL;
    }

    public function close():void {
      _close();
    }

    private function get _bytes():ByteArray {
      _takeBytes(_buffer);
      return _buffer;
    }

    public function get bytesAvailable():uint { return _bytes.bytesAvailable; }
    public function readBytes(bytes:ByteArray, offset:uint = 0, length:uint = 0):void {
      _bytes.readBytes(bytes, offset, length);
    }
    public function readBoolean():Boolean { return _bytes.readBoolean(); }
    public function readByte():int { return _bytes.readByte(); }
    public function readUnsignedByte():uint { return _bytes.readUnsignedByte(); }
    public function readShort():int { return _bytes.readShort(); }
    public function readUnsignedShort():uint { return _bytes.readUnsignedShort(); }
    public function readInt():int { return _bytes.readInt(); }
    public function readUnsignedInt():uint { return _bytes.readUnsignedInt(); }
    public function readFloat():Number { return _bytes.readFloat(); }
    public function readDouble():Number { return _bytes.readDouble(); }
    public function readMultiByte(length:uint, charSet:String):String { return _bytes.readMultiByte(length, charSet); }
    public function readUTF():String { return _bytes.readUTF(); }
    public function readUTFBytes(length:uint):String { return _bytes.readUTFBytes(length); }
    public function readObject():* { return _bytes.readObject(); }
    public function get objectEncoding():uint { return _buffer.objectEncoding; }
    public function set objectEncoding(version:uint):void { _buffer.objectEncoding = version; }
    public function get endian():String { return _buffer.endian; }
    public function set endian(type:String):void { _buffer.endian = type; }
  }
}

// The bytes of a picked or captured picture, read as they are announced: open() starts the encoding
// off the player's thread and "progress" tells each step of 8192 bytes, then "complete" ("close" when
// closed first, "ioError" 2032 when the picture cannot be had). Each read first moves the announced
// bytes to the end of the read buffer; before the picture is encoded reads throw IOError 2029.
package lumio.media {
  import lumio.events.EventDispatcher;
  import lumio.utils.ByteArray;
  import lumio.utils.IDataInput;

  [native(cls="InputMediaStreamClass", instance="InputMediaStreamObject", methods="auto", create="instance")]
  public class InputMediaStream extends EventDispatcher implements IDataInput {
    private var _buffer:ByteArray = new ByteArray();

    public function InputMediaStream() {
      super();
    }

    public native function open():void;
    public native function close():void;
    public native function get endian():String;
    public native function set endian(value:String):void;
    public native function get objectEncoding():uint;
    public native function set objectEncoding(value:uint):void;
    private native function _takeBytes(into:ByteArray):void;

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
  }
}

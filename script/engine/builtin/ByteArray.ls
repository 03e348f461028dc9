// ByteArray: a growable byte buffer with typed reads and writes, compression and atomic
// operations for buffers shared between workers. The buffer and its operations are native.
package lumio.utils {
  public final class CompressionAlgorithm {
    public static const ZLIB:String = "zlib";
    public static const DEFLATE:String = "deflate";
    public static const LZMA:String = "lzma";

    public function CompressionAlgorithm() {}
  }

  internal interface IDataInput2 extends IDataInput {}

  internal interface IDataOutput2 extends IDataOutput {}

  [native(cls="ByteArrayClass", instance="ByteArrayObject", methods="auto", create="class")]
  public class ByteArray implements IDataInput2, IDataOutput2 {
    public function ByteArray() {}

    public native function readBytes(bytes:ByteArray, offset:uint = 0, length:uint = 0):void;
    public native function readBoolean():Boolean;
    public native function readByte():int;
    public native function readUnsignedByte():uint;
    public native function readShort():int;
    public native function readUnsignedShort():uint;
    public native function readInt():int;
    public native function readUnsignedInt():uint;
    public native function readFloat():Number;
    public native function readDouble():Number;
    public native function readMultiByte(length:uint, charSet:String):String;
    public native function readUTF():String;
    public native function readUTFBytes(length:uint):String;
    public native function get bytesAvailable():uint;
    public native function readObject():*;
    public native function writeBytes(bytes:ByteArray, offset:uint = 0, length:uint = 0):void;
    public native function writeBoolean(value:Boolean):void;
    public native function writeByte(value:int):void;
    public native function writeShort(value:int):void;
    public native function writeInt(value:int):void;
    public native function writeUnsignedInt(value:uint):void;
    public native function writeFloat(value:Number):void;
    public native function writeDouble(value:Number):void;
    public native function writeMultiByte(value:String, charSet:String):void;
    public native function writeUTF(value:String):void;
    public native function writeUTFBytes(value:String):void;
    public native function writeObject(object:*):void;
    public native function get objectEncoding():uint;
    public native function set objectEncoding(version:uint):void;
    public native function get endian():String;
    public native function set endian(type:String):void;
    public native function get length():uint;
    public native function set length(value:uint):void;
    public native function get position():uint;
    public native function set position(offset:uint):void;
    [API("662")]
    public native function clear():void;
    [API("682")]
    public native function atomicCompareAndSwapIntAt(byteIndex:int, expectedValue:int, newValue:int):int;
    [API("682")]
    public native function atomicCompareAndSwapLength(expectedLength:int, newLength:int):int;
    [API("682")]
    public native function get shareable():Boolean;
    [API("682")]
    public native function set shareable(newValue:Boolean):void;
    private native function _compress(algorithm:String):void;
    private native function _uncompress(algorithm:String):void;
    private native function _toString():String;
    public static native function get defaultObjectEncoding():uint;
    public static native function set defaultObjectEncoding(version:uint):void;

    public function toString():String { return _toString(); }
    public function compress(algorithm:String = "zlib"):void { _compress(algorithm); }
    public function uncompress(algorithm:String = "zlib"):void { _uncompress(algorithm); }
    [API("662")]
    public function deflate():void { _compress("deflate"); }
    [API("662")]
    public function inflate():void { _uncompress("deflate"); }

    ByteArray.prototype.toJSON = function(key:String):* { return "ByteArray"; };
    Object._dontEnumPrototype(ByteArray.prototype);
  }
}

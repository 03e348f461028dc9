// Reads and writes one file through the typed reads and writes every byte stream shares. open works on
// the file at once and throws its failures; the natives keep the open file behind a 4096-byte buffer.
// openAsync hands the file to a worker thread, which opens it, writes the queued bytes in order and
// reads ahead up to readAhead bytes; the player then dispatches "progress", "complete", "outputProgress",
// "ioError" (a failure, which ends the stream) and, after close, "close". Reads take only bytes already
// read ahead (bytesAvailable); writes only queue bytes.
package lumio.filesystem {
  import lumio.errors.IOError;
  import lumio.events.EventDispatcher;
  import lumio.utils.ByteArray;
  import lumio.utils.IDataInput;
  import lumio.utils.IDataOutput;

  [native(cls="FileStreamClass", instance="FileStreamObject", methods="auto", create="instance")]
  public class FileStream extends EventDispatcher implements IDataInput, IDataOutput {
    private static const kFileRead:uint = 0x01;
    private static const kFileWrite:uint = 0x02;
    private static const kMaxReadAhead:Number = 18446744073709551615;

    private var m_readAhead:Number = kMaxReadAhead;

    public function FileStream() {
      super();
    }

    // The error id of the open, 0 on success. The previous stream is let go first.
    private native function _open(path:String, flags:uint):int;
    private native function _openAsync(path:String, flags:uint, readAhead:Number, excludeFromBackup:Boolean):void;
    private native function _setReadAhead(value:Number):void;

    // Translates the mode and runs the file's checks.
    private function openFlags(file:File, fileMode:String):uint {
      if (file == null) Error.throwError(TypeError, 2007, "file");
      var path:String = file.requirePath();
      var flags:uint;
      if (fileMode == null || fileMode == FileMode.READ) flags = 0x01;
      else if (fileMode == FileMode.WRITE) flags = 0x32;
      else if (fileMode == FileMode.UPDATE) flags = 0x13;
      else if (fileMode == FileMode.APPEND) flags = 0x52;
      else Error.throwError(ArgumentError, 2004);
      if ((flags & kFileWrite) != 0) file.checkUpdate();
      return flags;
    }

    // A file the open makes takes the flag kept for it; one already there keeps its own mark.
    public function open(file:File, fileMode:String):void {
      var flags:uint = openFlags(file, fileMode);
      var marked:Boolean = file.preventBackup;
      var error:int = _open(file.nativePath, flags);
      if (error != 0) Error.throwError(IOError, error);
      if (marked) file.preventBackup = true;
    }

    // As open does, but the worker gives the kept flag to a file it makes.
    public function openAsync(file:File, fileMode:String):void {
      var flags:uint = openFlags(file, fileMode);
      _openAsync(file.nativePath, flags, m_readAhead, file.preventBackup);
    }

    // An asynchronous stream writes what is queued, then dispatches "close".
    public native function close():void;

    public native function truncate():void;
    public native function get position():Number;
    public native function set position(value:Number):void;
    public native function get bytesAvailable():uint;
    public native function get endian():String;
    public native function set endian(type:String):void;
    public native function get objectEncoding():uint;
    public native function set objectEncoding(version:uint):void;

    public function get readAhead():Number { return m_readAhead == kMaxReadAhead ? Infinity : m_readAhead; }

    public function set readAhead(value:Number):void {
      if (value < 0 || isNaN(value)) Error.throwError(RangeError, 2006);
      m_readAhead = value >= kMaxReadAhead ? kMaxReadAhead : Math.floor(value);
      _setReadAhead(m_readAhead);
    }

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
  }
}

// Reads and writes one file through the typed reads and writes every byte stream shares. open works on
// the file at once and throws its failures; openAsync opens the file in the same way, then holds the
// bytes back until a later frame of the player, which dispatches "progress" and "complete" (reading
// modes) or "ioError" (an open that failed); close then ends with "close" on a later frame. The
// natives keep the open file behind a 4096-byte buffer.
package lumio.filesystem {
  import lumio.errors.IOError;
  import lumio.events.Event;
  import lumio.events.EventDispatcher;
  import lumio.events.IOErrorEvent;
  import lumio.events.ProgressEvent;
  import lumio.events.TimerEvent;
  import lumio.utils.ByteArray;
  import lumio.utils.IDataInput;
  import lumio.utils.IDataOutput;
  import lumio.utils.Timer;

  [native(cls="FileStreamClass", instance="FileStreamObject", methods="auto")]
  public class FileStream extends EventDispatcher implements IDataInput, IDataOutput {
    private static const kFileRead:uint = 0x01;
    private static const kFileWrite:uint = 0x02;
    private static const kMaxReadAhead:Number = 18446744073709551615;

    private var m_readAhead:Number = kMaxReadAhead;
    // The timer that delivers the events of an asynchronous open or close, or null.
    private var m_delivery:Timer;
    // The stream was opened by openAsync and is not closed yet.
    private var m_async:Boolean = false;

    public function FileStream() {
      super();
    }

    // The error id of the open, 0 on success. The previous file is closed first.
    private native function _open(path:String, flags:uint):int;
    // Holds the bytes of the open file back (bytesAvailable 0) until released.
    private native function _holdBytes(held:Boolean):void;
    private native function _close():void;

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
      cancelDelivery();
      return flags;
    }

    public function open(file:File, fileMode:String):void {
      var flags:uint = openFlags(file, fileMode);
      m_async = false;
      var error:int = _open(file.nativePath, flags);
      if (error != 0) Error.throwError(IOError, error);
    }

    public function openAsync(file:File, fileMode:String):void {
      var flags:uint = openFlags(file, fileMode);
      var error:int = _open(file.nativePath, flags);
      m_async = error == 0;
      if (error == 0 && (flags & kFileRead) != 0) _holdBytes(true);
      deliverLater(function():void {
        if (error != 0) {
          _close();
          dispatchEvent(new IOErrorEvent(IOErrorEvent.IO_ERROR, false, false, Error.getErrorMessage(error), error));
          return;
        }
        if ((flags & kFileRead) == 0) return;
        _holdBytes(false);
        var loaded:Number = bytesAvailable;
        dispatchEvent(new ProgressEvent(ProgressEvent.PROGRESS, false, false, loaded, loaded));
        dispatchEvent(new Event(Event.COMPLETE));
      });
    }

    private function deliverLater(work:Function):void {
      var timer:Timer = new Timer(0, 1);
      m_delivery = timer;
      timer.addEventListener(TimerEvent.TIMER, function(event:TimerEvent):void {
        if (m_delivery != timer) return;
        m_delivery = null;
        work();
      });
      timer.start();
    }

    private function cancelDelivery():void {
      if (m_delivery != null) m_delivery.stop();
      m_delivery = null;
    }

    // After an asynchronous open, "close" follows on a later frame (instead of the open's own events
    // when they are still due).
    public function close():void {
      var wasAsync:Boolean = m_async;
      m_async = false;
      cancelDelivery();
      _close();
      if (wasAsync) {
        deliverLater(function():void { dispatchEvent(new Event(Event.CLOSE)); });
      }
    }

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

// A reference to one file of the local file system: its name, extension and size, and the file's bytes
// once loaded. lumio.filesystem::File builds on it and gives the file. This platform shows no open
// dialogs: browse and save end with "cancel" on a later frame, and a reference without a chosen file
// cannot be loaded. A download asks the host's save dialog for the file: without a choice it ends with
// "cancel" on the next frame; with one the URL's answer goes into that file ("open", "progress" once 12
// bytes are written, then "complete", "ioError" 2038 or "securityError" 2049).
package lumio.net {
  import lumio.errors.IllegalOperationError;
  import lumio.events.Event;
  import lumio.events.EventDispatcher;
  import lumio.events.IOErrorEvent;
  import lumio.events.ProgressEvent;
  import lumio.events.SecurityErrorEvent;
  import lumio.events.TimerEvent;
  import lumio.utils.ByteArray;
  import lumio.utils.Timer;

  [native(cls="FileReferenceClass", methods="auto")]
  public class FileReference extends EventDispatcher {
    // The timer of the dialog that never opens, or null: one at a time.
    private var m_dialog:Timer;
    // The id of the download in flight, or 0.
    private var m_download:Number = 0;

    public function FileReference() {
      super();
    }

    // The last component of the file's path; File gives it.
    public function get name():String { return null; }

    // The text after the last "." of the name, or null without one.
    public function get extension():String {
      var fileName:String = name;
      if (fileName == null) return null;
      var dot:int = fileName.lastIndexOf(".");
      return dot >= 0 ? fileName.substring(dot + 1) : null;
    }

    // The file's size in bytes; File gives it.
    public function get size():Number { return 0; }

    // The loaded bytes once a load has completed, else null; File gives them.
    public function get data():ByteArray { return null; }

    // Without a chosen file there is nothing to load or upload.
    public function load():void { Error.throwError(IllegalOperationError, 2037); }

    public function upload(request:URLRequest, uploadDataFieldName:String = "Filedata", testUpload:Boolean = false):void {
      if (request == null) Error.throwError(TypeError, 2007, "request");
      Error.throwError(IllegalOperationError, 2037);
    }

    public function uploadUnencoded(request:URLRequest):void {
      if (request == null) Error.throwError(TypeError, 2007, "request");
      Error.throwError(IllegalOperationError, 2037);
    }

    // false outside the root player; else "cancel" follows on the second frame.
    public function browse(typeFilter:Array = null):Boolean {
      if (!_isRootPlayer()) return false;
      _ensureUserInitiated();
      if (m_dialog != null) Error.throwError(IllegalOperationError, 2041);
      ensureNoTransfer();
      return startDialog(2);
    }

    public function save(data:*, defaultFileName:String = null):void {
      _ensureIsRootPlayer();
      if (data == null) Error.throwError(TypeError, 2007, "data");
      if (_callerVersion() < 10) Error.throwError(IllegalOperationError, 2014);
      _ensureUserInitiated();
      ensureNoTransfer();
      if (!_isValidFileName(defaultFileName)) Error.throwError(IllegalOperationError, 2087);
      if (!startDialog(1)) Error.throwError(IllegalOperationError, 2041);
    }

    // Content of version 10 or later runs one transfer at a time on a reference: a download in flight
    // refuses another operation.
    private function ensureNoTransfer():void {
      if (_callerVersion() >= 10 && m_download != 0) Error.throwError(IllegalOperationError, 2174);
    }

    public function download(request:URLRequest, defaultFileName:String = null):void {
      _ensureIsRootPlayer();
      if (request == null) Error.throwError(TypeError, 2007, "request");
      _ensureUserInitiated();
      if (request.data is ByteArray) Error.throwError(ArgumentError, 2127);
      if (m_dialog != null) Error.throwError(IllegalOperationError, 2041);
      // Content before version 10 has no one-operation rule of its own: the busy download refuses it
      // as a pending dialog would.
      if (m_download != 0) Error.throwError(IllegalOperationError, _callerVersion() >= 10 ? 2174 : 2041);
      var id:Number = _download(this, request, defaultFileName, function(type:String, loaded:Number, total:Number,
                                                                         url:String):void {
        if (m_download != id) return;
        switch (type) {
          case Event.OPEN:
            dispatchEvent(new Event(Event.OPEN));
            break;
          case ProgressEvent.PROGRESS:
            dispatchEvent(new ProgressEvent(ProgressEvent.PROGRESS, false, false, loaded, total));
            break;
          case Event.COMPLETE:
            m_download = 0;
            dispatchEvent(new Event(Event.COMPLETE));
            break;
          case SecurityErrorEvent.SECURITY_ERROR:
            // The native half dispatches the event, its text naming the caller and the refused URL.
            m_download = 0;
            break;
          default:
            m_download = 0;
            dispatchEvent(new IOErrorEvent(IOErrorEvent.IO_ERROR, false, false,
                                           Error.getErrorMessage(2038) + " URL: " + url, 2038));
        }
      });
      if (id == -4) Error.throwError(IllegalOperationError, 2087);
      if (id < 0) Error.throwError(IllegalOperationError, 2039);
      if (id == 0) {
        startDialog(1);
        return;
      }
      m_download = id;
    }

    // The save dialog's choice, then the download into it: its id, 0 when no file was chosen, -2 for a URL
    // that is not http or https, -3 when no file name comes from the default name or the URL, -4 for a
    // default name that may not be a file's. A refusal of the sandbox is dispatched on owner.
    private static native function _download(owner:FileReference, request:URLRequest, defaultFileName:String,
                                             report:Function):Number;
    private static native function _cancelDownload(id:Number):void;
    // IllegalOperationError 3731 outside the root player.
    private static native function _ensureIsRootPlayer():void;
    private static native function _isRootPlayer():Boolean;
    // Whether a default file name holds no character below 32 and none of / \ : * ? " < > % |.
    private static native function _isValidFileName(name:String):Boolean;
    // IllegalOperationError 2176 unless the call comes while a user's input is handled (or from
    // privileged code).
    private static native function _ensureUserInitiated():void;
    // The content version of the calling code.
    private static native function _callerVersion():int;

    // The dialog finds no selection after frames ticks; then "cancel".
    private function startDialog(frames:int):Boolean {
      if (m_dialog != null) return false;
      var timer:Timer = new Timer(0, frames);
      m_dialog = timer;
      timer.addEventListener(TimerEvent.TIMER_COMPLETE, function(event:TimerEvent):void {
        if (m_dialog != timer) return;
        m_dialog = null;
        dispatchEvent(new Event(Event.CANCEL));
      });
      timer.start();
      return true;
    }

    public function cancel():void {
      if (m_dialog != null) m_dialog.stop();
      m_dialog = null;
      if (m_download != 0) _cancelDownload(m_download);
      m_download = 0;
    }
  }
}

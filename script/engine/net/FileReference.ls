// A reference to one file of the local file system: its name, extension and size, and the file's bytes
// once loaded. lumio.filesystem::File builds on it and gives the file. This platform shows no file
// dialogs: browse and save end with "cancel" on a later frame, and a reference without a chosen file
// cannot be loaded.
package lumio.net {
  import lumio.errors.IllegalOperationError;
  import lumio.events.Event;
  import lumio.events.EventDispatcher;
  import lumio.events.TimerEvent;
  import lumio.utils.ByteArray;
  import lumio.utils.Timer;

  public class FileReference extends EventDispatcher {
    // The timer of the dialog that never opens, or null: one at a time.
    private var m_dialog:Timer;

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

    // false while another dialog is pending; else "cancel" follows on the second frame.
    public function browse(typeFilter:Array = null):Boolean { return startDialog(2); }

    public function save(data:*, defaultFileName:String = null):void {
      if (data == null) Error.throwError(TypeError, 2007, "data");
      if (!startDialog(1)) Error.throwError(IllegalOperationError, 2041);
    }

    public function download(request:URLRequest, defaultFileName:String = null):void {
      if (request == null) Error.throwError(TypeError, 2007, "request");
      if (!startDialog(1)) Error.throwError(IllegalOperationError, 2041);
    }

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
    }
  }
}

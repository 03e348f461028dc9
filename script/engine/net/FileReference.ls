// A reference to one file of the local file system: its name, extension, type and size, and the file's
// bytes once loaded. lumio.filesystem::File builds on it and gives the file. browse asks the host's
// open dialog for a file: on the second frame "select" follows with the chosen file, which may then be
// loaded or uploaded, or "cancel" without a choice; a reference without a chosen file can do neither.
// save ends with "cancel" on a later frame. A download asks the host's save dialog for the
// file: without a choice it ends with "cancel" on the next frame; with one the URL's answer goes into
// that file ("open", "progress" once 12 bytes are written, then "complete", "ioError" 2038 or
// "securityError" 2049).
package lumio.net {
  // What File hears a reference's file choice through.
  public namespace lumio_file_choice = "lumio:file-choice";

  import lumio.errors.IllegalOperationError;
  import lumio.errors.IOError;
  import lumio.events.DataEvent;
  import lumio.events.Event;
  import lumio.events.EventDispatcher;
  import lumio.events.HTTPStatusEvent;
  import lumio.events.IOErrorEvent;
  import lumio.events.ProgressEvent;
  import lumio.events.SecurityErrorEvent;
  import lumio.events.TimerEvent;
  import lumio.utils.ByteArray;
  import lumio.utils.Timer;

  [native(cls="FileReferenceClass", instance="FileReferenceObject", methods="auto", create="instance")]
  public class FileReference extends EventDispatcher {
    // The timer of the dialog that never opens, or null: one at a time.
    private var m_dialog:Timer;
    // The id of the download in flight, or 0; of the upload in flight, or 0.
    private var m_download:Number = 0;
    private var m_upload:Number = 0;
    // The handle of the file the open dialog chose (its path stays native), or 0; the file's name. The
    // reference holds the handle natively: it goes with the reference, or with the next choice.
    private var m_chosen:Number = 0;
    private var m_chosenName:String;
    // The ticket of the chosen file's load in flight, or 0; the bytes of the last completed load.
    private var m_load:Number = 0;
    private var m_data:ByteArray;
    // The open dialog in flight, of any reference or list, or null: one browsing session at a time.
    private static var s_browsing:Timer;

    public function FileReference() {
      super();
    }

    // The last component of the chosen file's path (2037 without one); File gives its own.
    public function get name():String {
      ensureChosen();
      return m_chosenName;
    }

    // The name's extension with its dot, or null for a name without one.
    public function get type():String {
      var fileExtension:String = extension;
      return fileExtension != null ? "." + fileExtension : null;
    }

    // The text after the last "." of the name, or null without one.
    public function get extension():String {
      var fileName:String = name;
      if (fileName == null) return null;
      var dot:int = fileName.lastIndexOf(".");
      return dot >= 0 ? fileName.substring(dot + 1) : null;
    }

    // The chosen file's size in bytes (2037 without one; IOError with the platform's error number when
    // it cannot be read); File gives its own.
    public function get size():Number {
      ensureChosen();
      var bytes:Number = _fileSize(m_chosen);
      if (bytes < 0) Error.throwError(IOError, -bytes);
      return bytes;
    }

    // IllegalOperationError 2037 unless the open dialog chose a file for this reference.
    private function ensureChosen():void {
      if (m_chosen == 0) Error.throwError(IllegalOperationError, 2037);
    }

    // The loaded bytes once a load has completed, else null (2014 for content before version 10); File
    // gives its own.
    public function get data():ByteArray {
      if (_callerVersion() < 10) Error.throwError(IllegalOperationError, 2014);
      return m_data;
    }

    // Reads the whole chosen file on a later frame: "open", "progress" (for a file that is not empty)
    // and "complete" with data set, or "ioError" 2038 when it cannot be read. Content before version 10
    // has no loads (2014); a load or download in flight refuses it (2174), then without a chosen file
    // there is nothing to load (2037).
    public function load():void {
      if (_callerVersion() < 10) Error.throwError(IllegalOperationError, 2014);
      _ensureAdministratorAllows(false);
      if (transferring()) Error.throwError(IllegalOperationError, 2174);
      ensureChosen();
      m_data = null;
      var ticket:Number = _loadChosen(m_chosen, function(error:int, bytes:ByteArray = null):void {
        if (m_load != ticket) return;
        m_load = 0;
        if (error != 0) {
          dispatchEvent(new IOErrorEvent(IOErrorEvent.IO_ERROR, false, false, Error.getErrorMessage(2038), 2038));
          return;
        }
        dispatchEvent(new Event(Event.OPEN));
        if (bytes.length != 0) {
          dispatchEvent(new ProgressEvent(ProgressEvent.PROGRESS, false, false, bytes.length, bytes.length));
        }
        m_data = bytes;
        dispatchEvent(new Event(Event.COMPLETE));
      });
      if (ticket == 0) {
        dispatchEvent(new IOErrorEvent(IOErrorEvent.IO_ERROR, false, false, Error.getErrorMessage(2038), 2038));
        return;
      }
      m_load = ticket;
    }

    // Sends the chosen file to request's URL as a multipart form: a "Filename" field, a field per
    // variable of the request's data, the file under uploadDataFieldName, then an "Upload" field. The
    // request is posted (a GET becomes a POST; any other method is refused with 2004). Events: "open",
    // "progress", "httpResponseStatus", "complete", then "uploadCompleteData" with the server's answer;
    // an answer outside 200-299 gives "httpStatus" and "ioError" 2038, as does a failed transfer or a URL
    // that is not http or https; a URL the URL rules refuse gives "securityError" 2049, sending nothing.
    public function upload(request:URLRequest, uploadDataFieldName:String = "Filedata",
                           testUpload:Boolean = false):void {
      _ensureAdministratorAllows(false);
      if (request == null) Error.throwError(TypeError, 2007, "request");
      if (uploadDataFieldName == null) Error.throwError(TypeError, 2007, "uploadDataFieldName");
      if (uploadDataFieldName == "") Error.throwError(ArgumentError, 2085, "uploadDataFieldName");
      var method:String = request.method.toUpperCase();
      if (method != "POST" && method != "GET") Error.throwError(ArgumentError, 2004);
      beginUpload(request);
      request.method = "POST";
      lumio_file_choice::startUpload(request, uploadDataFieldName, false, "POST", function():void {});
    }

    // Sends the chosen file's bytes alone as the request's body, typed with its content type, by the
    // request's method (GET is refused with 2004); the events are those of upload.
    public function uploadUnencoded(request:URLRequest):void {
      _ensureAdministratorAllows(false);
      if (request == null) Error.throwError(TypeError, 2007, "request");
      if (request.method.toUpperCase() == "GET") Error.throwError(ArgumentError, 2004);
      beginUpload(request);
      lumio_file_choice::startUpload(request, "Filedata", true, request.method, function():void {});
    }

    // The checks after the method's: ByteArray data (2127), a transfer in flight (2174), no chosen file
    // (2037).
    private function beginUpload(request:URLRequest):void {
      if (request.data is ByteArray) Error.throwError(ArgumentError, 2127);
      ensureNoTransfer();
      ensureChosen();
    }

    // Starts the upload of this reference's file (File's own file for a File) to request's URL and
    // dispatches its events; ended() is called when it completes or fails.
    lumio_file_choice function startUpload(request:URLRequest, uploadDataFieldName:String, unencoded:Boolean,
                                           method:String, ended:Function):void {
      var headerText:String = "";
      var agentNamed:Boolean = false;
      for each (var header:URLRequestHeader in request.requestHeaders) {
        headerText += header.name + ": " + header.value + "\r\n";
        agentNamed = agentNamed || String(header.name).toLowerCase() == "user-agent";
      }
      // The request's agent goes out as its loads send it (none when empty), unless its fields name one.
      var agent:String = _sentAgent(request);
      if (!agentNamed && agent != "") headerText += "User-Agent: " + agent + "\r\n";
      // The request's variables (URLVariables or "name=value&..." text) become form fields.
      var variables:String = request.data is URLVariables || request.data is String ? String(request.data) : "";
      var failed:Boolean = false;
      var id:Number = lumio_file_choice::sendFile(request.url, method, headerText, variables, uploadDataFieldName,
        unencoded, request.contentType,
        function(type:String, status:int, data:String, sent:Number, total:Number, errorId:int):void {
          if (m_upload == id && (type == Event.COMPLETE || errorId != 0)) {
            m_upload = 0;
            ended();
          }
          switch (type) {
            case Event.OPEN:
              dispatchEvent(new Event(Event.OPEN));
              break;
            case ProgressEvent.PROGRESS:
              dispatchEvent(new ProgressEvent(ProgressEvent.PROGRESS, false, false, sent, total));
              break;
            case HTTPStatusEvent.HTTP_STATUS:
              failed = true;
            case HTTPStatusEvent.HTTP_RESPONSE_STATUS:
              dispatchEvent(new HTTPStatusEvent(type, false, false, status));
              break;
            case Event.COMPLETE:
              dispatchEvent(new Event(Event.COMPLETE));
              break;
            case DataEvent.UPLOAD_COMPLETE_DATA:
              if (!failed || hasEventListener(HTTPStatusEvent.HTTP_RESPONSE_STATUS)) {
                dispatchEvent(new DataEvent(DataEvent.UPLOAD_COMPLETE_DATA, false, false, data));
              }
              break;
            case SecurityErrorEvent.SECURITY_ERROR:
              dispatchEvent(new SecurityErrorEvent(type, false, false, Error.getErrorMessage(errorId), errorId));
              break;
            default:
              dispatchEvent(new IOErrorEvent(IOErrorEvent.IO_ERROR, false, false, Error.getErrorMessage(errorId),
                                             errorId));
          }
        });
      m_upload = id;
    }

    // Sends the file as a multipart form, or as the whole body typed contentType when unencoded;
    // report(type, status, data, bytesSent, bytesTotal, errorId) is called for each event. Answers the
    // upload's id. File sends its own file.
    lumio_file_choice function sendFile(url:String, method:String, headerText:String, variables:String,
                                        dataFieldName:String, unencoded:Boolean, contentType:String,
                                        report:Function):Number {
      return _upload(m_chosen, m_chosenName, url, method, headerText, variables, dataFieldName, unencoded,
                     contentType, report);
    }

    // false outside the root player; else "select" or "cancel" follows on the second frame.
    public function browse(typeFilter:Array = null):Boolean {
      if (!checkBrowse("FileReference.browse")) return false;
      if (m_dialog != null) Error.throwError(IllegalOperationError, 2041);
      ensureNoTransfer();
      _ensureStoragePermission();
      var timer:Timer = browseFiles(false, filterPatterns(typeFilter), function(chosen:Array):void {
        if (m_dialog != timer) return;
        m_dialog = null;
        if (chosen.length == 0) {
          dispatchEvent(new Event(Event.CANCEL));
          return;
        }
        takeChosen(chosen[0]);
        lumio_file_choice::chosenFileTaken(m_chosen);
        dispatchEvent(new Event(Event.SELECT));
      });
      m_dialog = timer;
      return true;
    }

    // The checks both browse forms share: false outside the root player; networking not switched off
    // (2146, naming the operation), the administrator's settings (2086), a user's input (2176) and no
    // other browsing session (2041).
    internal static function checkBrowse(operation:String):Boolean {
      if (!_isRootPlayer()) return false;
      _ensureNetworkingAllowed(operation);
      _ensureAdministratorAllows(false);
      _ensureUserInitiated();
      if (isBrowsing()) Error.throwError(IllegalOperationError, 2041);
      return true;
    }

    // Whether a browsing session is open. A session ends with its dialog, and with the timer that
    // runs it: stopped when its content is unloaded, it would never complete.
    private static function isBrowsing():Boolean {
      if (s_browsing != null && !s_browsing.running) s_browsing = null;
      return s_browsing != null;
    }

    // The patterns of a filter list, one a line (null: every file). ArgumentError 2097 for an empty
    // list, a filter without a description or patterns, or a list where only some filters name file
    // types (the first one decides); at most 1,048,576 filters are read.
    internal static function filterPatterns(typeFilter:Array):String {
      if (typeFilter == null) return null;
      var count:uint = Math.min(typeFilter.length, 0x100000);
      if (count == 0) Error.throwError(ArgumentError, 2097);
      var patterns:Array = [];
      var typed:Boolean = false;
      for (var i:uint = 0; i < count; i++) {
        var filter:FileFilter = FileFilter(typeFilter[i]);
        if (filter == null || !filter.description || !filter.extension) Error.throwError(ArgumentError, 2097);
        var hasType:Boolean = filter.macType != null && filter.macType != "";
        if (i == 0) typed = hasType;
        else if (hasType != typed) Error.throwError(ArgumentError, 2097);
        patterns.push(filter.extension);
      }
      return patterns.join("\n");
    }

    // Opens the open dialog for one file or several; on the second frame, when the session ends with
    // the user's answer, done(handles) gets the handle of each chosen file (none when the user chose
    // none), for a reference to take. A session stopped before then chooses nothing.
    internal static function browseFiles(several:Boolean, patterns:String, done:Function):Timer {
      var timer:Timer = new Timer(0, 2);
      s_browsing = timer;
      timer.addEventListener(TimerEvent.TIMER_COMPLETE, function(event:TimerEvent):void {
        if (s_browsing == timer) s_browsing = null;
        done(_chooseFiles(several, patterns));
      });
      timer.start();
      return timer;
    }

    // A new reference to a file the dialog chose.
    internal static function chosenReference(handle:Number):FileReference {
      var reference:FileReference = new FileReference();
      reference.takeChosen(handle);
      return reference;
    }

    // This reference takes the file the dialog chose; the file it had before is let go.
    private function takeChosen(handle:Number):void {
      _holdChosen(handle);
      m_chosen = handle;
      m_chosenName = _chosenName(handle);
    }

    // The dialog chose a file for this reference, known by a handle that only the natives turn into the
    // file: File makes the file its own. The reference's own choice is set before, and stays private.
    lumio_file_choice function chosenFileTaken(handle:Number):void {}

    public function save(data:*, defaultFileName:String = null):void {
      _ensureIsRootPlayer();
      if (data == null) Error.throwError(TypeError, 2007, "data");
      if (_callerVersion() < 10) Error.throwError(IllegalOperationError, 2014);
      _ensureAdministratorAllows(true);
      _ensureUserInitiated();
      ensureNoTransfer();
      if (!_isValidFileName(defaultFileName)) Error.throwError(IllegalOperationError, 2087);
      if (!startDialog()) Error.throwError(IllegalOperationError, 2041);
    }

    // Whether a download, load or upload of this reference is in flight.
    private function transferring():Boolean {
      return m_download != 0 || m_load != 0 || m_upload != 0;
    }

    // Content of version 10 or later runs one transfer at a time on a reference: a download or load in
    // flight refuses another operation.
    private function ensureNoTransfer():void {
      if (_callerVersion() >= 10 && transferring()) {
        Error.throwError(IllegalOperationError, 2174);
      }
    }

    public function download(request:URLRequest, defaultFileName:String = null):void {
      _ensureIsRootPlayer();
      _ensureAdministratorAllows(false);
      if (request == null) Error.throwError(TypeError, 2007, "request");
      _ensureUserInitiated();
      if (request.data is ByteArray) Error.throwError(ArgumentError, 2127);
      if (m_dialog != null || isBrowsing()) Error.throwError(IllegalOperationError, 2041);
      // Content before version 10 has no one-operation rule of its own: the busy download refuses it
      // as a pending dialog would.
      if (transferring()) Error.throwError(IllegalOperationError, _callerVersion() >= 10 ? 2174 : 2041);
      _ensureStoragePermission();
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
        startDialog();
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
    // Sends a chosen file as File's upload sends its own (lumio_file_choice::sendFile).
    private static native function _upload(handle:Number, fileName:String, url:String, method:String,
                                           headerText:String, variables:String, dataFieldName:String,
                                           unencoded:Boolean, contentType:String, report:Function):Number;
    private static native function _cancelUpload(id:Number):void;
    // The agent the request's loads send (empty: none); ArgumentError 2096 for one no header may carry.
    private static native function _sentAgent(request:URLRequest):String;
    // The handles of the files the host's open dialog chose, in its order (at most one unless several),
    // for the patterns of the filters, one a line (null: every file).
    private static native function _chooseFiles(several:Boolean, patterns:String):Array;
    // The name of a chosen file.
    private static native function _chosenName(handle:Number):String;
    // The size of a chosen file, or the platform's error number negated when it cannot be read.
    private static native function _fileSize(handle:Number):Number;
    // Reads a chosen file; done(error, bytes) on a later frame. The ticket, or 0 for a handle the dialog
    // never gave.
    private static native function _loadChosen(handle:Number, done:Function):Number;
    private static native function _cancelLoad(ticket:Number):void;
    // IllegalOperationError 2086 when the administrator's settings forbid the caller to read local
    // files, or for writing, to read them or download.
    private static native function _ensureAdministratorAllows(writing:Boolean):void;
    // PermissionError 3800 unless the platform grants the storage permission.
    private static native function _ensureStoragePermission():void;
    // SecurityError 2146 naming the operation when the content's networking is switched off.
    private static native function _ensureNetworkingAllowed(operation:String):void;
    // Holds the handle of a chosen file for this reference, letting the one it held go.
    private native function _holdChosen(handle:Number):void;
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

    // The save dialog that never opens finds no selection on the next frame; then "cancel".
    private function startDialog():Boolean {
      if (m_dialog != null) return false;
      var timer:Timer = new Timer(0, 1);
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
      if (s_browsing == m_dialog) s_browsing = null;
      m_dialog = null;
      if (m_download != 0) _cancelDownload(m_download);
      m_download = 0;
      if (m_load != 0) _cancelLoad(m_load);
      m_load = 0;
      if (m_upload != 0) _cancelUpload(m_upload);
      m_upload = 0;
    }
  }
}

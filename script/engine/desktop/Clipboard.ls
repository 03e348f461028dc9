// The clipboard: the general clipboard over the host's clipboard, and private clipboards (the carriers of
// drag operations) made with new Clipboard(). Both carry plain text under TEXT_FORMAT; every other
// format is accepted and dropped, and reads back as nothing. The natives guard the general clipboard
// (reading during a paste, writing during a user's input, always for the application's own code) and
// reach the host's text; a private clipboard keeps its text here and skips the guards. A clipboard that
// a drag carried dies when the drag ends (its native half says whether it is alive).
package lumio.desktop {
  import lumio.display.BitmapData;
  import lumio.errors.IllegalOperationError;
  import lumio.filesystem.File;
  import lumio.utils.ByteArray;
  import lumio.utils.Dictionary;

  public class ClipboardFormats {
    public static const LUMIO_PREFIX:String = "lumio:";
    public static const NIMBRA_PREFIX:String = "nimbra:";
    public static const REFERENCE_PREFIX:String = "nimbra:reference:";
    public static const SERIALIZATION_PREFIX:String = "nimbra:serialization:";
    public static const TEXT_FORMAT:String = "nimbra:text";
    public static const HTML_FORMAT:String = "nimbra:html";
    public static const RICH_TEXT_FORMAT:String = "nimbra:rtf";
    public static const URL_FORMAT:String = "nimbra:url";
    public static const FILE_LIST_FORMAT:String = "nimbra:file list";
    public static const BITMAP_FORMAT:String = "nimbra:bitmap";
    public static const FILE_PROMISE_LIST_FORMAT:String = "nimbra:file promise list";

    public function ClipboardFormats() {}
  }

  public class ClipboardTransferMode {
    public static const ORIGINAL_PREFERRED:String = "originalPreferred";
    public static const ORIGINAL_ONLY:String = "originalOnly";
    public static const CLONE_PREFERRED:String = "clonePreferred";
    public static const CLONE_ONLY:String = "cloneOnly";

    public function ClipboardTransferMode() {}
  }

  [native(cls="ClipboardClass", instance="ClipboardObject", methods="auto", create="instance")]
  public class Clipboard {
    public static const LIFETIME_ERROR:String = "Attempt to access a dead clipboard";
    public static const READ_ACCESS_ERROR:String = "Reading from clipboard not permitted in this context";
    public static const WRITE_ACCESS_ERROR:String = "Writing to clipboard not permitted in this context";

    private static var _toLumio:Dictionary;
    private static var _fromLumio:Dictionary;
    private static var _wasFormatMapInitialized:Boolean = false;
    private static var theGeneralClipboard:Clipboard;

    private var _private:Boolean = true;
    private var _handlerStoringData:Boolean = false;
    private var _lmvVersion:int;
    // A private clipboard's text (null: none); the general clipboard's is the host's.
    private var _text:String = null;
    // The handler that makes the text when it is read (null: none).
    private var _textHandler:Function = null;

    public function Clipboard() {
      nativeCheckMasterPlayer();
      _lmvVersion = nativeCallerVersion();
      initFormatMap();
    }

    // Null outside the master player; one general clipboard per player, over the host's clipboard.
    public static function get generalClipboard():Clipboard {
      if (!nativeInMasterPlayer()) return null;
      if (theGeneralClipboard == null) {
        theGeneralClipboard = new Clipboard();
        theGeneralClipboard._private = false;
      }
      return theGeneralClipboard;
    }

    private static native function nativeInMasterPlayer():Boolean;
    // IllegalOperationError 3731 outside the master player.
    private static native function nativeCheckMasterPlayer():void;
    private static native function nativeCallerVersion():int;
    private static native function nativeCheckRead():void;
    private static native function nativeCheckWrite():void;
    private static native function nativeHostText():String;
    private static native function nativeSetHostText(text:String):void;
    private static native function nativeClearHostText():void;

    private static function initFormatMap():void {
      if (_wasFormatMapInitialized) return;
      _toLumio = new Dictionary();
      _fromLumio = new Dictionary();
      addFormatMapping(ClipboardFormats.TEXT_FORMAT, function(c:Clipboard, data:*):void { c.putString(String(data)); },
                       function(c:Clipboard):* { return c.getString(); });
      addFormatMapping(ClipboardFormats.HTML_FORMAT, function(c:Clipboard, data:*):void { c.putHTML(String(data)); },
                       function(c:Clipboard):* { return c.getHTML(); });
      addFormatMapping(ClipboardFormats.RICH_TEXT_FORMAT, function(c:Clipboard, data:*):void { c.putRTF(ByteArray(data)); },
                       function(c:Clipboard):* { return c.getRTF(); });
      addFormatMapping(ClipboardFormats.URL_FORMAT, function(c:Clipboard, data:*):void { c.putURL(String(data)); },
                       function(c:Clipboard):* { return c.getURL(); });
      addFormatMapping(ClipboardFormats.BITMAP_FORMAT, function(c:Clipboard, data:*):void { c.putBitmapData(BitmapData(data)); },
                       function(c:Clipboard):* { return c.getBitmapData(); });
      addFormatMapping(ClipboardFormats.FILE_LIST_FORMAT, function(c:Clipboard, data:*):void { c.putFileList(data as Array); },
                       function(c:Clipboard):* { return c.getFileList(); });
      addFormatMapping(ClipboardFormats.FILE_PROMISE_LIST_FORMAT,
                       function(c:Clipboard, data:*):void { c.putFilePromiseList(data as Array); },
                       function(c:Clipboard):* { return c.getFilePromiseList(); });
      _wasFormatMapInitialized = true;
    }

    private static function addFormatMapping(format:String, writer:Function, reader:Function):void {
      _fromLumio[format] = writer;
      _toLumio[format] = reader;
    }

    public static function isSystemFormat(format:String):Boolean {
      return format.indexOf(ClipboardFormats.LUMIO_PREFIX) == 0 || format.indexOf(ClipboardFormats.NIMBRA_PREFIX) == 0;
    }

    // False once a drag that carried the clipboard has ended; a live clipboard may always be read and
    // written.
    public native function get alive():Boolean;
    public function get canReadContents():Boolean { return true; }
    public function get canWriteContents():Boolean { return true; }
    public function get lmvVersion():int { return _lmvVersion; }
    public function get supportsFilePromise():Boolean { return false; }
    public function setHandlerStoringData(flag:Boolean):void { _handlerStoringData = flag; }

    public function get formats():Array {
      var result:Array = [];
      if (currentText() != null) result.push(ClipboardFormats.TEXT_FORMAT);
      return result;
    }

    public function clear():void {
      checkWrite();
      clearText();
    }

    public function clearData(format:String):void {
      checkWrite();
      requireValue(format, "format");
      if (isTextFormat(format)) clearText();
    }

    public function setData(format:String, data:Object, serializable:Boolean = true):Boolean {
      if (_lmvVersion > 9) {
        requireValue(format, "format");
        requireValue(data, "data");
      } else if (format == null) {
        return false;
      }
      if (format == ClipboardFormats.FILE_PROMISE_LIST_FORMAT && !supportsFilePromise) return false;
      checkAccess(false, true);
      return convertLumioFormat(format, data, serializable);
    }

    public function setDataHandler(format:String, handler:Function, serializable:Boolean = true):Boolean {
      if (_lmvVersion > 9) {
        requireValue(format, "format");
        requireValue(handler, "handler");
      }
      if (format == ClipboardFormats.FILE_PROMISE_LIST_FORMAT && !supportsFilePromise) return false;
      checkAccess(false, true);
      var self:Clipboard = this;
      var fullHandler:Function = function():void {
        var result:* = handler();
        self.setHandlerStoringData(true);
        try {
          self.setData(format, result, serializable);
        } finally {
          self.setHandlerStoringData(false);
        }
      };
      if (isSystemFormat(format)) {
        if (_fromLumio[format] == undefined) return false;
        nativeSetHandler(format, fullHandler);
        return true;
      }
      nativeSetHandler(ClipboardFormats.REFERENCE_PREFIX + format, fullHandler);
      if (serializable) nativeSetHandler(ClipboardFormats.SERIALIZATION_PREFIX + format, fullHandler);
      return true;
    }

    public function getData(format:String, transferMode:String = "originalPreferred"):Object {
      checkAccess(true, false);
      var result:* = convertNativeFormat(format);
      if (result !== undefined) return result;
      switch (transferMode) {
        case ClipboardTransferMode.ORIGINAL_PREFERRED:
          result = getOriginal(format);
          return result !== undefined ? result : getClone(format);
        case ClipboardTransferMode.ORIGINAL_ONLY:
          return getOriginal(format);
        case ClipboardTransferMode.CLONE_PREFERRED:
          result = getClone(format);
          return result !== undefined ? result : getOriginal(format);
        case ClipboardTransferMode.CLONE_ONLY:
          return getClone(format);
      }
      throw new Error("Illegal value for transferMode: " + transferMode);
    }

    public function hasFormat(format:String):Boolean {
      checkAccess(false, false);
      return formats.indexOf(format) >= 0;
    }

    private function getOriginal(format:String):* {
      return convertNativeFormat(ClipboardFormats.REFERENCE_PREFIX + format);
    }

    private function getClone(format:String):* {
      return convertNativeFormat(ClipboardFormats.SERIALIZATION_PREFIX + format);
    }

    private function checkAccess(read:Boolean, write:Boolean):void {
      if (!alive) throw new IllegalOperationError(LIFETIME_ERROR);
      if (read && !canReadContents) throw new SecurityError(READ_ACCESS_ERROR);
      if (write && !canWriteContents) throw new SecurityError(WRITE_ACCESS_ERROR);
    }

    private function convertLumioFormat(format:String, data:Object, serializable:Boolean):Boolean {
      if (isSystemFormat(format)) {
        var writer:Function = _fromLumio[format] as Function;
        if (writer == null) return false;
        writer(this, data);
        return true;
      }
      putObjectReference(ClipboardFormats.REFERENCE_PREFIX + format, data);
      if (serializable) putSerialization(ClipboardFormats.SERIALIZATION_PREFIX + format, data);
      return true;
    }

    private function convertNativeFormat(format:String):* {
      var reader:Function = _toLumio[format] as Function;
      if (reader != null) return reader(this);
      if (format.indexOf(ClipboardFormats.REFERENCE_PREFIX) == 0) return getObjectReference(format);
      if (format.indexOf(ClipboardFormats.SERIALIZATION_PREFIX) == 0) return getDeserialization(format);
      return undefined;
    }

    private function putSerialization(format:String, data:Object):void {
      var bytes:ByteArray = new ByteArray();
      bytes.writeObject(data);
      putByteArray(format, bytes);
    }

    private function getDeserialization(format:String):* {
      var bytes:ByteArray = getByteArray(format);
      if (bytes == null) return null;
      bytes.position = 0;
      return bytes.readObject();
    }

    // ---- The platform operations: text is carried, the other formats are dropped ----

    private function getString():String {
      checkRead();
      if (_textHandler != null) {
        try {
          _textHandler();
        } catch (dropped:*) {
          // A failing handler leaves the text as it was.
        }
      }
      var text:String = currentText();
      return text != null ? text : "";
    }

    private function putString(string:String):void {
      checkWrite();
      requireValue(string, "string");
      if (_private) _text = string; else nativeSetHostText(string);
    }

    private function nativeSetHandler(format:String, handler:Function):void {
      checkWrite();
      requireValue(format, "format");
      requireValue(handler, "handler");
      if (isTextFormat(format)) _textHandler = handler;
    }

    private function getHTML():String { checkRead(); return null; }
    private function getRTF():ByteArray { checkRead(); return null; }
    private function getURL():String { checkRead(); return null; }
    private function getBitmapData():BitmapData { checkRead(); return null; }
    private function getFileList():Array { checkRead(); return null; }
    private function getObjectReference(format:String):* { checkRead(); requireValue(format, "format"); return undefined; }
    private function getByteArray(format:String):ByteArray { checkRead(); requireValue(format, "format"); return null; }

    private function putHTML(html:String):void { checkWrite(); requireValue(html, "html"); }
    private function putRTF(rtf:ByteArray):void { checkWrite(); requireValue(rtf, "rtf"); }
    private function putURL(url:String):void { checkWrite(); requireValue(url, "url"); }
    private function putObjectReference(format:String, data:Object):void { checkWrite(); requireValue(format, "format"); }
    private function putByteArray(format:String, bytes:ByteArray):void {
      checkWrite();
      requireValue(format, "format");
      requireValue(bytes, "bytes");
    }

    // A disposed bitmap raises ArgumentError 2015 as its size is asked.
    private function putBitmapData(bitmapData:BitmapData):void {
      checkWrite();
      requireValue(bitmapData, "bitmapData");
      bitmapData.width;
    }

    private function putFileList(files:Array):void {
      for each (var file:* in files) {
        if (!(file is File)) throw new TypeError("Data for file list format must be an array of Files");
      }
      checkWrite();
      requireValue(files, "osPaths");
    }

    // No file promises are carried: the list is always empty.
    private function getFilePromiseList():Array { return []; }

    private function putFilePromiseList(list:Array):void {
      for each (var promise:* in list) {
        if (!(promise is IFilePromise)) {
          throw new TypeError("Data for file promise list format must be an array of IFilePromises");
        }
        if (leavesFolder(IFilePromise(promise).relativePath)) throw new ArgumentError("Invalid relativePath");
      }
      if (!_private) return;
      checkWrite();
      requireValue(list, "filePromises");
    }

    // ---- Helpers ----

    private function currentText():String { return _private ? _text : nativeHostText(); }

    private function clearText():void {
      if (_private) _text = null; else nativeClearHostText();
    }

    private function checkRead():void {
      if (!_private) nativeCheckRead();
    }

    private function checkWrite():void {
      if (!_private && !_handlerStoringData) nativeCheckWrite();
    }

    private static function isTextFormat(format:String):Boolean {
      return format.indexOf(ClipboardFormats.TEXT_FORMAT) == 0;
    }

    private static function requireValue(value:*, name:String):void {
      if (value == null) Error.throwError(TypeError, 2007, name);
    }

    // Whether a relative path climbs out of its folder through "..".
    private static function leavesFolder(path:String):Boolean {
      var depth:int = 0;
      for each (var part:String in path.split(/[\/\\]/)) {
        if (part == "..") {
          if (--depth < 0) return true;
        } else if (part != "" && part != ".") {
          depth++;
        }
      }
      return false;
    }
  }
}

// Drag and drop with the system, and the data-transfer view HTML content has of a clipboard. The drag
// manager starts a drag of a clipboard on the player's host drag source (none without one: then no
// drag runs); the objects under the pointer, the one that accepts the drop and the initiator hear the
// drag events, and the clipboard dies when the drag ends.
package lumio.desktop {
  import lumio.display.BitmapData;
  import lumio.display.InteractiveObject;
  import lumio.filesystem.File;
  import lumio.geom.Point;

  public class NativeDragActions {
    public static const COPY:String = "copy";
    public static const MOVE:String = "move";
    public static const LINK:String = "link";
    public static const NONE:String = "none";

    public function NativeDragActions() {}
  }

  public class NativeDragOptions {
    public var allowCopy:Boolean = true;
    public var allowMove:Boolean = true;
    public var allowLink:Boolean = true;

    public function NativeDragOptions() {}

    public function toString():String {
      return "[NativeDragOptions allowCopy=" + allowCopy + ",allowMove=" + allowMove + ",allowLink=" + allowLink + "]";
    }
  }

  [native(cls="NativeDragManagerClass", methods="auto")]
  public class NativeDragManager {
    public function NativeDragManager() {}

    public static native function get isSupported():Boolean;
    public static native function get isDragging():Boolean;
    // The initiator of the running drag when the caller may reach it, else null.
    public static native function get dragInitiator():InteractiveObject;
    // The action chosen with the setter, else the first the drag allows of copy, move and link, else "none".
    public static native function get dropAction():String;
    // "copy", "move" or "link", kept only as far as the drag allows it; any other name chooses none.
    public static native function set dropAction(value:String):void;

    // The drag image is not shown: no host here draws one.
    public static function doDrag(initiator:InteractiveObject, clipboard:Clipboard, dragImage:BitmapData = null,
                                  offset:Point = null, allowedActions:NativeDragOptions = null):void {
      if (clipboard == null) Error.throwError(TypeError, 2007, "clipboard");
      var options:NativeDragOptions = allowedActions != null ? allowedActions : new NativeDragOptions();
      var actions:int = (options.allowCopy ? 1 : 0) | (options.allowMove ? 2 : 0) | (options.allowLink ? 4 : 0);
      nativeDoDrag(initiator, clipboard, options, actions, offset != null ? offset.x : 0,
                   offset != null ? offset.y : 0);
    }

    public static function acceptDragDrop(target:InteractiveObject):void {
      if (target == null) Error.throwError(TypeError, 2007, "target");
      nativeAcceptDragDrop(target);
    }

    private static native function nativeDoDrag(initiator:InteractiveObject, clipboard:Clipboard,
                                                options:NativeDragOptions, actions:int, offsetX:Number,
                                                offsetY:Number):void;
    private static native function nativeAcceptDragDrop(target:InteractiveObject):void;
  }

  // A clipboard as HTML content's copy, paste and drag events see it: MIME types for formats and the
  // HTML names of the drop effects.
  public class JSClipboard {
    public static const TEXT_TYPE:String = "text/plain";
    public static const HTML_TYPE:String = "text/html";
    public static const URI_LIST_TYPE:String = "text/uri-list";
    public static const BITMAP_TYPE:String = "image/x-vnd.qorvane.nimbra.bitmap";
    public static const FILE_LIST_TYPE:String = "application/x-vnd.qorvane.nimbra.file-list";

    // The effect names by the sum of the action bits: copy 1, move 2, link 4.
    private static const _dropEffectNames:Array =
      ["none", "copy", "move", "copyMove", "link", "copyLink", "linkMove", "all"];
    private static const kCopyBit:int = 1;
    private static const kMoveBit:int = 2;
    private static const kLinkBit:int = 4;

    private var _writable:Boolean;
    private var _forDragging:Boolean;
    private var _clipboard:Clipboard;
    private var _dragOptions:NativeDragOptions;
    private var _dropAction:String;
    private var _propagationStopped:Boolean = false;

    public function JSClipboard(writable:Boolean, forDragging:Boolean, clipboard:Clipboard = null,
                                dragOptions:NativeDragOptions = null) {
      _writable = writable;
      _forDragging = forDragging;
      _clipboard = clipboard != null ? clipboard : new Clipboard();
      if (forDragging) {
        _dragOptions = dragOptions != null ? dragOptions : new NativeDragOptions();
        _dropAction = NativeDragActions.NONE;
      }
    }

    public function get clipboard():Clipboard { return _clipboard; }
    public function get dragOptions():NativeDragOptions { return _dragOptions; }
    public function set dragOptions(value:NativeDragOptions):void { _dragOptions = value; }
    public function get propagationStopped():Boolean { return _propagationStopped; }
    public function set propagationStopped(value:Boolean):void { _propagationStopped = value; }

    private static function formatOf(type:String):String {
      switch (type) {
        case TEXT_TYPE: return ClipboardFormats.TEXT_FORMAT;
        case HTML_TYPE: return ClipboardFormats.HTML_FORMAT;
        case URI_LIST_TYPE: return ClipboardFormats.URL_FORMAT;
        case BITMAP_TYPE: return ClipboardFormats.BITMAP_FORMAT;
        case FILE_LIST_TYPE: return ClipboardFormats.FILE_LIST_FORMAT;
      }
      return type;
    }

    private static function typeOf(format:String):String {
      switch (format) {
        case ClipboardFormats.TEXT_FORMAT: return TEXT_TYPE;
        case ClipboardFormats.HTML_FORMAT: return HTML_TYPE;
        case ClipboardFormats.URL_FORMAT: return URI_LIST_TYPE;
        case ClipboardFormats.BITMAP_FORMAT: return BITMAP_TYPE;
        case ClipboardFormats.FILE_LIST_FORMAT: return FILE_LIST_TYPE;
      }
      return format;
    }

    public function get types():Array {
      var result:Array = [];
      for each (var format:String in _clipboard.formats) result.push(typeOf(format));
      return result;
    }

    public function getData(type:String):Object {
      return _clipboard.getData(formatOf(type), ClipboardTransferMode.ORIGINAL_PREFERRED);
    }

    public function setData(type:String, data:Object):Boolean {
      if (!_writable) return false;
      switch (type) {
        case TEXT_TYPE:
        case HTML_TYPE:
          requireString(type, data);
          return _clipboard.setData(formatOf(type), data, true);
        case URI_LIST_TYPE:
          requireString(type, data);
          var uris:Array = urisFromURIList(String(data));
          if (uris.length != 1) return false;
          return _clipboard.setData(ClipboardFormats.URL_FORMAT, uris[0], true);
        case BITMAP_TYPE:
          if (!(data is BitmapData)) throw new TypeError("Data for " + type + " must be of type lumio.display.BitmapData");
          return _clipboard.setData(ClipboardFormats.BITMAP_FORMAT, data, true);
        case FILE_LIST_TYPE:
          return _clipboard.setData(ClipboardFormats.FILE_LIST_FORMAT, fileList(type, data), true);
      }
      return _clipboard.setData(type, data, true);
    }

    private static function requireString(type:String, data:Object):void {
      if (!(data is String)) throw new TypeError("Data for " + type + " must be of type String");
    }

    // The files of the data (a value that is no Array gives its elements); at least one, all files.
    private static function fileList(type:String, data:Object):Array {
      var files:Array = data as Array;
      if (files == null) {
        files = [];
        for each (var element:* in data) files.push(element);
      }
      var wrong:Boolean = files.length == 0;
      for each (var file:* in files) wrong = wrong || !(file is File);
      if (wrong) throw new TypeError("Data for " + type + " must be an array containing objects of type lumio.filesystem.File");
      return files;
    }

    public function clearData(type:String):void {
      if (_writable) _clipboard.clearData(formatOf(type));
    }

    public function clearAllData():void { _clipboard.clear(); }

    public function get effectAllowed():String {
      if (_dragOptions == null) return "all";
      return _dropEffectNames[(_dragOptions.allowCopy ? kCopyBit : 0) + (_dragOptions.allowMove ? kMoveBit : 0) +
                              (_dragOptions.allowLink ? kLinkBit : 0)];
    }

    public function set effectAllowed(value:String):void {
      var bits:int = _dropEffectNames.indexOf(value);
      if (!_writable || bits < 0 || _dragOptions == null) return;
      _dragOptions.allowCopy = (bits & kCopyBit) != 0;
      _dragOptions.allowMove = (bits & kMoveBit) != 0;
      _dragOptions.allowLink = (bits & kLinkBit) != 0;
    }

    public function get dropEffect():String { return _dropAction; }

    public function set dropEffect(value:String):void {
      if (!_forDragging) return;
      if (value == "copy" || value == "move" || value == "link" || value == "none") _dropAction = value;
    }

    // The URIs of a text/uri-list: one a line (CR LF or LF), empty lines and a first line that is a
    // comment left out. Every line end counts, also after a "/" that ends a URI.
    public static function urisFromURIList(text:String):Array {
      var uris:Array = text.split(/\r?\n/).filter(function(line:String, i:int, a:Array):Boolean { return line != ""; });
      if (uris.length > 0 && String(uris[0]).charAt(0) == "#") uris.shift();
      return uris;
    }
  }
}

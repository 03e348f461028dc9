// A picked or captured picture or video as a file promise: open() gives the stream it is read from (a
// FileStream over its file, or its InputMediaStream) and the promise passes that stream's "complete",
// "progress", "ioError" and "close" on as its own until the stream closes. MediaType names the kinds.
package lumio.media {
  import lumio.desktop.IFilePromise;
  import lumio.events.ErrorEvent;
  import lumio.events.Event;
  import lumio.events.EventDispatcher;
  import lumio.events.IOErrorEvent;
  import lumio.events.ProgressEvent;
  import lumio.filesystem.File;
  import lumio.filesystem.FileMode;
  import lumio.filesystem.FileStream;
  import lumio.utils.IDataInput;

  [native(cls="MediaPromiseClass", instance="MediaPromiseObject", methods="auto", create="instance")]
  public class MediaPromise extends EventDispatcher implements IFilePromise {
    private var _stream:IDataInput = null;

    public function MediaPromise() {
      super();
    }

    public native function getURI():String;
    public native function get mediaType():String;
    public native function get relativePath():String;
    public native function getMediaStreamObject():InputMediaStream;

    public function get isAsync():Boolean { return true; }

    public function get file():File {
      var uri:String = getURI();
      return uri != null && uri.length > 0 ? new File(uri) : null;
    }

    public function open():IDataInput {
      var uri:String = getURI();
      if (uri != null && uri.length > 0) {
        var fileStream:FileStream = new FileStream();
        _stream = fileStream;
        registerEventHandlers();
        fileStream.openAsync(new File(uri), FileMode.READ);
        return _stream;
      }
      var media:InputMediaStream = getMediaStreamObject();
      if (media == null) return null;
      _stream = media;
      registerEventHandlers();
      media.open();
      return _stream;
    }

    public function close():void {
      if (_stream is InputMediaStream) {
        InputMediaStream(_stream).close();
      } else if (_stream is FileStream) {
        FileStream(_stream).close();
      }
    }

    public function reportError(e:ErrorEvent):void {
      dispatchEvent(e);
    }

    private function registerEventHandlers():void {
      if (_stream == null) return;
      var source:EventDispatcher = EventDispatcher(_stream);
      source.addEventListener(Event.COMPLETE, reflectURLStreamEvent);
      source.addEventListener(ProgressEvent.PROGRESS, reflectURLStreamEvent);
      source.addEventListener(IOErrorEvent.IO_ERROR, reflectURLStreamEvent);
      source.addEventListener(Event.CLOSE, reflectURLStreamEvent);
    }

    private function unregisterEventHandlers():void {
      if (_stream == null) return;
      var source:EventDispatcher = EventDispatcher(_stream);
      source.removeEventListener(Event.COMPLETE, reflectURLStreamEvent);
      source.removeEventListener(ProgressEvent.PROGRESS, reflectURLStreamEvent);
      source.removeEventListener(IOErrorEvent.IO_ERROR, reflectURLStreamEvent);
      source.removeEventListener(Event.CLOSE, reflectURLStreamEvent);
    }

    private function reflectURLStreamEvent(e:Event):void {
      if (e is IOErrorEvent) {
        reportError(IOErrorEvent(e));
        return;
      }
      dispatchEvent(e);
      if (e.type == Event.CLOSE) unregisterEventHandlers();
    }
  }

  public final class MediaType {
    public static const IMAGE:String = "image";
    public static const VIDEO:String = "video";
  }
}

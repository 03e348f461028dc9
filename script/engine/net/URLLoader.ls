// Loads a URL whole through a URLStream and keeps the result as text, bytes or variables, by
// dataFormat. The stream's events pass on to the loader's listeners, "complete" once the data is set;
// "httpResponseStatus" too when the loader had listeners for it at the load.
package lumio.net {
  import lumio.events.Event;
  import lumio.events.EventDispatcher;
  import lumio.events.HTTPStatusEvent;
  import lumio.events.IOErrorEvent;
  import lumio.events.ProgressEvent;
  import lumio.events.SecurityErrorEvent;
  import lumio.utils.ByteArray;

  public final class URLLoaderDataFormat {
    public static const BINARY:String = "binary";
    public static const TEXT:String = "text";
    public static const VARIABLES:String = "variables";

    public function URLLoaderDataFormat() {}
  }

  public class URLLoader extends EventDispatcher {
    public var data:*;
    public var dataFormat:String = "text";
    public var bytesLoaded:uint = 0;
    public var bytesTotal:uint = 0;
    private var _stream:URLStream;

    public function URLLoader(request:URLRequest = null) {
      super();
      if (request != null) load(request);
    }

    public function load(request:URLRequest):void {
      close();
      _stream = new URLStream();
      _stream.addEventListener(Event.OPEN, _onOpen);
      _stream.addEventListener(ProgressEvent.PROGRESS, _onProgress);
      _stream.addEventListener(HTTPStatusEvent.HTTP_STATUS, _onStatus);
      _stream.addEventListener(IOErrorEvent.IO_ERROR, _onIOError);
      _stream.addEventListener(SecurityErrorEvent.SECURITY_ERROR, _onSecurityError);
      _stream.addEventListener(Event.COMPLETE, _onComplete);
      // The stream reads an error answer whole only when somebody hears its status, so it hears it for
      // the loader's own listeners.
      if (hasEventListener(HTTPStatusEvent.HTTP_RESPONSE_STATUS)) {
        _stream.addEventListener(HTTPStatusEvent.HTTP_RESPONSE_STATUS, _onResponseStatus);
      }
      bytesLoaded = 0;
      bytesTotal = 0;
      _stream.load(request);
    }

    public function close():void {
      if (_stream != null && _stream.connected) _stream.close();
      _stream = null;
    }

    private function _onOpen(event:Event):void {
      dispatchEvent(new Event(Event.OPEN));
    }

    private function _onProgress(event:ProgressEvent):void {
      bytesLoaded = event.bytesLoaded;
      bytesTotal = event.bytesTotal;
      dispatchEvent(new ProgressEvent(ProgressEvent.PROGRESS, false, false, event.bytesLoaded, event.bytesTotal));
    }

    private function _onStatus(event:HTTPStatusEvent):void {
      dispatchEvent(new HTTPStatusEvent(HTTPStatusEvent.HTTP_STATUS, false, false, event.status));
    }

    private function _onResponseStatus(event:HTTPStatusEvent):void {
      dispatchEvent(event);
    }

    private function _onIOError(event:IOErrorEvent):void {
      _stream = null;
      dispatchEvent(new IOErrorEvent(IOErrorEvent.IO_ERROR, false, false, event.text, event.errorID));
    }

    private function _onSecurityError(event:SecurityErrorEvent):void {
      _stream = null;
      dispatchEvent(new SecurityErrorEvent(SecurityErrorEvent.SECURITY_ERROR, false, false, event.text,
                                           event.errorID));
    }

    private function _onComplete(event:Event):void {
      var bytes:ByteArray = new ByteArray();
      _stream.readBytes(bytes);
      _stream.close();
      _stream = null;
      if (dataFormat == URLLoaderDataFormat.BINARY) {
        data = bytes;
      } else if (dataFormat == URLLoaderDataFormat.VARIABLES) {
        data = new URLVariables(bytes.readUTFBytes(bytes.length));
      } else {
        data = bytes.readUTFBytes(bytes.length);
      }
      dispatchEvent(new Event(Event.COMPLETE));
    }
  }
}

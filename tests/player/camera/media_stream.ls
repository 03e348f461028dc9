// A picture's stream and a media promise with nothing behind them (as script can make them): reads and
// bytesAvailable throw IOError 2029, open and close do nothing, the byte order and object encoding keep
// their rules; the promise opens to null and passes on the errors it is asked to report.
package {
  import lumio.display.MovieClip;
  import lumio.events.ErrorEvent;
  import lumio.media.InputMediaStream;
  import lumio.media.MediaPromise;
  import lumio.media.MediaType;
  import lumio.utils.ByteArray;

  public class media_stream extends MovieClip {
    public function media_stream() {
      var stream:InputMediaStream = new InputMediaStream();
      stream.open();
      stream.close();
      tryCall("bytesAvailable", function():void { trace(stream.bytesAvailable); });
      tryCall("readByte", function():void { trace(stream.readByte()); });
      tryCall("readBytes", function():void { stream.readBytes(new ByteArray()); });
      trace("defaults:", stream.endian, stream.objectEncoding);
      stream.endian = "littleEndian";
      tryCall("endian middle", function():void { stream.endian = "middle"; });
      tryCall("endian null", function():void { stream.endian = null; });
      trace("endian:", stream.endian);
      tryCall("objectEncoding 1", function():void { stream.objectEncoding = 1; });
      trace("objectEncoding:", stream.objectEncoding);
      stream.objectEncoding = 0;
      trace("objectEncoding:", stream.objectEncoding);

      var promise:MediaPromise = new MediaPromise();
      trace("promise:", promise.isAsync, promise.file, promise.mediaType, promise.relativePath, promise.getURI(),
            promise.getMediaStreamObject());
      trace("open:", promise.open());
      promise.close();
      promise.addEventListener(ErrorEvent.ERROR, function(e:ErrorEvent):void { trace("reported:", e.type, e.text, e.errorID); });
      promise.reportError(new ErrorEvent(ErrorEvent.ERROR, false, false, "read failed", 2032));
      trace("types:", MediaType.IMAGE, MediaType.VIDEO);
    }

    private function tryCall(what:String, call:Function):void {
      try {
        call();
        trace(what, "no error");
      } catch (e:Error) {
        trace(what, e.name, e.errorID, e.message);
      }
    }
  }
}

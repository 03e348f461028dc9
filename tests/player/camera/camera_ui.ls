// The camera interface answering with pick_picture.png (4 x 2, one transparent pixel) taken in the
// "right" orientation: the picture comes upright as 2 x 4 through the promise's stream, encoded as PNG
// (it has alpha); its pixels are those of ImageMagick's `-rotate 90` of the file. A second launch while
// the first is open is "busy" (2041); a media type other than image or video is refused with 2004; a
// video comes as a file promise named by the file. Both come in a MediaEvent "complete" that neither
// bubbles nor can be cancelled, at the CameraUI. The promise relays its stream's progress and completion.
package {
  import lumio.display.Bitmap;
  import lumio.display.BitmapData;
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.events.ErrorEvent;
  import lumio.events.Event;
  import lumio.events.MediaEvent;
  import lumio.events.ProgressEvent;
  import lumio.media.CameraUI;
  import lumio.media.InputMediaStream;
  import lumio.media.MediaPromise;
  import lumio.media.MediaType;
  import lumio.utils.ByteArray;

  public class camera_ui extends MovieClip {
    private var promise:MediaPromise;
    private var loader:Loader;

    public function camera_ui() {
      trace("supported:", CameraUI.isSupported, CameraUI.permissionStatus);
      var ui:CameraUI = new CameraUI();
      try {
        ui.launch("sound");
      } catch (e:Error) {
        trace("launch sound:", e.name, e.errorID);
      }
      ui.addEventListener(MediaEvent.COMPLETE, picked);
      ui.launch(MediaType.IMAGE);
      var second:CameraUI = new CameraUI();
      second.addEventListener(ErrorEvent.ERROR, function(e:ErrorEvent):void { trace("second:", e.type, e.text, e.errorID); });
      second.launch(MediaType.IMAGE);
      trace("launched");
    }

    private function picked(e:MediaEvent):void {
      promise = MediaPromise(e.data);
      trace("event:", e is MediaEvent, e.type, e.bubbles, e.cancelable, e.target == e.currentTarget, e.target is CameraUI,
            e.eventPhase);
      trace("picked:", promise.mediaType, promise.relativePath, promise.getURI(), promise.getMediaStreamObject() != null);
      promise.addEventListener(ProgressEvent.PROGRESS, function(p:ProgressEvent):void {
        trace("promise progress", p.bytesLoaded == p.bytesTotal);
      });
      promise.addEventListener(Event.COMPLETE, read);
      promise.open();
    }

    private function read(e:Event):void {
      var stream:InputMediaStream = promise.getMediaStreamObject();
      var bytes:ByteArray = new ByteArray();
      stream.readBytes(bytes);
      trace("promise complete", bytes.length == stream.bytesAvailable + bytes.length);
      trace("bytes:", bytes[0].toString(16), String.fromCharCode(bytes[1], bytes[2], bytes[3]));
      loader = new Loader();
      loader.contentLoaderInfo.addEventListener(Event.COMPLETE, decoded);
      loader.loadBytes(bytes);
    }

    private function decoded(e:Event):void {
      var picture:BitmapData = Bitmap(loader.content).bitmapData;
      trace("upright:", picture.width, picture.height);
      for (var y:int = 0; y < picture.height; ++y) {
        trace(" ", picture.getPixel32(0, y).toString(16), picture.getPixel32(1, y).toString(16));
      }
      recordVideo();
    }

    private function recordVideo():void {
      var ui:CameraUI = new CameraUI();
      ui.addEventListener(MediaEvent.COMPLETE, function(e:MediaEvent):void {
        trace("video event:", e.type, e.bubbles, e.cancelable, e.target == ui, e.currentTarget == ui, e.eventPhase);
        var video:MediaPromise = MediaPromise(e.data);
        var uri:String = video.getURI();
        trace("video:", video.mediaType, video.relativePath, uri.indexOf("file:///") == 0,
              uri.substr(uri.length - video.relativePath.length) == video.relativePath, video.getMediaStreamObject());
      });
      ui.launch(MediaType.VIDEO);
    }
  }
}

// Loader.load of images by URL beside the movie (a query string does not change the file): a JPEG
// (64 x 48), a GIF (a 32 x 25 screen), a JPEG XR image (37 x 21) and a ZUD texture (a 48 x 24
// preview) each become a Bitmap of that size; a missing file is an ioError.
package {
  import lumio.display.Bitmap;
  import lumio.display.Loader;
  import lumio.display.LoaderInfo;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.IOErrorEvent;
  import lumio.net.URLRequest;

  public class loader_url_images extends MovieClip {
    private var urls:Array = ["jpeg_420.jpg?size=full", "gif_offset.gif", "jxr_bgr24.jxr#top", "zud_alpha.zud", "missing.png"];

    public function loader_url_images() {
      next();
    }

    private function next():void {
      if (urls.length == 0) return;
      var url:String = urls.shift();
      var loader:Loader = new Loader();
      var info:LoaderInfo = loader.contentLoaderInfo;
      info.addEventListener(Event.COMPLETE, function(event:Event):void {
        var bitmap:Bitmap = info.content as Bitmap;
        trace(url, info.contentType, info.width, info.height, bitmap.bitmapData.width, bitmap.bitmapData.height);
        next();
      });
      info.addEventListener(IOErrorEvent.IO_ERROR, function(event:IOErrorEvent):void {
        trace(url, "ioError", event.errorID);
        next();
      });
      loader.load(new URLRequest(url));
    }
  }
}

// Loader.loadBytes of a JPEG and of a GIF (the render tests' fixtures, 64 x 48 and a 32 x 25 screen as
// ImageMagick's identify reads them), of a JPEG XR image (37 x 21 as its codec's own decoder reads it)
// and of a ZUD texture (16 x 16 in three encodings, its smaller levels below: a 48 x 24 preview): each
// becomes a Bitmap of the image's size under the Loader.
package {
  import lumio.display.Bitmap;
  import lumio.display.Loader;
  import lumio.display.LoaderInfo;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.IOErrorEvent;
  import lumio.utils.ByteArray;

  public class loader_image_kinds extends MovieClip {
    public function loader_image_kinds() {
      load("jpeg", new JpegBytes(), function():void {
        load("gif", new GifBytes(), function():void {
          load("jpegxr", new JpegXrBytes(), function():void { load("zud", new ZudBytes(), null); });
        });
      });
    }

    private function load(label:String, bytes:ByteArray, next:Function):void {
      var loader:Loader = new Loader();
      var info:LoaderInfo = loader.contentLoaderInfo;
      info.addEventListener(Event.INIT, function(event:Event):void {
        var bitmap:Bitmap = info.content as Bitmap;
        trace(label, "content", bitmap != null, loader.content == bitmap, info.contentType);
        trace(label, "size", info.width, info.height, bitmap.bitmapData.width, bitmap.bitmapData.height);
      });
      info.addEventListener(Event.COMPLETE, function(event:Event):void {
        trace(label, "complete");
        if (next != null) next();
      });
      info.addEventListener(IOErrorEvent.IO_ERROR, function(event:IOErrorEvent):void {
        trace(label, "ioError", event.errorID);
      });
      loader.loadBytes(bytes);
    }
  }
}

package {
  import lumio.utils.ByteArray;

  public class JpegBytes extends ByteArray {}
}

package {
  import lumio.utils.ByteArray;

  public class GifBytes extends ByteArray {}
}

package {
  import lumio.utils.ByteArray;

  public class JpegXrBytes extends ByteArray {}
}

package {
  import lumio.utils.ByteArray;

  public class ZudBytes extends ByteArray {}
}

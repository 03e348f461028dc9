// The pixels of every image kind a Loader takes, read back by script: for each line of
// loader_pixels.txt (oracle/make_loader_pixels.py writes it beside the movie at build time: the image's
// name, file, tolerance, size and the pixels an independent decoder reads from it) the image is loaded
// with load of its URL and with loadBytes of its bytes, and getPixel32 of every pixel must match the
// reference. An opaque pixel's channels may differ by the line's tolerance (0 for a lossless format);
// a translucent one's colour also by the step of the premultiplied store (256 / alpha, up), its alpha
// not at all; a clear pixel is 0. The bitmap's transparent flag must be the line's: set exactly when
// the file can hold translucent pixels. One line per image and way: "ok", or the count of pixels off and
// the first of them, or the flag that differs.
package {
  import lumio.display.Bitmap;
  import lumio.display.BitmapData;
  import lumio.display.Loader;
  import lumio.display.LoaderInfo;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.IOErrorEvent;
  import lumio.net.URLLoader;
  import lumio.net.URLLoaderDataFormat;
  import lumio.net.URLRequest;
  import lumio.utils.ByteArray;

  public class loader_pixels extends MovieClip {
    private var lines:Array = [];

    public function loader_pixels() {
      var table:URLLoader = new URLLoader();
      table.addEventListener(Event.COMPLETE, function(e:Event):void {
        lines = String(table.data).split("\n").filter(function(line:String, ...rest):Boolean { return line.length > 0; });
        trace("images", lines.length);
        next();
      });
      table.addEventListener(IOErrorEvent.IO_ERROR, function(e:IOErrorEvent):void { trace("no table", e.errorID); });
      table.load(new URLRequest("loader_pixels.txt"));
    }

    private function next():void {
      if (lines.length == 0) {
        trace("done");
        return;
      }
      var fields:Array = String(lines.shift()).split(" ");
      var image:Object = {name: fields[0], file: fields[1], tolerance: int(fields[2]), width: int(fields[3]),
                          height: int(fields[4]), transparent: fields[5] == "1", pixels: String(fields[6]).split(",")};
      load(image, "url", function(loader:Loader):void { loader.load(new URLRequest(image.file)); }, function():void {
        var bytes:URLLoader = new URLLoader();
        bytes.dataFormat = URLLoaderDataFormat.BINARY;
        bytes.addEventListener(Event.COMPLETE, function(e:Event):void {
          load(image, "bytes", function(loader:Loader):void { loader.loadBytes(ByteArray(bytes.data)); }, next);
        });
        bytes.load(new URLRequest(image.file));
      });
    }

    private function load(image:Object, way:String, start:Function, then:Function):void {
      var loader:Loader = new Loader();
      var info:LoaderInfo = loader.contentLoaderInfo;
      info.addEventListener(Event.COMPLETE, function(e:Event):void {
        trace(image.name, way, compare(image, Bitmap(info.content).bitmapData));
        then();
      });
      info.addEventListener(IOErrorEvent.IO_ERROR, function(e:IOErrorEvent):void {
        trace(image.name, way, "ioError", e.errorID);
        then();
      });
      start(loader);
    }

    private static function compare(image:Object, bitmap:BitmapData):String {
      if (bitmap.width != image.width || bitmap.height != image.height) {
        return "size " + bitmap.width + "x" + bitmap.height + ", not " + image.width + "x" + image.height;
      }
      if (bitmap.transparent != image.transparent) return "transparent " + bitmap.transparent + ", not " + image.transparent;
      var off:int = 0;
      var first:String = "";
      for (var y:int = 0; y < image.height; y++) {
        for (var x:int = 0; x < image.width; x++) {
          var want:uint = parseInt(image.pixels[y * image.width + x], 16);
          var got:uint = bitmap.getPixel32(x, y);
          if (matches(got, want, image.tolerance)) continue;
          if (off++ == 0) first = " first (" + x + ", " + y + ") " + got.toString(16) + " for " + want.toString(16);
        }
      }
      return off == 0 ? "ok" : off + " pixels off," + first;
    }

    private static function matches(got:uint, want:uint, tolerance:int):Boolean {
      var alpha:uint = want >>> 24;
      if (alpha == 0) return got == 0;
      if ((got >>> 24) != alpha) return false;
      var allowed:int = tolerance + (alpha < 255 ? Math.ceil(256 / alpha) : 0);
      for (var shift:int = 0; shift < 24; shift += 8) {
        if (Math.abs(int((got >>> shift) & 0xff) - int((want >>> shift) & 0xff)) > allowed) return false;
      }
      return true;
    }
  }
}

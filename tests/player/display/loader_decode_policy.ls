// Loader.loadBytes of images under the "onLoad" decoding policy, whose pixels decode on a worker from
// the load on: the load reports as on demand (init, then complete, the size from the image's header)
// and the pixels are libpng's decoding of the file (the rows in the expected output come from
// oracle/make_loader_png.py, as in loader_bytes). While that bitmap lives, loading the same file on
// demand takes the same decode. A PNG whose header reads and whose image data does not inflate loads
// under "onLoad" and has no pixels when they are first needed (ArgumentError 2015); on demand, alone or
// beside it, its load ends in ioError 2124 as always. Each load starts when the one before has ended.
package {
  import lumio.display.Bitmap;
  import lumio.display.BitmapData;
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.IOErrorEvent;
  import lumio.system.LoaderContext;
  import lumio.utils.ByteArray;

  public class loader_decode_policy extends MovieClip {
    private var onLoadBitmaps:Array = [];
    private var steps:Array;

    public function loader_decode_policy() {
      steps = [function():void { load("image onLoad", new PolicyImageBytes(), "onLoad", printRows); },
               function():void { load("image on demand beside it", new PolicyImageBytes(), "onDemand", printRows); },
               function():void { load("broken onLoad", brokenPng(), "onLoad", readPixels); },
               function():void { load("broken on demand beside it", brokenPng(), "onDemand", readPixels); },
               function():void {
                 onLoadBitmaps = [];
                 load("broken on demand alone", brokenPng(), "onDemand", readPixels);
               }];
      next();
    }

    private function next():void {
      if (steps.length > 0) steps.shift()();
    }

    // A 4 x 4 PNG whose header reads and whose image data is no zlib stream.
    private static function brokenPng():ByteArray {
      var bytes:ByteArray = new ByteArray();
      for each (var b:int in [0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
                              0x52, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x06, 0x00, 0x00, 0x00, 0xA9,
                              0xF1, 0x9E, 0x7E, 0x00, 0x00, 0x00, 0x06, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0xFF, 0xFF,
                              0xFF, 0xFF, 0x1D, 0xCA, 0x7C, 0x9E, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE,
                              0x42, 0x60, 0x82]) {
        bytes.writeByte(b);
      }
      return bytes;
    }

    private function load(label:String, bytes:ByteArray, policy:String, use:Function):void {
      var loader:Loader = new Loader();
      var context:LoaderContext = new LoaderContext();
      context.imageDecodingPolicy = policy;
      loader.contentLoaderInfo.addEventListener(Event.INIT, function(event:Event):void { trace(label, "init"); });
      loader.contentLoaderInfo.addEventListener(Event.COMPLETE, function(event:Event):void {
        var pixels:BitmapData = Bitmap(loader.content).bitmapData;
        trace(label, "complete", pixels.width, "x", pixels.height, pixels.transparent);
        loader.unloadAndStop(true);
        if (policy == "onLoad") onLoadBitmaps.push(pixels);
        use(pixels);
        next();
      });
      loader.contentLoaderInfo.addEventListener(IOErrorEvent.IO_ERROR, function(event:IOErrorEvent):void {
        trace(label, "ioError", event.errorID);
        next();
      });
      loader.loadBytes(bytes, context);
    }

    private static function printRows(pixels:BitmapData):void {
      for (var y:int = 0; y < pixels.height; ++y) {
        var row:Array = [];
        for (var x:int = 0; x < pixels.width; ++x) row.push(hex8(pixels.getPixel32(x, y)));
        trace("row " + y + ": " + row.join(" "));
      }
    }

    private static function readPixels(pixels:BitmapData):void {
      try {
        trace("pixel", hex8(pixels.getPixel32(0, 0)));
      } catch (error:Error) {
        trace("pixels:", error);
      }
    }

    private static function hex8(value:uint):String {
      var text:String = value.toString(16);
      while (text.length < 8) text = "0" + text;
      return text;
    }
  }
}

package {
  import lumio.utils.ByteArray;

  public class PolicyImageBytes extends ByteArray {}
}

// A root movie whose detailed metrics start the stack sampler and allocation traces (the settings
// enable them). Once the client is connected it spins for a while in a named function, then at the
// bottom of a 200-frame recursion, so that the samples show both stacks. The spins count turns, not
// time: the test host's clock stands still within a frame, while the sampler's ticks come every real
// millisecond. Then it reads a pixel of a BitmapData class bound to a PNG character in a named
// function, which decodes that image there (ImageMagick reads FAA25C at its top left) and copies it
// into the bitmap's own pixels (counted in the bitmap cache too, freed by dispose), and loads a
// 64 x 48 JPEG (the render tests' fixture), whose decoded pixels join the bitmap cache from the
// loader's own work, and disposes of them, which releases them. The client checks what the records
// carry.
package {
  import lumio.display.Bitmap;
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.profiler.Telemetry;

  public class telemetry_sampler extends MovieClip {
    private var done:Boolean = false;
    private var steps:int = 0;
    private var loader:Loader = new Loader();

    public function telemetry_sampler() {
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    // A call at each turn: its call-stack record is where the due samples are taken.
    private function step():void {
      steps++;
    }

    private function spinInNamedFunction(turns:int):void {
      for (var i:int = 0; i < turns; i++) step();
    }

    private function descend(depth:int):void {
      if (depth > 1) {
        descend(depth - 1);
      } else {
        spinInNamedFunction(600000);
      }
    }

    private function readPixelInNamedFunction():uint {
      var pixels:PngPixels = new PngPixels(1, 1);
      var pixel:uint = pixels.getPixel32(0, 0);
      pixels.dispose();
      return pixel;
    }

    private function onImage(event:Event):void {
      var bitmap:Bitmap = loader.content as Bitmap;
      trace("image", bitmap.bitmapData.width, bitmap.bitmapData.height);
      bitmap.bitmapData.dispose();
    }

    private function onFrame(event:Event):void {
      if (done || !Telemetry.connected) return;
      done = true;
      spinInNamedFunction(2000000);
      descend(200);
      trace("spun", steps > 0);
      loader.contentLoaderInfo.addEventListener(Event.INIT, onImage);
      loader.loadBytes(new JpegBytes());
      trace("pixel", readPixelInNamedFunction().toString(16));
    }
  }
}

package {
  import lumio.utils.ByteArray;

  public class JpegBytes extends ByteArray {}
}

package {
  import lumio.display.BitmapData;

  public class PngPixels extends BitmapData {
    public function PngPixels(width:int, height:int) {
      super(width, height);
    }
  }
}

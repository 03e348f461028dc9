// A base-40 pyramid (820 boxes of 20 px on a floor, its rows sunk by the slop, as bench/physics/pyramid
// builds it) stepped a few times so that its contacts are made, then drawn every frame by the bitmap
// debug drawer with its collision arbiters into a 1024x768 canvas under a scale and a translation:
// clear, draw, flush. The mode comes from debugdraw_bench.txt beside the movie (debugdraw_bench.sh
// writes it): "draw" draws every frame, "bare" builds and steps the same world and draws nothing,
// "figures" prints the figures of one walk as whole-pixel primitives (doubles.PixelFigures, the
// physics tests' printer) for the cairo twin. Prints a checksum of the canvas every 100 frames.
package {
  import lumio.display.Bitmap;
  import lumio.display.BitmapData;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.events.IOErrorEvent;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;

  import doubles.PixelFigures;

  import vodi.geom.Mat23;
  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.phys.Material;
  import vodi.shape.Polygon;
  import vodi.space.Space;
  import vodi.util.BitmapDebug;
  import vodi.util.Debug;

  public class debugdraw_bench extends Sprite {
    private static const BOX:Number = 10;
    private static const VIEW:Mat23 = new Mat23(0.9, 0, 0, 0.9, 512, 740);
    private var mode:String = "draw";
    private var space:Space;
    private var drawer:BitmapDebug;
    private var frames:int = 0;

    public function debugdraw_bench() {
      var settings:URLLoader = new URLLoader();
      settings.addEventListener(Event.COMPLETE, function (event:Event):void {
        var words:Array = String(settings.data).split(/\s+/);
        if (words[0]) mode = words[0];
        start();
      });
      settings.addEventListener(IOErrorEvent.IO_ERROR, function (event:Event):void { start(); });
      settings.load(new URLRequest("debugdraw_bench.txt"));
    }

    private function box(dynamic:Boolean, x:Number, y:Number, hw:Number, hh:Number):void {
      var b:Body = new Body(dynamic ? BodyType.DYNAMIC : BodyType.STATIC, Vec2.weak(x, y));
      b.shapes.add(new Polygon(Polygon.box(2 * hw, 2 * hh), new Material(0, 0.5, 0.5, 1)));
      b.space = space;
    }

    private function start():void {
      space = new Space(Vec2.weak(0, 400));
      box(false, 0, 10, 560, 10);
      var pitch:Number = 2 * BOX + 0.5;
      for (var row:int = 0; row < 40; row++) {
        var n:int = 40 - row;
        for (var i:int = 0; i < n; i++) box(true, (i - (n - 1) / 2) * pitch, sunkRowY(0, BOX, row), BOX, BOX);
      }
      for (var step:int = 0; step < 5; step++) space.step(1 / 60, 10, 10);
      if (mode == "figures") {
        var figures:PixelFigures = new PixelFigures(1024, 768, 0x333333);
        setUp(figures.drawer);
        figures.drawer.vpp_inner.draw_object(space);
        return;
      }
      drawer = new BitmapDebug(1024, 768, 0x333333);
      setUp(drawer);
      if (mode == "draw") addEventListener(Event.ENTER_FRAME, frame);
    }

    private static function setUp(d:Debug):void {
      d.drawCollisionArbiters = true;
      d.transform = VIEW;
    }

    private function frame(event:Event):void {
      drawer.clear();
      drawer.draw(space);
      drawer.flush();
      if (++frames % 100 == 0) {
        var shown:BitmapData = Bitmap(drawer.display).bitmapData;
        var sum:uint = 0;
        for (var y:int = 0; y < 768; y += 7) {
          for (var x:int = 0; x < 1024; x += 3) sum = uint(sum * 31 + shown.getPixel(x, y));
        }
        trace("frame", frames, "checksum", sum);
      }
    }
  }
}

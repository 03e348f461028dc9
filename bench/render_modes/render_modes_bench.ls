// The scene of render_modes_bench.sh: 2,000 moving objects on a 1920x1080 stage: vector shapes
// (filled and stroked), text fields and bitmaps, half of each kind cached as bitmaps, each moved every
// frame. It prints how many of them the CPU rasteriser drew for its eighth frame.
package {
  import lumio.display.Bitmap;
  import lumio.display.BitmapData;
  import lumio.display.DisplayObject;
  import lumio.display.MovieClip;
  import lumio.display.Shape;
  import lumio.events.Event;
  import lumio.geom.Rectangle;
  import lumio.profiler.rasterisedNodes;
  import lumio.text.TextField;

  public class render_modes_bench extends MovieClip {
    private static const COUNT:int = 2000;
    private var objects:Vector.<DisplayObject> = new Vector.<DisplayObject>();
    private var speeds:Vector.<Number> = new Vector.<Number>();
    private var frame:int = 0;

    public function render_modes_bench() {
      const pixels:BitmapData = new BitmapData(24, 24, true, 0x00000000);
      pixels.fillRect(new Rectangle(2, 2, 20, 20), 0xC02080FF);
      for (var i:int = 0; i < COUNT; ++i) {
        var object:DisplayObject;
        const kind:int = i % 10;
        if (kind < 6) {
          const s:Shape = new Shape();
          s.graphics.lineStyle(2, 0x202020);
          s.graphics.beginFill(0x102030 * (1 + i % 7));
          if (i % 2 == 0) s.graphics.drawCircle(0, 0, 8 + i % 12); else s.graphics.drawRoundRect(-10, -8, 20 + i % 9, 16, 6, 6);
          s.graphics.endFill();
          object = s;
        } else if (kind < 8) {
          object = new Bitmap(pixels);
        } else {
          const field:TextField = new TextField();
          field.text = "item " + i;
          field.width = 80;
          field.height = 20;
          object = field;
        }
        // Every kind in alternate runs of ten.
        object.cacheAsBitmap = int(i / 10) % 2 == 0;
        object.x = (i * 37) % 1900;
        object.y = (i * 53) % 1060;
        addChild(object);
        objects.push(object);
        speeds.push(1 + (i % 5));
      }
      addEventListener(Event.ENTER_FRAME, step);
    }

    private function step(e:Event):void {
      // What the rasteriser drew for a frame once the scene runs.
      if (++frame == 8) trace("rasterised nodes a frame:", rasterisedNodes());
      for (var i:int = 0; i < COUNT; ++i) {
        const object:DisplayObject = objects[i];
        object.x = (object.x + speeds[i]) % 1900;
      }
    }
  }
}

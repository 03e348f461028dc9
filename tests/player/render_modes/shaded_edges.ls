// Scenes of the constructs a device that anti-aliases edges in its shaders draws at one sample a
// pixel (solid fills and strokes with round caps and joins at several scales, opaque and
// translucent, upright bitmaps on whole pixels, text, cached shapes), each drawn alone on the stage
// for one state (state N holds frames 4N to 4N + 3), as construct_grid's scenes are: a line
// "scene NAME STATE TOLERANCE rasterised K" per scene, "stroke ..." lines for cairo's drawing of
// the strokes. The wrapper compares frame 4N + 2 of the direct and gpu modes with the cpu mode's.
// No scene holds an edge the shaders cannot ramp, so that in "gpu" mode on such a device the
// window keeps one sample a pixel throughout.
package {
  import lumio.display.Bitmap;
  import lumio.display.BitmapData;
  import lumio.display.CapsStyle;
  import lumio.display.DisplayObject;
  import lumio.display.JointStyle;
  import lumio.display.LineScaleMode;
  import lumio.display.MovieClip;
  import lumio.display.Shape;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.geom.Rectangle;
  import lumio.profiler.rasterisedNodes;
  import lumio.text.TextField;

  public class shaded_edges extends MovieClip {
    private var frame:int = 0;
    private var shown:DisplayObject = null;
    private var pending:String = null;
    private var pendingState:int = 0;
    private var pendingTolerance:int = 0;

    // name, tolerance, builder: one row per scene.
    private var scenes:Array = [
      ["fills", 64, fills],
      ["round-strokes", 64, roundStrokes],
      ["filled-and-stroked", 64, filledAndStroked],
      ["translucent", 64, translucent],
      ["bitmaps-and-text", 96, bitmapsAndText],
      ["cached-shapes", 64, function():DisplayObject { const d:DisplayObject = filledAndStroked(); d.cacheAsBitmap = true; return d; }]
    ];

    public function shaded_edges() {
      addEventListener(Event.ENTER_FRAME, step);
    }

    private function step(e:Event):void {
      if (pending != null && frame % 4 == 1) {
        trace(["scene", pending, pendingState, pendingTolerance, "rasterised", rasterisedNodes()].join(" "));
        pending = null;
      }
      if (frame % 4 == 0 && frame / 4 < scenes.length) {
        const row:Array = scenes[frame / 4];
        if (shown != null) removeChild(shown);
        shown = (row[2] as Function)();
        addChild(shown);
        pending = row[0];
        pendingState = frame / 4;
        pendingTolerance = row[1];
      }
      ++frame;
    }

    // Circles, an ellipse, rounded rectangles and a five-pointed star (non-zero winding), at three
    // scales and a turn.
    private static function fills():DisplayObject {
      const holder:Sprite = new Sprite();
      const scales:Array = [1, 1.7, 0.55];
      for (var k:int = 0; k < 3; ++k) {
        const s:Shape = new Shape();
        s.graphics.beginFill(0x3060C0);
        s.graphics.drawCircle(20, 20, 14);
        s.graphics.drawEllipse(40, 8, 30, 18);
        s.graphics.endFill();
        s.graphics.beginFill(0xC04020);
        s.graphics.drawRoundRect(6, 40, 34, 20, 10, 10);
        s.graphics.endFill();
        s.graphics.beginFill(0x208040);
        s.graphics.moveTo(60, 34);
        s.graphics.lineTo(70, 64);
        s.graphics.lineTo(44, 46);
        s.graphics.lineTo(76, 46);
        s.graphics.lineTo(50, 64);
        s.graphics.lineTo(60, 34);
        s.graphics.endFill();
        s.scaleX = s.scaleY = scales[k];
        s.x = [2, 84, 10][k];
        s.y = [2, 2, 90][k];
        if (k == 2) s.rotation = 12;
        holder.addChild(s);
      }
      return holder;
    }

    // Polylines with round caps and joins, 1, 3 and 6 pixels wide.
    private static function roundStrokes():DisplayObject {
      const s:Shape = new Shape();
      const widths:Array = [1, 3, 6];
      for (var i:int = 0; i < 3; ++i) {
        const w:Number = widths[i];
        const points:Array = [10 + 60 * i, 120, 30 + 60 * i, 14, 50 + 60 * i, 90, 58 + 60 * i, 30];
        s.graphics.lineStyle(w, 0x202020, 1, false, LineScaleMode.NORMAL, CapsStyle.ROUND, JointStyle.ROUND);
        s.graphics.moveTo(points[0], points[1]);
        for (var p:int = 2; p < points.length; p += 2) s.graphics.lineTo(points[p], points[p + 1]);
        trace(["stroke", "round-strokes", "202020", w, "round", "round", 3].concat(points).join(" "));
      }
      return s;
    }

    // As the benchmark's shapes: circles and rounded rectangles filled and outlined 2 pixels wide.
    private static function filledAndStroked():DisplayObject {
      const s:Shape = new Shape();
      for (var i:int = 0; i < 12; ++i) {
        s.graphics.lineStyle(2, 0x202020);
        s.graphics.beginFill(0x102030 * (1 + i % 7));
        const x:Number = 20 + (i % 6) * 30;
        const y:Number = 30 + int(i / 6) * 60;
        if (i % 2 == 0) s.graphics.drawCircle(x, y, 8 + i % 12); else s.graphics.drawRoundRect(x - 10, y - 8, 20 + i % 9, 16, 6, 6);
        s.graphics.endFill();
      }
      return s;
    }

    // Overlapping fills at half alpha over an opaque one.
    private static function translucent():DisplayObject {
      const s:Shape = new Shape();
      s.graphics.beginFill(0x40A040);
      s.graphics.drawRect(20, 20, 160, 40);
      s.graphics.endFill();
      const colours:Array = [0xC02020, 0x2020C0, 0xC0C020];
      for (var i:int = 0; i < 3; ++i) {
        s.graphics.beginFill(colours[i], 0.5);
        s.graphics.drawCircle(50 + 45 * i, 70, 34);
        s.graphics.endFill();
      }
      return s;
    }

    // Bitmaps at whole pixels, opaque and translucent, and text fields of the device font.
    private static function bitmapsAndText():DisplayObject {
      const holder:Sprite = new Sprite();
      const pixels:BitmapData = new BitmapData(24, 24, true, 0x00000000);
      pixels.fillRect(new Rectangle(2, 2, 20, 20), 0xC02080FF);
      const opaque:BitmapData = new BitmapData(20, 14, false, 0x30A060);
      for (var i:int = 0; i < 4; ++i) {
        const b:Bitmap = new Bitmap(i % 2 == 0 ? pixels : opaque);
        b.x = 10 + 40 * i;
        b.y = 10 + 3 * i;
        holder.addChild(b);
        const field:TextField = new TextField();
        field.text = "item " + i;
        field.width = 80;
        field.height = 20;
        field.x = 10 + 40 * i;
        field.y = 60 + 20 * (i % 2);
        holder.addChild(field);
      }
      return holder;
    }
  }
}

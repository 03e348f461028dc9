// Seeded scenes of the bitmap canvas's rasterisers, printed with the canvas read back from its
// BitmapData for bitmap_oracle (see bitmap_oracle.sh): outlines and fills against cairo without
// anti-aliasing, and shapes reaching far off the canvas (ends and radii up to 2^24, whose walks the
// rasterisers skip to the canvas) against the walks step by step. Shapes beyond the guard square,
// non-finite ones and huge ones show that nothing loops: each such scene ends, drawing at most what
// the canvas holds.
package {
  import lumio.display.Sprite;

  import vpp_vodi.util.VPP_BitmapCanvas;
  import vpp_vodi.util.VPP_BitmapCircle;
  import vpp_vodi.util.VPP_BitmapCurve;
  import vpp_vodi.util.VPP_BitmapFill;
  import vpp_vodi.util.VPP_BitmapLine;

  public class bitmap_scenes extends Sprite {
    private static const BG:int = 0x333333;
    private static var seed:uint = 12345;
    private static var c:VPP_BitmapCanvas;
    private static var colourIndex:int = 0;

    private static function random():Number {
      seed = uint(seed * 1664525 + 1013904223);
      return seed / 4294967296;
    }

    private static function between(low:Number, high:Number):int {
      return int(Math.floor(low + random() * (high - low + 1)));
    }

    // A colour of its own for each shape, opaque.
    private static function colour():int {
      colourIndex++;
      return 0xFF000000 | ((colourIndex * 0x3F) & 0xFF) << 16 | ((colourIndex * 0x6B + 0x40) & 0xFF) << 8 |
             ((colourIndex * 0xA7 + 0x80) & 0xFF);
    }

    private static function word(c:int):String {
      return uint(c).toString(16);
    }

    private static function begin(w:int, h:int):void {
      c = new VPP_BitmapCanvas(w, h, BG, false);
      c.clear();
      c.select();
      trace("canvas", w, h, word(0xFF000000 | BG));
    }

    private static function end(judge:String, label:String):void {
      c.deselect();
      c.flush();
      var words:Vector.<uint> = c.bit.getVector(c.rect);
      var runs:Array = [];
      var count:int = 0;
      for (var i:int = 0; i < words.length; i++) {
        count++;
        if (i + 1 == words.length || words[i + 1] != words[i]) {
          runs.push(count + "*" + words[i].toString(16));
          count = 0;
        }
      }
      trace("pixels", runs.join(" "));
      trace(judge, label);
    }

    private static function line(x0:int, y0:int, x1:int, y1:int):void {
      var col:int = colour();
      trace("line", x0, y0, x1, y1, word(col));
      VPP_BitmapLine.line(c, x0, y0, x1, y1, col);
    }

    private static function circle(x:int, y:int, r:int, fill:Boolean):void {
      var col:int = colour();
      trace(fill ? "fcircle" : "circle", x, y, r, word(col));
      if (fill) VPP_BitmapCircle.filled(c, x, y, r, col);
      else VPP_BitmapCircle.circle(c, x, y, r, col);
    }

    private static function triangle(points:Array):void {
      var col:int = colour();
      trace("tri", points.join(" "), word(col));
      VPP_BitmapFill.triangle(c, points[0], points[1], points[2], points[3], points[4], points[5], col);
    }

    private static function polygon(points:Array):void {
      var col:int = colour();
      trace("poly", word(col), points.length / 2, points.join(" "));
      var xs:Vector.<Number> = new Vector.<Number>();
      var ys:Vector.<Number> = new Vector.<Number>();
      for (var i:int = 0; i < points.length; i += 2) {
        xs.push(points[i]);
        ys.push(points[i + 1]);
      }
      VPP_BitmapFill.polygon(c, xs, ys, xs.length, col);
    }

    // A star of `tips` points (a ring through every second tip when `crossing`), or a convex polygon.
    private static function ring(cx:Number, cy:Number, radius:Number, corners:int, step:int, turn:Number):Array {
      var points:Array = [];
      for (var k:int = 0; k < corners; k++) {
        var angle:Number = turn + k * step * 2 * Math.PI / corners;
        points.push(cx + radius * Math.cos(angle), cy + radius * Math.sin(angle));
      }
      return points;
    }

    public function bitmap_scenes() {
      var i:int;
      begin(160, 120);
      for (i = 0; i < 40; i++) line(between(-20, 180), between(-20, 140), between(-20, 180), between(-20, 140));
      end("cairo", "lines");
      begin(160, 120);
      // One circle to a cell of 40 x 40, so that no two cross (where they cross the later one's pixels
      // cover the earlier one's, differently in each picture).
      for (i = 0; i < 12; i++) circle(20 + 40 * (i % 4) + between(-2, 2), 20 + 40 * int(i / 4) + between(-2, 2), between(0, 17), false);
      end("cairo", "circle outlines");
      begin(160, 120);
      for (i = 0; i < 12; i++) circle(between(0, 160), between(0, 120), between(0, 30), true);
      end("cairo", "filled circles");
      begin(160, 120);
      for (i = 0; i < 12; i++) {
        triangle([between(-10, 170), between(-10, 130), between(-10, 170), between(-10, 130), between(-10, 170),
                  between(-10, 130)]);
      }
      end("cairo", "triangles");
      begin(160, 120);
      polygon(ring(40.3, 40.7, 35, 5, 2, -Math.PI / 2));
      polygon(ring(115.2, 38.9, 33, 7, 3, 0.3));
      polygon(ring(40.6, 95.1, 30, 6, 1, 0.1));
      polygon([90.5, 70.2, 150.7, 75.3, 140.2, 118.9, 120.1, 90.4, 100.6, 116.3, 85.2, 100.1]);
      end("cairo", "polygons, convex, concave and self-crossing");

      // The walks skipped to the canvas give the canvas's pixels of the whole walk.
      begin(64, 48);
      for (i = 0; i < 60; i++) line(between(-200, 264), between(-200, 248), between(-200, 264), between(-200, 248));
      for (i = 0; i < 12; i++) {
        var far:int = 1 << between(10, 24);
        line(between(-far, far), between(-far, far), between(-far, far), between(-far, far));
      }
      line(-16777216, 20, 16777216, 21);
      line(30, -16777216, 31, 16777216);
      line(-16777216, -16777200, 16777216, 16777232);
      end("exact", "lines from far off");
      begin(64, 48);
      for (i = 0; i < 30; i++) circle(between(-100, 164), between(-100, 148), between(0, 150), i % 2 == 0);
      for (i = 0; i < 10; i++) {
        var radius:int = between(1000, 4000000);
        var angle:Number = random() * 2 * Math.PI;
        // Centred so that the circle passes near the canvas's middle.
        circle(int(32 + radius * Math.cos(angle)), int(24 + radius * Math.sin(angle)), radius + between(-20, 20), i % 2 == 0);
      }
      end("exact", "circles from far off");
      begin(64, 48);
      for (i = 0; i < 12; i++) {
        triangle([between(-4000, 4000), between(-4000, 4000), between(-100, 164), between(-100, 148),
                  between(-4000, 4000), between(-4000, 4000)]);
      }
      polygon(ring(32.5, 24.5, 1e6, 5, 2, 0.01));
      polygon([-1e7, 10.5, 1e7, 12.5, 1e7, 30.25, -1e7, 40.5]);
      end("exact", "triangles and polygons from far off");

      // Beyond the guard square, huge and non-finite: each scene ends, its pixels all the canvas has.
      begin(64, 48);
      VPP_BitmapLine.segment(c, -1e300, 20, 1e300, 21, int(0xFFFF0000));
      VPP_BitmapLine.segment(c, NaN, 5, 10, 5, int(0xFFFF0000));
      VPP_BitmapLine.segment(c, -Infinity, 5, 10, 5, int(0xFFFF0000));
      VPP_BitmapLine.line(c, int.MIN_VALUE, 3, int.MAX_VALUE, 4, int(0xFFFF0000));
      VPP_BitmapCircle.circle(c, 32, 24 + 1073741823, 1073741823, int(0xFFFF0000));
      VPP_BitmapCircle.filled(c, 32, 24 - int.MAX_VALUE, int.MAX_VALUE, int(0xFFFF0000));
      VPP_BitmapCircle.filled(c, int.MIN_VALUE, 0, int.MAX_VALUE, int(0xFFFF0000));
      VPP_BitmapCurve.curve(c, 0, 0, NaN, 10, 20, 20, int(0xFFFF0000));
      VPP_BitmapCurve.curve(c, 0, 0, 1e300, -1e300, 60, 40, int(0xFFFF0000));
      VPP_BitmapCurve.curve(c, 0, 0, Infinity, 10, 20, 20, int(0xFFFF0000));
      VPP_BitmapFill.triangle(c, -1e300, 0, 1e300, 0, 0, 1e300, int(0xFFFF0000));
      VPP_BitmapFill.triangle(c, NaN, 0, 10, 0, 0, 10, int(0xFFFF0000));
      VPP_BitmapFill.polygon(c, Vector.<Number>([-Infinity, Infinity, NaN, 0]), Vector.<Number>([3, 9, NaN, 1e308]), 4,
                             int(0xFFFF0000));
      c.deselect();
      c.flush();
      var red:int = 0;
      for (var y:int = 0; y < 48; y++) {
        for (var x:int = 0; x < 64; x++) if (c.bit.getPixel32(x, y) == 0xFFFF0000) red++;
      }
      trace("shapes beyond the guard square, huge and non-finite: ended, drawing", red > 0 && red <= 64 * 48 ?
            "within the canvas" : red + " pixels");
    }
  }
}

// The bitmap canvas's rasterisers, read back from its BitmapData after a flush. Small shapes drawn as
// pictures ('#' the shape's colour, '.' the background), the pixel counts of circles, the rounding
// rule, the frame cycle (clear, flush, background changes, transparent canvases) and canvases smaller
// than the domain memory's least length. Then seeded scenes, printed with the canvas for
// bitmap_oracle (see bitmap_oracle.sh): outlines and fills against cairo without anti-aliasing, and
// shapes reaching far off the canvas (ends and radii up to 2^24, whose walks the rasterisers skip to
// the canvas) against the walks step by step; shapes beyond the guard square, non-finite ones and
// huge ones show that nothing loops, and what each draws.
package {
  import lumio.display.BitmapData;
  import lumio.display.Sprite;

  import testsupport.attempt;
  import testsupport.hex;

  import vpp_vodi.geom.VPP_AABB;
  import vpp_vodi.util.VPP_BitmapCanvas;
  import vpp_vodi.util.VPP_BitmapCircle;
  import vpp_vodi.util.VPP_BitmapCurve;
  import vpp_vodi.util.VPP_BitmapFill;
  import vpp_vodi.util.VPP_BitmapLine;

  public class bitmap_rasters extends Sprite {
    public function bitmap_rasters() {
      pictures();
      scenes();
    }

    private static const INK:int = 0xFFC02040;

    // A fresh, cleared canvas of w x h pixels, selected for drawing.
    private static function canvas(w:int, h:int):VPP_BitmapCanvas {
      var made:VPP_BitmapCanvas = new VPP_BitmapCanvas(w, h, BG, false);
      made.clear();
      made.select();
      return made;
    }

    // The flushed picture, one text row per pixel row.
    private static function picture(c:VPP_BitmapCanvas):String {
      c.deselect();
      c.flush();
      var rows:Array = [];
      for (var y:int = 0; y < c.height; y++) {
        var row:String = "";
        for (var x:int = 0; x < c.width; x++) {
          var pixel:uint = c.bit.getPixel32(x, y);
          row += pixel == uint(0xFF000000 | BG) ? "." : pixel == uint(INK) ? "#" : "?";
        }
        rows.push("  " + row);
      }
      return rows.join("\n");
    }

    private static function inked(c:VPP_BitmapCanvas):int {
      c.deselect();
      c.flush();
      var count:int = 0;
      for (var y:int = 0; y < c.height; y++) {
        for (var x:int = 0; x < c.width; x++) {
          if (c.bit.getPixel32(x, y) != uint(0xFF000000 | BG)) count++;
        }
      }
      return count;
    }

    private static function filled(c:VPP_BitmapCanvas, points:Array):VPP_BitmapCanvas {
      var xs:Vector.<Number> = new Vector.<Number>();
      var ys:Vector.<Number> = new Vector.<Number>();
      for (var i:int = 0; i < points.length; i += 2) {
        xs.push(points[i]);
        ys.push(points[i + 1]);
      }
      VPP_BitmapFill.polygon(c, xs, ys, xs.length, INK);
      return c;
    }

    private static function pictures():void {
      var c:VPP_BitmapCanvas;
      var pictures:Array = [
        ["line (0, 0) to (3, 1) and (5, 3) to (1, 3)", function(c:VPP_BitmapCanvas):void {
          VPP_BitmapLine.line(c, 0, 0, 3, 1, INK);
          VPP_BitmapLine.line(c, 5, 3, 1, 3, INK);
        }],
        ["a point's line, a steep line and one leaving the canvas both ways", function(c:VPP_BitmapCanvas):void {
          VPP_BitmapLine.line(c, 6, 0, 6, 0, INK);
          VPP_BitmapLine.line(c, 0, 1, 2, 5, INK);
          VPP_BitmapLine.line(c, -3, 4, 10, 1, INK);
        }],
        ["circles of radius 0, 1 and 2", function(c:VPP_BitmapCanvas):void {
          VPP_BitmapCircle.circle(c, 1, 1, 0, INK);
          VPP_BitmapCircle.circle(c, 4, 1, 1, INK);
          VPP_BitmapCircle.circle(c, 2, 4, 2, INK);
          VPP_BitmapCircle.circle(c, 6, 4, -1, INK);
        }],
        ["filled circles of radius 1 and 2", function(c:VPP_BitmapCanvas):void {
          VPP_BitmapCircle.filled(c, 1, 1, 1, INK);
          VPP_BitmapCircle.filled(c, 5, 3, 2, INK);
        }],
        ["triangle (0, 0) (4, 0) (0, 4)", function(c:VPP_BitmapCanvas):void {
          VPP_BitmapFill.triangle(c, 0, 0, 4, 0, 0, 4, INK);
        }],
        ["triangle (2, 0) (4, 4) (0, 4): its flat bottom row empty", function(c:VPP_BitmapCanvas):void {
          VPP_BitmapFill.triangle(c, 2, 0, 4, 4, 0, 4, INK);
        }],
        ["triangles on one row and one column draw nothing", function(c:VPP_BitmapCanvas):void {
          VPP_BitmapFill.triangle(c, 0, 2, 3, 2, 6, 2, INK);
          VPP_BitmapFill.triangle(c, 3, 0, 3, 2, 3, 5, INK);
        }],
        ["curve (0, 0) (10, 10) (20, 0) in four lines", function(c:VPP_BitmapCanvas):void {
          VPP_BitmapCurve.curve(c, 0, 0, 10, 10, 20, 0, INK);
        }],
        ["box (1, 1) to (5, 4)", function(c:VPP_BitmapCanvas):void {
          VPP_BitmapLine.box(c, 1, 1, 5, 4, INK);
        }],
        ["box with only minx bounded: one column to the last row", function(c:VPP_BitmapCanvas):void {
          VPP_BitmapLine.aabb(c, VPP_AABB.get(2, -Infinity, Infinity, NaN), INK);
        }],
        ["box with every side unbounded draws nothing", function(c:VPP_BitmapCanvas):void {
          VPP_BitmapLine.aabb(c, VPP_AABB.get(-1.8e308, -Infinity, 1.791e308, Infinity), INK);
        }],
        ["polygon from y 2.3 to 5.6: rows 3 to 5", function(c:VPP_BitmapCanvas):void {
          filled(c, [1, 2.3, 6.2, 3.1, 4.4, 5.6]);
        }],
        ["five-pointed star as one self-crossing ring: its inner pentagon empty", function(c:VPP_BitmapCanvas):void {
          var points:Array = [];
          for (var k:int = 0; k < 5; k++) {
            var angle:Number = -Math.PI / 2 + k * 4 * Math.PI / 5;
            points.push(9.5 + 9 * Math.cos(angle), 9.5 + 9 * Math.sin(angle));
          }
          filled(c, points);
        }],
        ["polygon past the left, right and bottom edges: spans cut there", function(c:VPP_BitmapCanvas):void {
          filled(c, [-4, 1, 12, 1, 12, 9, 6, 3, -0.7, 9]);
        }],
        ["two-vertex polygon: one pixel a row; one-row polygon: nothing", function(c:VPP_BitmapCanvas):void {
          filled(c, [1, 0.6, 4, 3.4]);
          filled(c, [5, 2, 7, 2, 6, 2]);
        }]];
      for each (var row:Array in pictures) {
        var big:Boolean = String(row[0]).indexOf("star") >= 0 || String(row[0]).indexOf("curve") >= 0;
        c = big ? canvas(21, 20) : canvas(8, 6);
        row[1](c);
        trace(row[0] + ":\n" + picture(c));
      }

      // Pixel counts of circles.
      var counts:Array = [];
      for (var radius:int = -1; radius <= 3; radius++) {
        c = canvas(16, 16);
        VPP_BitmapCircle.circle(c, 8, 8, radius, INK);
        var outline:int = inked(c);
        c = canvas(16, 16);
        VPP_BitmapCircle.filled(c, 8, 8, radius, INK);
        counts.push("r " + radius + ": " + outline + " outline, " + inked(c) + " filled");
      }
      trace("circle pixels", counts.join("; "));

      trace("R", [-1.7, -1.5, -1.2, -0.7, 2.49, 2.5, NaN, Infinity, 4294967296.4].map(
          function(v:Number, i:int, a:Array):int { return VPP_BitmapCanvas.round(v); }).join(" "));

      // The frame cycle: nothing shows before a flush, clear restores the background (taken at the
      // next clear after a change), a flush does not clear.
      c = new VPP_BitmapCanvas(16, 16, 0x102030, false);
      trace("before the first clear", hex(c.bit.getPixel32(3, 3)), "flushed", flushed(c, 3, 3));
      c.clear();
      c.select();
      c.plot(3, 3, int(0xFFFFFFFF));
      c.deselect();
      trace("drawn, not flushed", hex(c.bit.getPixel32(3, 3)), "flushed", flushed(c, 3, 3), "again", flushed(c, 3, 3));
      c.setbg(0x405060);
      trace("background changed", flushed(c, 3, 3), flushed(c, 4, 4));
      c.clear();
      trace("cleared", flushed(c, 3, 3), flushed(c, 4, 4));

      // A transparent canvas: all zero after a clear whatever its background, the words' alpha kept.
      c = new VPP_BitmapCanvas(16, 16, 0x405060, true);
      c.setbg(0x708090);
      c.clear();
      c.select();
      c.plot(1, 1, int(0x80FF0000));
      c.plot(2, 1, 0x00FF00);
      c.deselect();
      trace("transparent", flushed(c, 0, 0), flushed(c, 1, 1), flushed(c, 2, 1), "transparent", c.bit.transparent);

      // A canvas smaller than the domain memory's least length (1024 bytes) works like any other.
      for each (var size:int in [16, 15, 1]) {
        attempt("canvas " + size + " x " + size, function():String {
          var small:VPP_BitmapCanvas = canvas(size, size);
          VPP_BitmapLine.line(small, 0, 0, size - 1, size - 1, INK);
          small.deselect();
          return flushed(small, size - 1, size - 1) + " " + flushed(small, 0, size - 1);
        });
      }
    }

    private static function flushed(c:VPP_BitmapCanvas, x:int, y:int):String {
      c.flush();
      return hex(c.bit.getPixel32(x, y));
    }

    private static const BG:int = 0x333333;
    private static var seed:uint = 12345;
    private static var scene:VPP_BitmapCanvas;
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

    private static function word(col:int):String {
      return uint(col).toString(16);
    }

    private static function begin(w:int, h:int):void {
      scene = new VPP_BitmapCanvas(w, h, BG, false);
      scene.clear();
      scene.select();
      trace("canvas", w, h, word(0xFF000000 | BG));
    }

    private static function end(judge:String, label:String):void {
      scene.deselect();
      scene.flush();
      var words:Vector.<uint> = scene.bit.getVector(scene.rect);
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
      VPP_BitmapLine.line(scene, x0, y0, x1, y1, col);
    }

    private static function circle(x:int, y:int, r:int, fill:Boolean):void {
      var col:int = colour();
      trace(fill ? "fcircle" : "circle", x, y, r, word(col));
      if (fill) VPP_BitmapCircle.filled(scene, x, y, r, col);
      else VPP_BitmapCircle.circle(scene, x, y, r, col);
    }

    private static function triangle(points:Array):void {
      var col:int = colour();
      trace("tri", points.join(" "), word(col));
      VPP_BitmapFill.triangle(scene, points[0], points[1], points[2], points[3], points[4], points[5], col);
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
      VPP_BitmapFill.polygon(scene, xs, ys, xs.length, col);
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

    private static function scenes():void {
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
      for (i = 0; i < 400; i++) line(between(-200, 264), between(-200, 248), between(-200, 264), between(-200, 248));
      for (i = 0; i < 12; i++) {
        var far:int = 1 << between(10, 24);
        line(between(-far, far), between(-far, far), between(-far, far), between(-far, far));
      }
      line(-16777216, 20, 16777216, 21);
      line(30, -16777216, 31, 16777216);
      line(-16777216, -16777200, 16777216, 16777232);
      end("exact", "lines from far off");
      begin(64, 48);
      for (i = 0; i < 120; i++) circle(between(-100, 164), between(-100, 148), between(0, 150), i % 2 == 0);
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

      // Beyond the guard square, huge and non-finite, each on a 64 x 48 canvas of its own: every one
      // ends; far ones keep their course (a full row, a canvas inside a filled circle), ones without a
      // place draw nothing.
      var red:int = int(0xFFFF0000);
      var outOfRange:Array = [
        ["segment from -1e300 to 1e300, rows 20 to 21", function():void { VPP_BitmapLine.segment(scene, -1e300, 20, 1e300, 21, red); }],
        ["segment between ends near both unbounded marks, row 30", function():void {
          VPP_BitmapLine.segment(scene, -1.7e308, 30, 1.7e308, 30, red);
        }],
        ["segment from NaN", function():void { VPP_BitmapLine.segment(scene, NaN, 5, 10, 5, red); }],
        ["segment from -Infinity", function():void { VPP_BitmapLine.segment(scene, -Infinity, 5, 10, 5, red); }],
        ["line across the whole 32-bit range", function():void { VPP_BitmapLine.line(scene, int.MIN_VALUE, 3, int.MAX_VALUE, 4, red); }],
        ["circle centred beyond the guard square, its centre clamped to it", function():void {
          VPP_BitmapCircle.circle(scene, 32, 24 + 1073741823, 1073741823, red);
        }],
        ["filled circle of the largest radius round the canvas", function():void {
          VPP_BitmapCircle.filled(scene, 32, 24 - int.MAX_VALUE, int.MAX_VALUE, red);
        }],
        ["curve through NaN", function():void { VPP_BitmapCurve.curve(scene, 0, 0, NaN, 10, 20, 20, red); }],
        ["curve through Infinity", function():void { VPP_BitmapCurve.curve(scene, 0, 0, Infinity, 10, 20, 20, red); }],
        ["curve through a control point at 1e300", function():void { VPP_BitmapCurve.curve(scene, 0, 0, 1e300, -1e300, 60, 40, red); }],
        ["triangle of corners at 1e300 holding the canvas", function():void {
          VPP_BitmapFill.triangle(scene, -1e300, -1, 1e300, -1, 0, 1e300, red);
        }],
        ["triangle with a NaN corner", function():void { VPP_BitmapFill.triangle(scene, NaN, 0, 10, 0, 0, 10, red); }],
        ["polygon with infinite and NaN vertices", function():void {
          VPP_BitmapFill.polygon(scene, Vector.<Number>([-Infinity, Infinity, NaN, 0]), Vector.<Number>([3, 9, NaN, 1e308]), 4, red);
        }]];
      var counts:Array = [];
      for each (var entry:Array in outOfRange) {
        scene = new VPP_BitmapCanvas(64, 48, BG, false);
        scene.clear();
        scene.select();
        entry[1]();
        scene.deselect();
        scene.flush();
        var drawn:int = 0;
        for (var y:int = 0; y < 48; y++) {
          for (var x:int = 0; x < 64; x++) if (scene.bit.getPixel32(x, y) == 0xFFFF0000) drawn++;
        }
        counts.push(entry[0] + ": " + drawn);
      }
      trace("far off and not finite, pixels drawn:\n  " + counts.join("\n  "));
    }
  }
}

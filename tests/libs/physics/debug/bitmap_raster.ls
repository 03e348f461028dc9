// The bitmap canvas's rasterisers, read back from its BitmapData after a flush: small shapes drawn
// as pictures ('#' the shape's colour, '.' the background), the pixel counts of circles, the rounding
// rule, the frame cycle (clear, flush, background changes, transparent canvases), and canvases smaller
// than the domain memory's least length.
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

  public class bitmap_raster extends Sprite {
    private static const BG:int = 0x333333;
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
          var word:uint = c.bit.getPixel32(x, y);
          row += word == uint(0xFF000000 | BG) ? "." : word == uint(INK) ? "#" : "?";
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

    private static function polygon(c:VPP_BitmapCanvas, points:Array):VPP_BitmapCanvas {
      var xs:Vector.<Number> = new Vector.<Number>();
      var ys:Vector.<Number> = new Vector.<Number>();
      for (var i:int = 0; i < points.length; i += 2) {
        xs.push(points[i]);
        ys.push(points[i + 1]);
      }
      VPP_BitmapFill.polygon(c, xs, ys, xs.length, INK);
      return c;
    }

    public function bitmap_raster() {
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
          polygon(c, [1, 2.3, 6.2, 3.1, 4.4, 5.6]);
        }],
        ["five-pointed star as one self-crossing ring: its inner pentagon empty", function(c:VPP_BitmapCanvas):void {
          var points:Array = [];
          for (var k:int = 0; k < 5; k++) {
            var angle:Number = -Math.PI / 2 + k * 4 * Math.PI / 5;
            points.push(9.5 + 9 * Math.cos(angle), 9.5 + 9 * Math.sin(angle));
          }
          polygon(c, points);
        }],
        ["polygon past the left, right and bottom edges: spans cut there", function(c:VPP_BitmapCanvas):void {
          polygon(c, [-4, 1, 12, 1, 12, 9, 6, 3, -0.7, 9]);
        }],
        ["two-vertex polygon: one pixel a row; one-row polygon: nothing", function(c:VPP_BitmapCanvas):void {
          polygon(c, [1, 0.6, 4, 3.4]);
          polygon(c, [5, 2, 7, 2, 6, 2]);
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
  }
}

// Filled triangles and even-odd filled polygons on the bitmap canvas, row by row, in canvas
// coordinates. Rows and spans are cut to the canvas before their loops, and every rounding of a far-off
// coordinate is clamped just past the canvas's edge (where R would wrap it round the 32-bit range), so
// a shape costs no more than the canvas's rows, however far its corners lie.
package vpp_vodi.util {
  import vex2.intrinsics.memory.si32;

  public final class VPP_BitmapFill {
    public function VPP_BitmapFill() {}

    // R(v) without the wrap: v + 0.5 truncated toward zero, as a Number.
    private static function place(v:Number):Number {
      var t:Number = v + 0.5;
      return t < 0 ? Math.ceil(t) : Math.floor(t);
    }

    // R(v) for a column or row: values beyond -1 and limit clamp to them.
    private static function clamped(v:Number, limit:int):int {
      var t:Number = v + 0.5;
      if (t <= -1) return -1;
      if (t >= limit + 1) return limit;
      return int(t);
    }

    // The triangle p0 p1 p2 by rows between the rounded vertices A (top), B and C (bottom): the upper
    // part's rows from yA to before yB between the edges A-B and A-C, the lower part's from yB to yC
    // between B-C and A-C; the long edge A-C lies left when S >= 0. A triangle with all vertices on one
    // row or one column, or with a non-finite coordinate, draws nothing.
    public static function triangle(canvas:VPP_BitmapCanvas, p0x:Number, p0y:Number, p1x:Number, p1y:Number,
                                    p2x:Number, p2y:Number, col:int):void {
      if (!(isFinite(p0x) && isFinite(p0y) && isFinite(p1x) && isFinite(p1y) && isFinite(p2x) && isFinite(p2y))) {
        return;
      }
      var x0:Number = place(p0x);
      var y0:Number = place(p0y);
      var x1:Number = place(p1x);
      var y1:Number = place(p1y);
      var x2:Number = place(p2x);
      var y2:Number = place(p2y);
      // Of vertices 0 and 1 the upper one (vertex 1 only when strictly above), then vertex 2's place.
      var ux:Number = x0;
      var uy:Number = y0;
      var lx:Number = x1;
      var ly:Number = y1;
      if (y1 < y0) {
        ux = x1;
        uy = y1;
        lx = x0;
        ly = y0;
      }
      var xA:Number, yA:Number, xB:Number, yB:Number, xC:Number, yC:Number;
      if (y2 < uy) {
        xA = x2; yA = y2; xB = ux; yB = uy; xC = lx; yC = ly;
      } else if (y2 < ly) {
        xA = ux; yA = uy; xB = x2; yB = y2; xC = lx; yC = ly;
      } else {
        xA = ux; yA = uy; xB = lx; yB = ly; xC = x2; yC = y2;
      }
      if (yA == yC || (xA == xB && xB == xC)) return;
      var w:int = canvas.width;
      var h:int = canvas.height;
      var kAC:Number = (xC - xA) / (yC - yA);
      var longLeft:Boolean = (yB - yC) * (xA - xC) - (yA - yC) * (xB - xC) >= 0;
      var row:int;
      var last:int;
      var k:Number;
      if (yA != yB) {
        k = (xB - xA) / (yB - yA);
        row = clamped(Math.max(yA, 0) - 0.5, h);
        last = clamped(Math.min(yB, h) - 0.5, h);
        for (; row < last; row++) {
          fillRow(canvas, row, xA + k * (row - yA), xA + kAC * (row - yA), longLeft, col);
        }
      }
      if (yB != yC) {
        k = (xC - xB) / (yC - yB);
        row = clamped(Math.max(yB, 0) - 0.5, h);
        last = clamped(Math.min(yC, h - 1) - 0.5, h);
        for (; row <= last; row++) {
          fillRow(canvas, row, xB + k * (row - yB), xA + kAC * (row - yA), longLeft, col);
        }
      }
    }

    // A triangle's row between the short edge's column s and the long edge's l.
    private static function fillRow(canvas:VPP_BitmapCanvas, row:int, s:Number, l:Number, longLeft:Boolean, col:int):void {
      var w:int = canvas.width;
      var left:int = clamped(longLeft ? l : s, w);
      var right:int = clamped(longLeft ? s : l, w);
      if (left <= right) canvas.span(row, left, right, col);
    }

    // The polygon of the first n vertices of xs and ys, filled under the even-odd rule: each row y
    // from R(least y) to R(greatest y), sampled at y itself, gets the spans between its crossings with
    // the edges taken in column order, pair by pair (an edge crosses the rows Y with
    // min(p.y, q.y) < Y <= max(p.y, q.y), at column R of its x there). A polygon with a vertex that
    // is not finite draws nothing.
    public static function polygon(canvas:VPP_BitmapCanvas, xs:Vector.<Number>, ys:Vector.<Number>, n:int, col:int):void {
      var w:int = canvas.width;
      var h:int = canvas.height;
      var minY:Number = Infinity;
      var maxY:Number = -Infinity;
      var i:int;
      for (i = 0; i < n; i++) {
        var vy:Number = ys[i];
        // A vertex that is not finite has no place: its edges would cross rows at no column.
        if (!(isFinite(xs[i]) && isFinite(vy))) return;
        if (vy < minY) minY = vy;
        if (vy > maxY) maxY = vy;
      }
      if (!(minY <= maxY)) return;
      var first:int = clamped(minY, h);
      var last:int = clamped(maxY, h);
      if (last < 0 || first >= h) return;
      if (first < 0) first = 0;
      if (last > h - 1) last = h - 1;
      var crossings:Vector.<int> = canvas.crossings;
      for (var y:int = first; y <= last; y++) {
        var row:Number = y;
        var count:int = 0;
        for (i = 0; i < n; i++) {
          var j:int = i + 1 == n ? 0 : i + 1;
          var py:Number = ys[i];
          var qy:Number = ys[j];
          if ((qy < row && py >= row) || (py < row && qy >= row)) {
            var qx:Number = xs[j];
            crossings[count++] = clamped(qx + ((row - qy) / (py - qy)) * (xs[i] - qx), w);
          }
        }
        // Insertion sort: a row has few crossings.
        for (var k:int = 1; k < count; k++) {
          var key:int = crossings[k];
          var m:int = k;
          while (m > 0 && crossings[m - 1] >= key) {
            crossings[m] = crossings[m - 1];
            m--;
          }
          crossings[m] = key;
        }
        var base:int = y * w;
        for (k = 0; k + 1 < count; k += 2) {
          var xa:int = crossings[k];
          var xb:int = crossings[k + 1];
          if (xb < 0) continue;
          if (xa >= w) break;
          if (xa < 0) xa = 0;
          if (xb > w - 1) xb = w - 1;
          for (var at:int = (base + xa) << 2, end:int = (base + xb) << 2; at <= end; at += 4) si32(col, at);
        }
      }
    }
  }
}

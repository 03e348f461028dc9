// One-pixel aliased lines on the bitmap canvas, and the box outlines made of them.
//
// `line` plots exactly the pixels of the integer walk from (x0, y0) to (x1, y1), both ends included:
// dx = |x1 - x0|, dy = |y1 - y0|, err = dx - dy; at each step e2 = 2 err, then x moves when e2 > -dy
// (err -= dy) and y moves when e2 < dx (err += dx). Along the major axis the walk moves on every step;
// after n steps the minor axis has moved m = floor((2 n minor + major - 1) / (2 major)) times, and err
// follows from the remainder of that division. So the walk starts at the first step that can reach the
// canvas and stops after the last one: a line costs no more than the canvas is wide or high, however
// far its ends lie. err and its doubles are Numbers, exact for every pair of 32-bit ends.
package vpp_vodi.util {
  import vpp_vodi.geom.VPP_AABB;

  import vex2.intrinsics.memory.si32;

  public final class VPP_BitmapLine {
    // The remainder and quotient of the last `divide`.
    private static var remainder:Number = 0;
    private static var quotient:Number = 0;
    // The end that `moveOnto` moved.
    private static var movedX:Number = 0;
    private static var movedY:Number = 0;

    public function VPP_BitmapLine() {}

    public static function line(canvas:VPP_BitmapCanvas, x0:int, y0:int, x1:int, y1:int, col:int):void {
      var w:int = canvas.width;
      var h:int = canvas.height;
      var dx:Number = Number(x1) - Number(x0);
      var dy:Number = Number(y1) - Number(y0);
      var sx:int = dx > 0 ? 1 : -1;
      var sy:int = dy > 0 ? 1 : -1;
      if (dx < 0) dx = -dx;
      if (dy < 0) dy = -dy;
      // The steps [first, last] of the walk whose major coordinate lies on the canvas.
      var xMajor:Boolean = dx >= dy;
      var major:Number = xMajor ? dx : dy;
      var start:Number = xMajor ? x0 : y0;
      var sign:int = xMajor ? sx : sy;
      var extent:int = xMajor ? w : h;
      var first:Number = sign > 0 ? -start : start - (extent - 1);
      var last:Number = sign > 0 ? (extent - 1) - start : start;
      if (first < 0) first = 0;
      if (last > major) last = major;
      if (first > last) return;
      var x:int;
      var y:int;
      var err:Number;
      if (first == 0) {
        x = x0;
        y = y0;
        err = dx - dy;
      } else if (xMajor) {
        divide(first, dy + dy, dx - 1, dx + dx);
        x = x0 + sx * int(first);
        y = y0 + sy * int(quotient);
        err = dx - dy + (dx - 1 - remainder) * 0.5;
      } else {
        divide(first, dx + dx, dy - 1, dy + dy);
        y = y0 + sy * int(first);
        x = x0 + sx * int(quotient);
        err = dx - dy - (dy - 1 - remainder) * 0.5;
      }
      var steps:int = int(last - first);
      var at:int = y * w + x;
      var rowStep:int = sy * w;
      var nd:Number = -dy;
      for (var n:int = 0; n <= steps; n++) {
        if (x >= 0 && x < w && y >= 0 && y < h) si32(col, at << 2);
        var e2:Number = err + err;
        if (e2 > nd) {
          err -= dy;
          x += sx;
          at += sx;
        }
        if (e2 < dx) {
          err += dx;
          y += sy;
          at += rowStep;
        }
      }
    }

    // quotient and remainder of (n * factor + offset) / divisor, exactly, for whole n < 2^32 and
    // factor, offset and divisor < 2^34: n is split into halves of 16 bits so that no product passes 2^53.
    private static function divide(n:Number, factor:Number, offset:Number, divisor:Number):void {
      var high:Number = Math.floor(n / 65536);
      var low:Number = n - high * 65536;
      var q:Number = reduce(high * factor, divisor) * 65536;
      var r:Number = remainder;
      q += reduce(r * 65536, divisor);
      r = remainder;
      q += reduce(r + low * factor + offset, divisor);
      quotient = q;
    }

    // The quotient of a whole a >= 0 below 2^53 by the divisor, its remainder kept in `remainder`.
    private static function reduce(a:Number, divisor:Number):Number {
      var q:Number = Math.floor(a / divisor);
      var r:Number = a - q * divisor;
      if (r < 0) {
        q -= 1;
        r += divisor;
      } else if (r >= divisor) {
        q += 1;
        r -= divisor;
      }
      remainder = r;
      return q;
    }

    // A segment between two points in canvas coordinates: the line between their pixels. A segment
    // that reaches beyond +-GUARD is first cut to that square along its own direction, so that a
    // far-off end keeps the line's course. An end at the engine's unbounded mark (+-1.79e308, a static
    // body's previous position) or beyond, or NaN, has no place: such a segment draws nothing.
    public static function segment(canvas:VPP_BitmapCanvas, ax:Number, ay:Number, bx:Number, by:Number, col:int):void {
      var g:Number = VPP_BitmapCanvas.GUARD;
      if (ax >= -g && ax <= g && ay >= -g && ay <= g && bx >= -g && bx <= g && by >= -g && by <= g) {
        line(canvas, VPP_BitmapCanvas.round(ax), VPP_BitmapCanvas.round(ay), VPP_BitmapCanvas.round(bx),
             VPP_BitmapCanvas.round(by), col);
        return;
      }
      if (!(placed(ax) && placed(ay) && placed(bx) && placed(by))) return;
      // Each end beyond the square is moved along the segment onto the side it lies beyond (at most
      // two moves an end); a segment wholly beyond one side is dropped. The move is measured from
      // the end that moves, so that ends at 1e300 still meet the square where the line does.
      for (var moves:int = 0; moves < 4; ++moves) {
        var beyondA:int = beyond(ax, ay, g);
        var beyondB:int = beyond(bx, by, g);
        if ((beyondA | beyondB) == 0) break;
        if ((beyondA & beyondB) != 0) return;
        if (beyondA != 0) {
          moveOnto(ax, ay, bx, by, beyondA, g);
          ax = movedX;
          ay = movedY;
        } else {
          moveOnto(bx, by, ax, ay, beyondB, g);
          bx = movedX;
          by = movedY;
        }
      }
      line(canvas, VPP_BitmapCanvas.clip(ax), VPP_BitmapCanvas.clip(ay), VPP_BitmapCanvas.clip(bx),
           VPP_BitmapCanvas.clip(by), col);
    }

    // The sides of the square [-g, g]^2 a point lies beyond: 1 left, 2 right, 4 above, 8 below.
    private static function beyond(x:Number, y:Number, g:Number):int {
      return (x < -g ? 1 : x > g ? 2 : 0) | (y < -g ? 4 : y > g ? 8 : 0);
    }

    // (px, py) moved toward (qx, qy) onto a side it lies beyond, into (movedX, movedY). Differences
    // between the ends are taken by halves, which cannot overflow below the unbounded marks.
    private static function moveOnto(px:Number, py:Number, qx:Number, qy:Number, sides:int, g:Number):void {
      if ((sides & 3) != 0) {
        var x:Number = (sides & 1) != 0 ? -g : g;
        movedY = py + ((x - px) / (qx * 0.5 - px * 0.5)) * (qy * 0.5 - py * 0.5);
        movedX = x;
      } else {
        var y:Number = (sides & 4) != 0 ? -g : g;
        movedX = px + ((y - py) / (qy * 0.5 - py * 0.5)) * (qx * 0.5 - px * 0.5);
        movedY = y;
      }
    }

    // Whether a coordinate lies strictly within the engine's unbounded marks.
    private static function placed(v:Number):Boolean {
      return v > -1.79e308 && v < 1.79e308;
    }

    // The outline of the rectangle with corners (x0, y0) and (x1, y1), always opaque: its left side
    // down, the bottom, the right side up and the top back.
    public static function box(canvas:VPP_BitmapCanvas, x0:int, y0:int, x1:int, y1:int, col:int):void {
      var c:int = col | 0xFF000000;
      line(canvas, x0, y0, x0, y1, c);
      line(canvas, x0, y1, x1, y1, c);
      line(canvas, x1, y1, x1, y0, c);
      line(canvas, x1, y0, x0, y0, c);
    }

    // The outline of an axis-aligned box in canvas coordinates, always opaque. A side beyond
    // +-1.79e308 (or NaN) is unbounded: it is not drawn, and the sides across it run to the canvas's
    // edge. The bounds are read as stored.
    public static function aabb(canvas:VPP_BitmapCanvas, box:VPP_AABB, col:int):void {
      var c:int = col | 0xFF000000;
      var minx:Number = box.minx;
      var miny:Number = box.miny;
      var maxx:Number = box.maxx;
      var maxy:Number = box.maxy;
      var left:Boolean = minx > -1.79e308;
      var right:Boolean = maxx < 1.79e308;
      var top:Boolean = miny > -1.79e308;
      var bottom:Boolean = maxy < 1.79e308;
      var x0:Number = left ? minx : 0;
      var x1:Number = right ? maxx : canvas.width;
      var y0:Number = top ? miny : 0;
      var y1:Number = bottom ? maxy : canvas.height;
      if (left) segment(canvas, x0, y0, x0, y1, c);
      if (right) segment(canvas, x1, y0, x1, y1, c);
      if (top) segment(canvas, x0, y0, x1, y0, c);
      if (bottom) segment(canvas, x0, y1, x1, y1, c);
    }
  }
}

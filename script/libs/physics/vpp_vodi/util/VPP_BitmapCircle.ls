// Circle outlines and filled circles on the bitmap canvas, by the integer midpoint walk of one
// octant: x = 0, y = r, d = 3 - 2r; while x <= y the eight mirrored points (x0 +- x, y0 +- y) and
// (x0 +- y, y0 +- x) are plotted (or, filled, rows y0 +- y from x0 - x to x0 + x and rows y0 +- x
// from x0 - y to x0 + y), then d += 4x + 6 when d < 0, else d += 4(x - y) + 10 and y -= 1; x += 1.
// Radius 0 is the centre pixel, radius 1 the eight neighbours (filled: the 3 x 3 block).
//
// d is 2(x + 1)^2 + y^2 + (y - 1)^2 - 2r^2, so while y >= x + 2 the walk's y at step x is the largest
// Y with Y^2 + (Y - 1)^2 < 2(r^2 - x^2). Only the steps that can reach the canvas are walked: those
// whose mirrored coordinates x0 +- x or y0 +- x fall on it, each run of them started from its y and
// d computed so; a filled circle's rows y0 +- y on the canvas are spanned at once, out to the last
// step with that y. A circle costs no more than the canvas's size, however large or far off; the
// computed starts are exact while 2r^2 < 2^53.
package vpp_vodi.util {
  public final class VPP_BitmapCircle {
    // The runs of steps to walk, as pairs [first, last], and how many pairs are in use.
    private static const runs:Vector.<Number> = new Vector.<Number>();
    private static var runCount:int = 0;
    // Whether a filled circle's rows need the tail of the walk.
    private static var tailWanted:Boolean = false;

    public function VPP_BitmapCircle() {}

    public static function circle(canvas:VPP_BitmapCanvas, x0:int, y0:int, radius:int, col:int):void {
      draw(canvas, x0, y0, radius, col, false);
    }

    public static function filled(canvas:VPP_BitmapCanvas, x0:int, y0:int, radius:int, col:int):void {
      draw(canvas, x0, y0, radius, col, true);
    }

    private static function draw(canvas:VPP_BitmapCanvas, x0:int, y0:int, radius:int, col:int, fill:Boolean):void {
      if (radius < 0) return;
      if (radius <= 1) {
        for (var j:int = -radius; j <= radius; j++) {
          for (var i:int = -radius; i <= radius; i++) {
            if (fill || i != 0 || j != 0 || radius == 0) canvas.plot(x0 + i, y0 + j, col);
          }
        }
        return;
      }
      // Beyond the guard square the centre and radius are clamped, so that no sum below leaves the
      // 32-bit range.
      var guard:int = int(VPP_BitmapCanvas.GUARD);
      if (x0 > guard) x0 = guard;
      if (x0 < -guard) x0 = -guard;
      if (y0 > guard) y0 = guard;
      if (y0 < -guard) y0 = -guard;
      if (radius > guard + guard) radius = guard + guard;
      var w:int = canvas.width;
      var h:int = canvas.height;
      var cx:Number = x0;
      var cy:Number = y0;
      var r:Number = radius;
      // Nothing of a circle whose square misses the canvas shows.
      if (cx + r < 0 || cx - r >= w || cy + r < 0 || cy - r >= h) return;
      runCount = 0;
      // Steps whose columns x0 +- x (points (x0 +- x, y0 +- y), filled rows' ends) or rows y0 +- x lie
      // on the canvas.
      addRun(-cx, w - 1 - cx);
      addRun(cx - (w - 1), cx);
      addRun(-cy, h - 1 - cy);
      addRun(cy - (h - 1), cy);
      var r2:Number = 2 * r * r;
      // From this step on the walk is near its end, where y may come closer to x than the rule for
      // its starts needs: a run that reaches it is walked from it to the end.
      var tail:Number = Math.floor(r * 0.7071067811865476) - 4;
      if (tail < 0) tail = 0;
      if (fill) {
        // The rows y0 +- y that lie on the canvas, each spanned as the walk leaves it: out to the last
        // step with that y. Rows whose steps reach the tail are left to the walk.
        tailWanted = false;
        fillRows(canvas, x0, y0, r, tail, -cy, h - 1 - cy, 1, col);
        fillRows(canvas, x0, y0, r, tail, cy - (h - 1), cy, -1, col);
        if (tailWanted) addRun(tail, r);
      }
      sortRuns();
      var walked:Number = -1;
      for (var k:int = 0; k < runCount; k++) {
        var first:Number = runs[2 * k];
        var last:Number = runs[2 * k + 1];
        if (last <= walked) continue;
        if (first <= walked) first = walked + 1;
        if (last >= tail) last = r;
        if (first > tail) first = tail;
        var y:Number = yAt(r2, first);
        while (first > 0 && y < first + 2) {
          first -= 1;
          y = yAt(r2, first);
        }
        var x:Number = first;
        var d:Number = 2 * (x + 1) * (x + 1) + y * y + (y - 1) * (y - 1) - r2;
        while (x <= y && x <= last) {
          var ix:int = int(x);
          var iy:int = int(y);
          if (fill) {
            canvas.span(y0 - iy, x0 - ix, x0 + ix, col);
            canvas.span(y0 + iy, x0 - ix, x0 + ix, col);
            canvas.span(y0 + ix, x0 - iy, x0 + iy, col);
            canvas.span(y0 - ix, x0 - iy, x0 + iy, col);
          } else {
            canvas.plot(x0 + ix, y0 + iy, col);
            canvas.plot(x0 - ix, y0 + iy, col);
            canvas.plot(x0 + ix, y0 - iy, col);
            canvas.plot(x0 - ix, y0 - iy, col);
            canvas.plot(x0 + iy, y0 + ix, col);
            canvas.plot(x0 - iy, y0 + ix, col);
            canvas.plot(x0 + iy, y0 - ix, col);
            canvas.plot(x0 - iy, y0 - ix, col);
          }
          if (d < 0) {
            d += 4 * x + 6;
          } else {
            d += 4 * (x - y) + 10;
            y -= 1;
          }
          x += 1;
        }
        walked = x - 1;
        if (x > y) break;
      }
    }

    // The walk's y at step x: the largest Y with Y^2 + (Y - 1)^2 < 2r^2 - 2x^2.
    private static function yAt(r2:Number, x:Number):Number {
      var bound:Number = r2 - 2 * x * x;
      var y:Number = Math.floor((1 + Math.sqrt(Math.max(2 * bound - 1, 0))) * 0.5);
      while ((y + 1) * (y + 1) + y * y < bound) y += 1;
      while (y > 0 && y * y + (y - 1) * (y - 1) >= bound) y -= 1;
      return y;
    }

    // Rows y0 + side * y for y within [low, high], from x0 - x to x0 + x with x the last step whose y
    // is y; a row whose last step lies at or past the tail is left to the walk of the tail.
    private static function fillRows(canvas:VPP_BitmapCanvas, x0:int, y0:int, r:Number, tail:Number, low:Number,
                                     high:Number, side:int, col:int):void {
      if (low < 0) low = 0;
      if (high > r) high = r;
      for (var y:Number = low; y <= high; y++) {
        var x:Number = lastWithY(r, y);
        if (x >= tail) {
          tailWanted = true;
        } else if (x >= 0) {
          var half:int = int(x);
          canvas.span(y0 + side * int(y), x0 - half, x0 + half, col);
        }
      }
    }

    // The last step whose y is at least Y: the largest x with 2x^2 < 2r^2 - Y^2 - (Y - 1)^2 (-1 for none).
    private static function lastWithY(r:Number, y:Number):Number {
      var bound:Number = 2 * r * r - y * y - (y - 1) * (y - 1);
      if (bound <= 0) return -1;
      var x:Number = Math.floor(Math.sqrt(bound * 0.5));
      while (2 * (x + 1) * (x + 1) < bound) x += 1;
      while (x >= 0 && 2 * x * x >= bound) x -= 1;
      return x;
    }

    private static function addRun(first:Number, last:Number):void {
      if (first < 0) first = 0;
      if (first > last) return;
      runs[2 * runCount] = first;
      runs[2 * runCount + 1] = last;
      runCount++;
    }

    // The runs in the order of their first steps (a few).
    private static function sortRuns():void {
      for (var k:int = 1; k < runCount; k++) {
        var first:Number = runs[2 * k];
        var last:Number = runs[2 * k + 1];
        var m:int = k;
        while (m > 0 && runs[2 * (m - 1)] > first) {
          runs[2 * m] = runs[2 * (m - 1)];
          runs[2 * m + 1] = runs[2 * (m - 1) + 1];
          m--;
        }
        runs[2 * m] = first;
        runs[2 * m + 1] = last;
      }
    }
  }
}

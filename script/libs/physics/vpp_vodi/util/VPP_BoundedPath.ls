// The vector drawer's path commands, kept where the renderer's fixed-point coordinates hold them:
// within RANGE of the origin. Figures may reach anywhere, so a segment is clipped to the range box,
// a filled polygon is clipped to it edge by edge, and a curve or a circle beyond it is split into
// halves until each piece is in range or lies off the drawer's rectangle (then stands for its
// chord, off the rectangle as well). The pixels on the drawer's rectangle are those of the figure
// as given. A point that is not finite has no place: a figure through one draws nothing there.
package vpp_vodi.util {
  import lumio.display.Graphics;

  public class VPP_BoundedPath {
    public static const RANGE:Number = 524288;
    // Enough halvings to bring a piece from the largest finite coordinate into range.
    private static const SPLITS:int = 1100;

    private var g:Graphics = null;
    private var width:Number = 0;
    private var height:Number = 0;
    // How far beyond the rectangle a stroke can still colour it (set with each line style).
    public var margin:Number = 1;
    // The pen as the figure left it (beyond range or not finite too), and where the Graphics' own
    // pen stands (NaN when a circle or rectangle moved it).
    private var penx:Number = NaN;
    private var peny:Number = NaN;
    private var atx:Number = NaN;
    private var aty:Number = NaN;
    // The parameter range of the segment being clipped.
    private var t0:Number = 0;
    private var t1:Number = 1;
    // The clipped outline of a filled polygon.
    private var clipx:Vector.<Number> = new Vector.<Number>();
    private var clipy:Vector.<Number> = new Vector.<Number>();
    private var nextx:Vector.<Number> = new Vector.<Number>();
    private var nexty:Vector.<Number> = new Vector.<Number>();

    public function VPP_BoundedPath(graphics:Graphics, width:Number, height:Number) {
      g = graphics;
      this.width = width;
      this.height = height;
    }

    // After a change of style, a fill or a clear, whose effect on the Graphics' own pen is not
    // relied on: the next segment starts with a move.
    public function forget():void {
      atx = aty = NaN;
    }

    public function move(x:Number, y:Number):void {
      penx = x;
      peny = y;
    }

    public function line(x:Number, y:Number):void {
      if (finite(penx, peny) && finite(x, y)) segment(penx, peny, x, y);
      penx = x;
      peny = y;
    }

    // A quadratic curve from (x0, y0) through the control point (cx, cy) to (x1, y1).
    public function curve(x0:Number, y0:Number, cx:Number, cy:Number, x1:Number, y1:Number):void {
      if (finite(x0, y0) && finite(cx, cy) && finite(x1, y1)) piece(x0, y0, cx, cy, x1, y1, SPLITS, false);
      penx = x1;
      peny = y1;
    }

    // In range, as the Graphics draws circles; beyond, as eight curves, each a 45 degree arc's.
    public function circle(x:Number, y:Number, radius:Number, filled:Boolean):void {
      atx = aty = penx = peny = NaN;
      if (!(finite(x, y) && isFinite(radius))) return;
      if (inRange(x - radius, y - radius) && inRange(x + radius, y + radius)) {
        g.drawCircle(x, y, radius);
        return;
      }
      var reach:Number = radius / Math.cos(Math.PI / 8);
      var px:Number = x + radius;
      var py:Number = y;
      for (var k:int = 1; k <= 8; ++k) {
        var half:Number = (k - 0.5) * Math.PI / 4;
        var ex:Number = k == 8 ? x + radius : x + radius * Math.cos(k * Math.PI / 4);
        var ey:Number = k == 8 ? y : y + radius * Math.sin(k * Math.PI / 4);
        piece(px, py, x + reach * Math.cos(half), y + reach * Math.sin(half), ex, ey, SPLITS, filled);
        px = ex;
        py = ey;
      }
    }

    // A rectangle's outline; nothing when a side is not finite.
    public function rect(x:Number, y:Number, w:Number, h:Number):void {
      atx = aty = penx = peny = NaN;
      if (!(finite(x, y) && finite(w, h))) return;
      if (inRange(x, y) && inRange(x + w, y + h)) {
        g.drawRect(x, y, w, h);
        return;
      }
      move(x, y);
      line(x + w, y);
      line(x + w, y + h);
      line(x, y + h);
      line(x, y);
    }

    // The region inside the first `count` points, closed back to the first, clipped to the range
    // box against each of its four sides in turn; points that are not finite are left out.
    public function fill(xs:Vector.<Number>, ys:Vector.<Number>, count:int):void {
      var n:int = 0;
      for (var i:int = 0; i < count; ++i) {
        if (finite(xs[i], ys[i])) {
          clipx[n] = xs[i];
          clipy[n] = ys[i];
          ++n;
        }
      }
      n = clipSide(n, 0, -1);
      n = clipSide(n, 0, 1);
      n = clipSide(n, 1, -1);
      n = clipSide(n, 1, 1);
      if (n == 0) return;
      g.moveTo(clipx[0], clipy[0]);
      for (i = 1; i < n; ++i) g.lineTo(clipx[i], clipy[i]);
      g.lineTo(clipx[0], clipy[0]);
      atx = aty = penx = peny = NaN;
    }

    // Keeps the part of the clipped outline on the inner side of one side of the range box (axis 0
    // for x, 1 for y; sign -1 for the low side), a point where an edge crosses the side put in.
    private function clipSide(n:int, axis:int, sign:int):int {
      var out:int = 0;
      for (var i:int = 0; i < n; ++i) {
        var j:int = i == 0 ? n - 1 : i - 1;
        var here:Number = axis == 0 ? clipx[i] : clipy[i];
        var before:Number = axis == 0 ? clipx[j] : clipy[j];
        var inside:Boolean = sign * here <= RANGE;
        if (inside != (sign * before <= RANGE)) {
          var t:Number = (sign * RANGE - before) / (here - before);
          nextx[out] = clipx[j] + t * (clipx[i] - clipx[j]);
          nexty[out] = clipy[j] + t * (clipy[i] - clipy[j]);
          if (axis == 0) nextx[out] = sign * RANGE; else nexty[out] = sign * RANGE;
          ++out;
        }
        if (inside) {
          nextx[out] = clipx[i];
          nexty[out] = clipy[i];
          ++out;
        }
      }
      var swapx:Vector.<Number> = clipx;
      var swapy:Vector.<Number> = clipy;
      clipx = nextx;
      clipy = nexty;
      nextx = swapx;
      nexty = swapy;
      return out;
    }

    // The part of a segment within the range box (its ends kept exactly where they lie inside),
    // drawn from where the Graphics' pen stands or from a move there.
    private function segment(x0:Number, y0:Number, x1:Number, y1:Number):void {
      var dx:Number = x1 - x0;
      var dy:Number = y1 - y0;
      t0 = 0;
      t1 = 1;
      if (!(within(-dx, x0 + RANGE) && within(dx, RANGE - x0) && within(-dy, y0 + RANGE) && within(dy, RANGE - y0))) {
        return;
      }
      var ax:Number = t0 == 0 ? x0 : x0 + t0 * dx;
      var ay:Number = t0 == 0 ? y0 : y0 + t0 * dy;
      var bx:Number = t1 == 1 ? x1 : x0 + t1 * dx;
      var by:Number = t1 == 1 ? y1 : y0 + t1 * dy;
      if (ax != atx || ay != aty) g.moveTo(ax, ay);
      g.lineTo(bx, by);
      atx = bx;
      aty = by;
    }

    // Narrows the segment's parameter range [t0, t1] to where p t <= q holds, one side of the box;
    // false when nothing is left.
    private function within(p:Number, q:Number):Boolean {
      if (p == 0) return q >= 0;
      var r:Number = q / p;
      if (p < 0) {
        if (r > t1) return false;
        if (r > t0) t0 = r;
      } else {
        if (r < t0) return false;
        if (r < t1) t1 = r;
      }
      return true;
    }

    // A curve in range as it is; a piece whose control triangle lies off the rectangle (widened by
    // the margin) as its chord, or when `filled` as its chord with both ends held to the range box
    // (which keeps the outline closed and off the rectangle); any other piece as its two halves.
    private function piece(x0:Number, y0:Number, cx:Number, cy:Number, x1:Number, y1:Number, splits:int,
                           filled:Boolean):void {
      if (inRange(x0, y0) && inRange(cx, cy) && inRange(x1, y1)) {
        if (x0 != atx || y0 != aty) g.moveTo(x0, y0);
        g.curveTo(cx, cy, x1, y1);
        atx = x1;
        aty = y1;
        return;
      }
      if (splits == 0 || max3(x0, cx, x1) < -margin || min3(x0, cx, x1) > width + margin ||
          max3(y0, cy, y1) < -margin || min3(y0, cy, y1) > height + margin) {
        if (!filled) {
          segment(x0, y0, x1, y1);
          return;
        }
        var ax:Number = held(x0);
        var ay:Number = held(y0);
        if (ax != atx || ay != aty) g.moveTo(ax, ay);
        atx = held(x1);
        aty = held(y1);
        g.lineTo(atx, aty);
        return;
      }
      var lx:Number = (x0 + cx) * 0.5;
      var ly:Number = (y0 + cy) * 0.5;
      var rx:Number = (cx + x1) * 0.5;
      var ry:Number = (cy + y1) * 0.5;
      var hx:Number = (lx + rx) * 0.5;
      var hy:Number = (ly + ry) * 0.5;
      piece(x0, y0, lx, ly, hx, hy, splits - 1, filled);
      piece(hx, hy, rx, ry, x1, y1, splits - 1, filled);
    }

    private static function max3(a:Number, b:Number, c:Number):Number {
      return a > b ? (a > c ? a : c) : (b > c ? b : c);
    }

    private static function min3(a:Number, b:Number, c:Number):Number {
      return a < b ? (a < c ? a : c) : (b < c ? b : c);
    }

    private static function held(v:Number):Number {
      return v < -RANGE ? -RANGE : v > RANGE ? RANGE : v;
    }

    private static function finite(x:Number, y:Number):Boolean {
      return isFinite(x) && isFinite(y);
    }

    private static function inRange(x:Number, y:Number):Boolean {
      return x >= -RANGE && x <= RANGE && y >= -RANGE && y <= RANGE;
    }
  }
}

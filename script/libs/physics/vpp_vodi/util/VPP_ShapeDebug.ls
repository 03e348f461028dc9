// The vector drawer's state: one Shape, clipped to the drawer's rectangle, whose Graphics receives
// every figure as path commands. Outlines are stroked in the public drawer's `thickness`; filled
// figures have an invisible stroke. The background colour only feeds the channels the walks read.
package vpp_vodi.util {
  import lumio.display.DisplayObject;
  import lumio.display.Graphics;
  import lumio.display.Shape;
  import lumio.geom.Rectangle;

  import vodi.util.ShapeDebug;

  import vpp_vodi.geom.VPP_AABB;

  public class VPP_ShapeDebug extends VPP_Debug {
    public var shape:Shape = null;
    public var graphics:Graphics = null;
    public var outer_zn:ShapeDebug = null;

    public function VPP_ShapeDebug(width:int, height:int) {
      super(width, height);
      shape = new Shape();
      shape.scrollRect = new Rectangle(0, 0, width, height);
      graphics = shape.graphics;
    }

    override public function display_object():DisplayObject {
      return shape;
    }

    // The stroke of the outlines that follow; the top byte of the colour is ignored.
    override public function fig_colour(colour:int):void {
      graphics.lineStyle(outer_zn.thickness, colour & 0xFFFFFF, 1.0, false, "normal", null, null, 3.0);
    }

    // A filled figure follows, closed by `endFill`: an invisible stroke and the fill.
    public function begin_fill(colour:int):void {
      graphics.lineStyle(0.0, 0, 0.0, false, "normal", null, null, 3.0);
      graphics.beginFill(colour & 0xFFFFFF, 1.0);
    }

    // Path commands reach the Graphics only with finite coordinates: a point that is not finite
    // leaves the pen nowhere, and the next segment starts afresh at its end. Curves and circles
    // whose points lie beyond RANGE, where the renderer's fixed-point quantities would overflow, are
    // split until their pieces are in range or lie wholly off the drawer's rectangle.
    private static const RANGE:Number = 524288;
    private static const SPLITS:int = 1100;
    private var lost:Boolean = false;

    override public function fig_move(x:Number, y:Number):void {
      lost = !finite(x, y);
      if (!lost) graphics.moveTo(x, y);
    }

    override public function fig_line(x:Number, y:Number):void {
      if (!finite(x, y)) {
        lost = true;
      } else if (lost) {
        lost = false;
        graphics.moveTo(x, y);
      } else {
        graphics.lineTo(x, y);
      }
    }

    // A quadratic curve from (x0, y0) through the control (cx, cy) to (x1, y1); nothing when a
    // point is not finite.
    public function curve(x0:Number, y0:Number, cx:Number, cy:Number, x1:Number, y1:Number):void {
      if (!(finite(x0, y0) && finite(cx, cy) && finite(x1, y1))) {
        lost = true;
        return;
      }
      lost = false;
      graphics.moveTo(x0, y0);
      curve_piece(x0, y0, cx, cy, x1, y1, SPLITS);
    }

    // From the pen at (x0, y0): in range, the curve itself; a piece whose control triangle lies off
    // the rectangle (widened by the line) as its chord; else its halves, down to `splits` levels.
    private function curve_piece(x0:Number, y0:Number, cx:Number, cy:Number, x1:Number, y1:Number, splits:int):void {
      if (inRange(x0, y0) && inRange(cx, cy) && inRange(x1, y1)) {
        graphics.curveTo(cx, cy, x1, y1);
        return;
      }
      var margin:Number = outer_zn.thickness + 1;
      if (splits == 0 || Math.max(x0, cx, x1) < -margin || Math.min(x0, cx, x1) > width + margin ||
          Math.max(y0, cy, y1) < -margin || Math.min(y0, cy, y1) > height + margin) {
        graphics.lineTo(x1, y1);
        return;
      }
      var ax:Number = (x0 + cx) * 0.5;
      var ay:Number = (y0 + cy) * 0.5;
      var bx:Number = (cx + x1) * 0.5;
      var by:Number = (cy + y1) * 0.5;
      var hx:Number = (ax + bx) * 0.5;
      var hy:Number = (ay + by) * 0.5;
      curve_piece(x0, y0, ax, ay, hx, hy, splits - 1);
      curve_piece(hx, hy, bx, by, x1, y1, splits - 1);
    }

    private static function finite(x:Number, y:Number):Boolean {
      return isFinite(x) && isFinite(y);
    }

    private static function inRange(x:Number, y:Number):Boolean {
      return x >= -RANGE && x <= RANGE && y >= -RANGE && y <= RANGE;
    }

    override public function fig_circle(x:Number, y:Number, radius:Number):void {
      circle(x, y, radius);
    }

    override public function fig_mark(x:Number, y:Number, radius:Number):void {
      circle(x, y, radius);
    }

    // A circle: within range as the Graphics draws it, beyond as eight curves (each a 45 degree
    // arc's quadratic) through `curve_piece`; nothing when it is not finite.
    public function circle(x:Number, y:Number, radius:Number):void {
      lost = true;
      if (!(finite(x, y) && isFinite(radius))) return;
      if (inRange(x - radius, y - radius) && inRange(x + radius, y + radius)) {
        graphics.drawCircle(x, y, radius);
        return;
      }
      var reach:Number = radius / Math.cos(Math.PI / 8);
      graphics.moveTo(x + radius, y);
      var px:Number = x + radius;
      var py:Number = y;
      for (var k:int = 1; k <= 8; ++k) {
        var half:Number = (k - 0.5) * Math.PI / 4;
        var end:Number = k * Math.PI / 4;
        var ex:Number = x + radius * Math.cos(end);
        var ey:Number = y + radius * Math.sin(end);
        curve_piece(px, py, x + reach * Math.cos(half), y + reach * Math.sin(half), ex, ey, SPLITS);
        px = ex;
        py = ey;
      }
    }

    override public function fig_rect(box:VPP_AABB):void {
      lost = true;
      var w:Number = box.maxx - box.minx;
      var h:Number = box.maxy - box.miny;
      if (finite(box.minx, box.miny) && finite(w, h)) graphics.drawRect(box.minx, box.miny, w, h);
    }

    // From the first vertex round and back to it; a fill has no visible stroke.
    override public function fig_polygon(count:int, colour:int, filled:Boolean):void {
      if (filled) {
        begin_fill(colour);
      } else {
        fig_colour(colour);
      }
      if (count > 0) {
        fig_move(poly_x[0], poly_y[0]);
        for (var i:int = 1; i < count; ++i) fig_line(poly_x[i], poly_y[i]);
        fig_line(poly_x[0], poly_y[0]);
      }
      if (filled) graphics.endFill();
    }
  }
}

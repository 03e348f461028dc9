// The bitmap drawer's state: its canvas (VPP_BitmapCanvas), and the pen and colour through which the
// shared world walk and arbiter marks reach it. Every figure is rasterised in whole pixels: points,
// already in drawer coordinates, are rounded by R(v) = ToInt32(v + 0.5) where the rasterisers take
// them; segments run from the pen, which keeps the unrounded point, so a segment's end pixel is the
// next one's start; circle shapes get their scaled radius rounded, centre marks radius 1 whatever
// the vector drawer's size. The figures' colour is the walk's, 0xFF in its top byte.
package vpp_vodi.util {
  import lumio.display.DisplayObject;

  import vodi.util.BitmapDebug;

  import vpp_vodi.geom.VPP_AABB;

  public class VPP_BitmapDebug extends VPP_Debug {
    public var canvas:VPP_BitmapCanvas = null;
    public var outer_zn:BitmapDebug = null;
    // The colour of the walk's figures and its pen, in drawer coordinates.
    public var colour:int = 0;
    public var pen_x:Number = 0;
    public var pen_y:Number = 0;

    public function VPP_BitmapDebug(width:int, height:int, bgcol:int, transparent:Boolean) {
      super(width, height);
      canvas = new VPP_BitmapCanvas(width, height, bgcol, transparent);
      super.setbg(bgcol);
    }

    override public function display_object():DisplayObject {
      return canvas.bitmap;
    }

    // The channels, and the background of the canvas from its next clear.
    override public function setbg(colour:int):void {
      super.setbg(colour);
      canvas.setbg(colour);
    }

    override public function fig_colour(colour:int):void {
      this.colour = colour;
    }

    override public function fig_move(x:Number, y:Number):void {
      pen_x = x;
      pen_y = y;
    }

    override public function fig_line(x:Number, y:Number):void {
      VPP_BitmapLine.segment(canvas, pen_x, pen_y, x, y, colour);
      pen_x = x;
      pen_y = y;
    }

    override public function fig_circle(x:Number, y:Number, radius:Number):void {
      pen_x = x;
      pen_y = y;
      circle(x, y, radius, colour, false);
    }

    override public function fig_mark(x:Number, y:Number, radius:Number):void {
      pen_x = x;
      pen_y = y;
      circle(x, y, 1, colour, false);
    }

    // A circle around (x, y) of the rounded radius, in drawer coordinates; one whose centre or radius
    // is not finite has no place and draws nothing.
    public function circle(x:Number, y:Number, radius:Number, col:int, filled:Boolean):void {
      if (!(isFinite(x) && isFinite(y) && isFinite(radius))) return;
      var cx:int = VPP_BitmapCanvas.clip(x);
      var cy:int = VPP_BitmapCanvas.clip(y);
      var r:int = VPP_BitmapCanvas.clip(radius);
      if (filled) {
        VPP_BitmapCircle.filled(canvas, cx, cy, r, col);
      } else {
        VPP_BitmapCircle.circle(canvas, cx, cy, r, col);
      }
    }

    override public function fig_rect(box:VPP_AABB):void {
      VPP_BitmapLine.aabb(canvas, box, colour);
    }

    // The outline from the first vertex's pixel round and back to it (one vertex sets its pixel), or
    // the even-odd fill; always opaque.
    override public function fig_polygon(count:int, colour:int, filled:Boolean):void {
      var col:int = colour | 0xFF000000;
      if (filled) {
        VPP_BitmapFill.polygon(canvas, poly_x, poly_y, count, col);
        return;
      }
      if (count == 0) return;
      for (var i:int = 1; i < count; ++i) VPP_BitmapLine.segment(canvas, poly_x[i - 1], poly_y[i - 1], poly_x[i], poly_y[i], col);
      VPP_BitmapLine.segment(canvas, poly_x[count - 1], poly_y[count - 1], poly_x[0], poly_y[0], col);
    }
  }
}

// Quadratic curves on the bitmap canvas, from u to q with control point v, all in canvas coordinates:
// split at the parameter's midpoint until the gap between the curve's midpoint and the chord's,
// squared, is below 0.3, each flat piece drawn as the line between its ends' pixels; the second half
// of a split is walked from its far end back to the midpoint.
//
// A curve with a non-finite point draws nothing (it would never become flat), and a piece whose
// control triangle lies wholly off the canvas draws nothing either (its lines could not reach it).
// Each split quarters the gap, so a curve within the canvas's guard square is flat within about 20
// splits; at DEEPEST a piece is drawn as its chord whatever its gap.
package vpp_vodi.util {
  public final class VPP_BitmapCurve {
    private static const DEEPEST:int = 40;

    public function VPP_BitmapCurve() {}

    public static function curve(canvas:VPP_BitmapCanvas, ux:Number, uy:Number, vx:Number, vy:Number, qx:Number,
                                 qy:Number, col:int):void {
      if (!(isFinite(ux) && isFinite(uy) && isFinite(vx) && isFinite(vy) && isFinite(qx) && isFinite(qy))) return;
      split(canvas, ux, uy, vx, vy, qx, qy, col, 0);
    }

    private static function split(canvas:VPP_BitmapCanvas, ux:Number, uy:Number, vx:Number, vy:Number, qx:Number,
                                  qy:Number, col:int, depth:int):void {
      // A line's pixels lie in the box of its ends' pixels, and a coordinate below -1.5 rounds to a
      // pixel left of (or above) the canvas.
      var w:Number = canvas.width;
      var h:Number = canvas.height;
      if ((ux < -1.5 && vx < -1.5 && qx < -1.5) || (ux > w && vx > w && qx > w) ||
          (uy < -1.5 && vy < -1.5 && qy < -1.5) ||
          (uy > h && vy > h && qy > h)) {
        return;
      }
      var ex:Number = (ux + 2 * vx + qx) * 0.25 - (ux + qx) * 0.5;
      var ey:Number = (uy + 2 * vy + qy) * 0.25 - (uy + qy) * 0.5;
      if (ex * ex + ey * ey < 0.3 || depth == DEEPEST) {
        VPP_BitmapLine.segment(canvas, ux, uy, qx, qy, col);
        return;
      }
      var ax:Number = (ux + vx) * 0.5;
      var ay:Number = (uy + vy) * 0.5;
      var bx:Number = (qx + vx) * 0.5;
      var by:Number = (qy + vy) * 0.5;
      var cx:Number = (ax + bx) * 0.5;
      var cy:Number = (ay + by) * 0.5;
      split(canvas, ux, uy, ax, ay, cx, cy, col, depth + 1);
      split(canvas, qx, qy, bx, by, cx, cy, col, depth + 1);
    }
  }
}

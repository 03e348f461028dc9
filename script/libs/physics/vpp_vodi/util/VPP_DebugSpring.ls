// The spring of the debug drawers: a zigzag of quadratic curves from start to end, two a coil, each
// reaching out `radius` to the side, drawn through the drawer's own drawCurve (and drawLine for no
// coil), so in world coordinates. q is a quarter of one coil's advance; (-E, G) is q turned a
// quarter turn toward +y and scaled by the fast reciprocal square root to twice the radius.
package vpp_vodi.util {
  import vodi.geom.Vec2;
  import vodi.util.Debug;

  import vpp_vodi.geom.VPP_FastSqrt;

  public class VPP_DebugSpring {
    public function VPP_DebugSpring() {}

    public static function draw(g:Debug, start:Vec2, end:Vec2, colour:int, coils:int, radius:Number):void {
      if (coils == 0) {
        g.drawLine(start, end, colour);
        return;
      }
      var k:Number = 1.0 / (coils << 2);
      var qx:Number = (end.x - start.x) * k;
      var qy:Number = (end.y - start.y) * k;
      var j:Number = qx * qx + qy * qy;
      if (j >= 0.1) {
        var f:Number = VPP_FastSqrt.fastInvSqrt(j);
        var s:Number = radius + radius;
        var e:Number = s * (qy * f);
        var gy:Number = s * (qx * f);
        var p0:Vec2 = Vec2.get(start.x, start.y);
        var p1:Vec2 = Vec2.get(0, 0);
        var p2:Vec2 = Vec2.get(0, 0);
        for (var i:int = 0; i < coils; ++i) {
          p1.setxy((qx + p0.x) - e, gy + (qy + p0.y));
          p2.setxy(2 * qx + p0.x, 2 * qy + p0.y);
          g.drawCurve(p0, p1, p2, colour);
          p0.setxy(p2.x, p2.y);
          p1.setxy(e + (qx + p0.x), (qy + p0.y) - gy);
          p2.setxy(2 * qx + p0.x, 2 * qy + p0.y);
          g.drawCurve(p0, p1, p2, colour);
          p0.setxy(p2.x, p2.y);
        }
        p0.dispose();
        p1.dispose();
        p2.dispose();
      }
      VPP_Debug.consume(start);
      VPP_Debug.consume(end);
    }
  }
}

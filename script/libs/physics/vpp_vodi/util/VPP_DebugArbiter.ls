// The mark of one arbiter, by its kind and the drawer's switch for that kind: a sensor's line
// between the centres of mass of its shapes (the smaller id first), a fluid arbiter's small circle
// at its centroid, a collision's contacts (a band either side of two contacts, a circle at the first
// of any other number) and a line along its normal. Marks are computed in world coordinates and
// transformed last; circle radii are never scaled. The colours follow the background (see
// VPP_DebugColours).
package vpp_vodi.util {
  import vodi.dynamics.Arbiter;
  import vodi.dynamics.CollisionArbiter;
  import vodi.dynamics.ContactList;
  import vodi.geom.Vec2;

  import vpp_vodi.geom.VPP_Mat23;

  public class VPP_DebugArbiter {
    // The band's offsets from two contacts, along the normal and along the tangent: each end lies
    // 1 from its contact.
    private static const BAND_NORMAL:Number = 0.75;
    private static const BAND_TANGENT:Number = 0.661437828;
    private static const NORMAL_LENGTH:Number = 5.0;

    public function VPP_DebugArbiter() {}

    public static function draw(d:VPP_Debug, arbiter:Arbiter, m:VPP_Mat23, xnull:Boolean):void {
      var p:Vec2;
      if (arbiter.isSensorArbiter()) {
        if (!d.outer.drawSensorArbiters) return;
        d.fig_colour(VPP_DebugColours.mark(d.bg_col, 0x00FF00));
        p = arbiter.shape1.worldCOM;
        d.t_move(p.x, p.y, m, xnull);
        p = arbiter.shape2.worldCOM;
        d.t_line(p.x, p.y, m, xnull);
      } else if (arbiter.isFluidArbiter()) {
        if (!d.outer.drawFluidArbiters) return;
        var position:Vec2 = arbiter.fluidArbiter.position;
        d.fig_colour(VPP_DebugColours.mark(d.bg_col, 0x0000FF));
        d.t_mark(position.x, position.y, 0.75, m, xnull);
      } else if (d.outer.drawCollisionArbiters) {
        collision(d, arbiter.collisionArbiter, m, xnull);
      }
    }

    private static function collision(d:VPP_Debug, arbiter:CollisionArbiter, m:VPP_Mat23, xnull:Boolean):void {
      var n:Vec2 = arbiter.normal;
      var contacts:ContactList = arbiter.contacts;
      var count:int = contacts.length;
      if (count == 0) return;
      var nx:Number;
      var ny:Number;
      if (count == 2) {
        var c0:Vec2 = contacts.at(0).position;
        var c1:Vec2 = contacts.at(1).position;
        var x0:Number = c0.x;
        var y0:Number = c0.y;
        var x1:Number = c1.x;
        var y1:Number = c1.y;
        nx = n.x;
        ny = n.y;
        // The offsets that move both ends of each segment toward the other contact; a NaN takes
        // the second pair.
        var on:Number = BAND_NORMAL;
        var ot:Number = BAND_TANGENT;
        if (ny * x0 - nx * y0 < ny * x1 - nx * y1) {
          on = -BAND_NORMAL;
          ot = -BAND_TANGENT;
        }
        d.fig_colour(VPP_DebugColours.mark(d.bg_col, 0x0000FF));
        d.t_move(x0 + nx * on - ny * ot, y0 + ny * on + nx * ot, m, xnull);
        d.t_line(x1 + nx * on + ny * ot, y1 + ny * on - nx * ot, m, xnull);
        d.fig_colour(VPP_DebugColours.mark(d.bg_col, 0xFF0000));
        d.t_move(x0 - nx * on - ny * ot, y0 - ny * on + nx * ot, m, xnull);
        d.t_line(x1 - nx * on + ny * ot, y1 - ny * on - nx * ot, m, xnull);
        d.t_map(0.5 * (x0 + x1), 0.5 * (y0 + y1), m, xnull);
      } else {
        var c:Vec2 = contacts.at(0).position;
        var cx:Number = c.x;
        d.t_map(cx, c.y, m, xnull);
        d.fig_colour(VPP_DebugColours.mark(d.bg_col, 0xFF00FF));
        d.fig_mark(d.mx, d.my, 1.0);
      }
      var ax:Number = d.mx;
      var ay:Number = d.my;
      d.fig_colour(VPP_DebugColours.normal(d.bg_col));
      d.fig_move(ax, ay);
      nx = NORMAL_LENGTH * n.x;
      ny = NORMAL_LENGTH * n.y;
      if (!xnull) {
        d.l_map(nx, ny, m);
        nx = d.mx;
        ny = d.my;
      }
      d.fig_line(ax + nx, ay + ny);
    }
  }
}

// How the sweeps move a body along its motion of the step and place its shapes there. A body's
// `sweepTime` is the time within the step its placement was computed for; it moves with its linear
// velocity and turns with its sweep angular velocity (only while its angular velocity is not 0). The
// world geometry is written directly from the placement, past the shapes' lazy validation and without
// their boxes: the sweeps measure distances only, many times per step.
package vpp_vodi.geom {
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.shape.VPP_Edge;
  import vpp_vodi.shape.VPP_Polygon;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.util.VNPNode_VPP_Edge;

  public class VPP_SweepMotion {
    public function VPP_SweepMotion() {}

    // Moves b to the time t of the step.
    public static function advanceToSweepTime(b:VPP_Body, t:Number):void {
      var delta:Number = t - b.sweepTime;
      if (delta == 0) return;
      b.sweepTime = t;
      b.posx += b.velx * delta;
      b.posy += b.vely * delta;
      if (b.angvel != 0) turn(b, b.sweep_angvel * delta);
    }

    // Turns b by dr. A small turn (0.01 radian at most) updates the rotation's sine and cosine by their
    // second-order series, scaled back towards unit length, instead of calling sin and cos.
    public static function turn(b:VPP_Body, dr:Number):void {
      b.rot += dr;
      var q:Number = dr * dr;
      if (q > 1e-4) {
        b.axisx = Math.sin(b.rot);
        b.axisy = Math.cos(b.rot);
      } else {
        var p:Number = 1 - 0.5 * q;
        var m:Number = 1 - q * q / 8;
        var ax:Number = b.axisx;
        var ay:Number = b.axisy;
        b.axisx = (p * ax + dr * ay) * m;
        b.axisy = (p * ay - dr * ax) * m;
      }
    }

    // The shape's world centre (a circle) or world vertices and edge data (a polygon) for its body's
    // present placement, the polygon's flat copy written in the same pass when it is laid out for its
    // lists (so that the distance at every trial of a sweep reads it without copying it again).
    public static function refreshSweptGeometry(s:VPP_Shape):void {
      var b:VPP_Body = s.body as VPP_Body;
      var px:Number = b.posx;
      var py:Number = b.posy;
      var sin:Number = b.axisx;
      var cos:Number = b.axisy;
      if (s.polygon == null) {
        s.worldCOMx = px + (cos * s.localCOMx - sin * s.localCOMy);
        s.worldCOMy = py + (s.localCOMx * sin + s.localCOMy * cos);
        return;
      }
      var p:VPP_Polygon = s.polygon;
      var l:VPP_Vec2 = p.lverts.next;
      for (var g:VPP_Vec2 = p.gverts.next; g != null; g = g.next) {
        g.x = px + (cos * l.x - sin * l.y);
        g.y = py + (l.x * sin + l.y * cos);
        l = l.next;
      }
      var out:Vector.<Number> = p.gflat;
      var flat:Boolean = p.flatLaidOut;
      var at:int = 0;
      var v0:VPP_Vec2 = p.gverts.next;
      for (var node:VNPNode_VPP_Edge = p.edges.head; node != null; node = node.next) {
        var v1:VPP_Vec2 = v0.next == null ? p.gverts.next : v0.next;
        var e:VPP_Edge = node.elt;
        var x0:Number = v0.x;
        var y0:Number = v0.y;
        var nx:Number = cos * e.lnormx - sin * e.lnormy;
        var ny:Number = e.lnormx * sin + e.lnormy * cos;
        var projection:Number = px * nx + py * ny + e.lprojection;
        e.gx0 = x0;
        e.gy0 = y0;
        e.gx1 = v1.x;
        e.gy1 = v1.y;
        e.gnormx = nx;
        e.gnormy = ny;
        e.gprojection = projection;
        e.tp0 = y0 * nx - x0 * ny;
        e.tp1 = v1.y * nx - v1.x * ny;
        if (flat) {
          out[at] = x0;
          out[int(at + 1)] = y0;
          out[int(at + 2)] = nx;
          out[int(at + 3)] = ny;
          out[int(at + 4)] = projection;
          at += 5;
        }
        v0 = v1;
      }
      if (flat) {
        out[at] = out[0];
        out[int(at + 1)] = out[1];
      }
      p.zip_flat = !flat;
    }
  }
}

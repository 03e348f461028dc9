// Point containment in shapes, on their world data (VPP_Geom.validateShape brings it up to date): a
// polygon holds the points on the inner side of every edge's line, its boundary included; a circle
// those strictly closer to its centre than its radius.
package vpp_vodi.geom {
  import vpp_vodi.shape.VPP_Circle;
  import vpp_vodi.shape.VPP_Edge;
  import vpp_vodi.shape.VPP_Polygon;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.util.VNPNode_VPP_Edge;

  public class VPP_Collide {
    public function VPP_Collide() {}

    public static function shapeContains(s:VPP_Shape, v:VPP_Vec2):Boolean {
      return s.circle != null ? circleContains(s.circle, v) : polyContains(s.polygon, v);
    }

    // A polygon without edges holds every point.
    public static function polyContains(p:VPP_Polygon, v:VPP_Vec2):Boolean {
      for (var node:VNPNode_VPP_Edge = p.edges.head; node != null; node = node.next) {
        var e:VPP_Edge = node.elt;
        if (e.gnormx * v.x + e.gnormy * v.y > e.gprojection) return false;
      }
      return true;
    }

    public static function circleContains(c:VPP_Circle, v:VPP_Vec2):Boolean {
      var dx:Number = v.x - c.worldCOMx;
      var dy:Number = v.y - c.worldCOMy;
      return dx * dx + dy * dy < c.radius * c.radius;
    }
  }
}

// Brings a shape's world data up to date before the collision code reads its fields: a polygon's
// world edge data, the world box, the world centre. Every step is guarded by its stale flag, so a
// shape without a body, or a second call, changes nothing.
package vpp_vodi.geom {
  import vpp_vodi.shape.VPP_Shape;

  public class VPP_Geom {
    public function VPP_Geom() {}

    public static function validateShape(s:VPP_Shape):void {
      if (s.polygon != null) s.polygon.validate_gaxi();
      s.aabb_validate();
      s.validate_worldCOM();
    }
  }
}

// The free lists of disposed public geometry objects, last in first out, linked through each
// object's own `vpp_pool`; null when empty. A pooled object is never handed to script code until a
// `get` takes it off again.
package vpp_vodi.util {
  import vodi.geom.GeomPoly;
  import vodi.geom.Vec2;
  import vodi.geom.Vec3;

  public class VPP_PubPool {
    public static var poolVec2:Vec2 = null;
    public static var poolVec3:Vec3 = null;
    public static var poolGeomPoly:GeomPoly = null;

    public function VPP_PubPool() {}
  }
}

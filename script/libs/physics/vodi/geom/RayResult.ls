// What a ray cast reports: the distance along the ray, the surface normal, whether the ray started
// inside the shape, and the shape. Results come from the casts, bound for good to a pooled record;
// `dispose` gives the record back, and a later cast hands out this same object again.
package vodi.geom {
  import vpp_vodi.geom.VPP_ConvexRayResult;

  public final class RayResult {
    public var vpp_inner:VPP_ConvexRayResult = null;

    public function RayResult() {}

    public function get distance():Number {
      return vpp_inner.toiDistance;
    }

    public function get inner():Boolean {
      return vpp_inner.inner;
    }

    public function get normal():Vec2 {
      return vpp_inner.normal;
    }

    public function get shape():Object {
      return vpp_inner.shape;
    }

    public function dispose():void {
      vpp_inner.free();
    }

    public function toString():String {
      return "{ shape: " + Std.string(vpp_inner.shape) + " distance: " + vpp_inner.toiDistance + " ?inner: " +
             Std.string(vpp_inner.inner) + " }";
    }
  }
}

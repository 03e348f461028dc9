// What a convex cast reports: the time of impact, the contact position and normal, and the shape.
// Results come from the casts, bound for good to a pooled record; `dispose` gives the record back,
// and a later cast hands out this same object again.
package vodi.geom {
  import vpp_vodi.geom.VPP_ConvexRayResult;

  public final class ConvexResult {
    public var vpp_inner:VPP_ConvexRayResult = null;

    public function ConvexResult() {}

    public function get toi():Number {
      return vpp_inner.toiDistance;
    }

    public function get position():Vec2 {
      return vpp_inner.position;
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
      return "{ shape: " + Std.string(vpp_inner.shape) + " toi: " + vpp_inner.toiDistance + " }";
    }
  }
}

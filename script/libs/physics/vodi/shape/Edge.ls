// The read-only public face of one side of a polygon over its VPP_Edge: every read brings the
// polygon's local edge data (and, while it has a body, its world edge data) up to date first. The
// vertices it returns are the polygon's own, not copies.
package vodi.shape {
  import vodi.geom.Vec2;

  import vpp_vodi.shape.VPP_Edge;

  public final class Edge {
    public var vpp_inner:VPP_Edge = null;

    public function Edge() {}

    public function get polygon():Polygon {
      return vpp_inner.polygon.outer_zn;
    }

    public function get length():Number {
      vpp_inner.polygon.validate_laxi();
      return vpp_inner.length;
    }

    public function get localProjection():Number {
      vpp_inner.polygon.validate_laxi();
      return vpp_inner.lprojection;
    }

    public function get worldProjection():Number {
      vpp_inner.polygon.validate_gaxi();
      return vpp_inner.gprojection;
    }

    public function get localNormal():Vec2 {
      if (vpp_inner.wrap_lnorm == null) vpp_inner.getlnorm();
      return vpp_inner.wrap_lnorm;
    }

    public function get worldNormal():Vec2 {
      if (vpp_inner.wrap_gnorm == null) vpp_inner.getgnorm();
      return vpp_inner.wrap_gnorm;
    }

    public function get localVertex1():Vec2 {
      vpp_inner.polygon.validate_laxi();
      return vpp_inner.lp0.wrapper();
    }

    public function get localVertex2():Vec2 {
      vpp_inner.polygon.validate_laxi();
      return vpp_inner.lp1.wrapper();
    }

    public function get worldVertex1():Vec2 {
      vpp_inner.polygon.validate_gaxi();
      return vpp_inner.gp0.wrapper();
    }

    public function get worldVertex2():Vec2 {
      vpp_inner.polygon.validate_gaxi();
      return vpp_inner.gp1.wrapper();
    }

    public function toString():String {
      if (vpp_inner.polygon == null) return "Edge(object-pooled)";
      vpp_inner.polygon.validate_laxi();
      var local:String = "{ localNormal : { x: " + vpp_inner.lnormx + " y: " + vpp_inner.lnormy + " }";
      if (vpp_inner.polygon.body == null) return local + " }";
      vpp_inner.polygon.validate_gaxi();
      return local + " worldNormal : { x: " + vpp_inner.gnormx + " y: " + vpp_inner.gnormy + " } }";
    }
  }
}

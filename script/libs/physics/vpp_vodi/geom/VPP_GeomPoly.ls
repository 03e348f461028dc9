// The record of a GeomPoly: its ring, entered at the current vertex (null when empty), and the
// polygon that owns it for the polygon's whole life, pooling included.
package vpp_vodi.geom {
  import vodi.geom.GeomPoly;

  public class VPP_GeomPoly {
    public var vertices:VPP_GeomVert = null;
    public var outer:GeomPoly = null;

    public function VPP_GeomPoly(outer:GeomPoly) {
      this.outer = outer;
    }
  }
}

// One side of a polygon: the vertices it joins, its length, outward unit normal and the signed
// distance of its line from the origin, in the body's frame and in world space, and the positions of
// its world ends along the side's tangent (-gnormy, gnormx), and copies of the world ends'
// coordinates, written with the rest of the world data, so that a loop over the edges reads the ends
// from the edge record itself rather than through two more dependent loads. The polygon's validations
// and the sweeps' placements fill it; the collision code reads it. Records are pooled on `vpp_pool` and
// keep their last values there.
package vpp_vodi.shape {
  import vodi.geom.Vec2;
  import vodi.shape.Edge;

  import vpp_vodi.geom.VPP_Vec2;

  public class VPP_Edge {
    public static var vpp_pool:VPP_Edge = null;

    public var polygon:VPP_Polygon = null;
    public var lp0:VPP_Vec2 = null;
    public var lp1:VPP_Vec2 = null;
    public var length:Number = 0;
    public var lnormx:Number = 0;
    public var lnormy:Number = 0;
    public var lprojection:Number = 0;
    public var gp0:VPP_Vec2 = null;
    public var gp1:VPP_Vec2 = null;
    public var gnormx:Number = 0;
    public var gnormy:Number = 0;
    public var gprojection:Number = 0;
    public var tp0:Number = 0;
    public var tp1:Number = 0;
    public var gx0:Number = 0;
    public var gy0:Number = 0;
    public var gx1:Number = 0;
    public var gy1:Number = 0;
    public var wrap_lnorm:Vec2 = null;
    public var wrap_gnorm:Vec2 = null;
    public var outer:Edge = null;
    public var next:VPP_Edge = null;

    public function VPP_Edge() {}

    public static function take(polygon:VPP_Polygon):VPP_Edge {
      var ret:VPP_Edge = vpp_pool;
      if (ret == null) {
        ret = new VPP_Edge();
      } else {
        vpp_pool = ret.next;
        ret.next = null;
      }
      ret.polygon = polygon;
      return ret;
    }

    public function release():void {
      polygon = null;
      next = vpp_pool;
      vpp_pool = this;
    }

    public function wrapper():Edge {
      if (outer == null) {
        outer = new Edge();
        outer.vpp_inner = this;
      }
      return outer;
    }

    public function getlnorm():void {
      wrap_lnorm = Vec2.get(lnormx, lnormy);
      wrap_lnorm.vpp_inner._immutable = true;
      wrap_lnorm.vpp_inner._validate = lnorm_validate;
    }

    public function getgnorm():void {
      wrap_gnorm = Vec2.get(gnormx, gnormy);
      wrap_gnorm.vpp_inner._immutable = true;
      wrap_gnorm.vpp_inner._validate = gnorm_validate;
    }

    private function lnorm_validate():void {
      polygon.validate_laxi();
      wrap_lnorm.vpp_inner.x = lnormx;
      wrap_lnorm.vpp_inner.y = lnormy;
    }

    private function gnorm_validate():void {
      polygon.validate_gaxi();
      wrap_gnorm.vpp_inner.x = gnormx;
      wrap_gnorm.vpp_inner.y = gnormy;
    }
  }
}

// A pending range of the simplification's working ring: the vertices strictly between `min` and
// `max` along `next` (the whole rest of the ring when both are one vertex); both ends survive.
// Pooled through `vpp_pool`, linked by `next`.
package vpp_vodi.geom {
  public class VPP_SimplifyP {
    public static var vpp_pool:VPP_SimplifyP = null;

    public var min:VPP_SimplifyV = null;
    public var max:VPP_SimplifyV = null;
    public var next:VPP_SimplifyP = null;

    public function VPP_SimplifyP() {}

    public static function get(min:VPP_SimplifyV, max:VPP_SimplifyV):VPP_SimplifyP {
      var ret:VPP_SimplifyP = vpp_pool;
      if (ret === null) {
        ret = new VPP_SimplifyP();
      } else {
        vpp_pool = ret.next;
        ret.next = null;
      }
      ret.min = min;
      ret.max = max;
      return ret;
    }

    public function release():void {
      min = null;
      max = null;
      next = vpp_pool;
      vpp_pool = this;
    }
  }
}

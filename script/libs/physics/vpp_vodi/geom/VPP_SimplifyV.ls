// The working copy of one vertex during simplification: its position and `forced` mark, its links in
// the working ring, and whether it survives (`flag`). Pooled through `vpp_pool`, linked by `next`.
package vpp_vodi.geom {
  public class VPP_SimplifyV {
    public static var vpp_pool:VPP_SimplifyV = null;

    public var x:Number = 0;
    public var y:Number = 0;
    public var prev:VPP_SimplifyV = null;
    public var next:VPP_SimplifyV = null;
    public var forced:Boolean = false;
    public var flag:Boolean = false;

    public function VPP_SimplifyV() {}

    public static function get(v:VPP_GeomVert):VPP_SimplifyV {
      var ret:VPP_SimplifyV = vpp_pool;
      if (ret === null) {
        ret = new VPP_SimplifyV();
      } else {
        vpp_pool = ret.next;
        ret.next = null;
      }
      ret.x = v.x;
      ret.y = v.y;
      ret.flag = false;
      return ret;
    }

    public function release():void {
      prev = null;
      next = vpp_pool;
      vpp_pool = this;
    }
  }
}

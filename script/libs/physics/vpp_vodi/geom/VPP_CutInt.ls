// A crossing of the polygon's boundary with the cutting line: its position along the line (`time`, 0 at
// the first point, 1 at the second), the last vertex of the piece ending there and the first of the
// piece beginning there with their path records. `virtualint` marks a crossing outside the line's
// bounds, where no cut may end; `vertex` one at an existing vertex, where no point was inserted.
// Pooled through `vpp_pool`, linked by `next`.
package vpp_vodi.geom {
  public class VPP_CutInt {
    public static var vpp_pool:VPP_CutInt = null;

    public var virtualint:Boolean = false;
    public var vertex:Boolean = false;
    public var time:Number = 0;
    public var start:VPP_GeomVert = null;
    public var path1:VPP_CutVert = null;
    public var path0:VPP_CutVert = null;
    public var next:VPP_CutInt = null;
    public var end:VPP_GeomVert = null;

    public function VPP_CutInt() {}

    public static function get(time:Number, end:VPP_GeomVert = null, start:VPP_GeomVert = null, path0:VPP_CutVert = null,
                               path1:VPP_CutVert = null, virtualint:Boolean = false, vertex:Boolean = false):VPP_CutInt {
      var ret:VPP_CutInt = vpp_pool;
      if (ret === null) {
        ret = new VPP_CutInt();
      } else {
        vpp_pool = ret.next;
        ret.next = null;
      }
      ret.time = time;
      ret.end = end;
      ret.start = start;
      ret.path0 = path0;
      ret.path1 = path1;
      ret.virtualint = virtualint;
      ret.vertex = vertex;
      return ret;
    }

    public static function earlier(a:VPP_CutInt, b:VPP_CutInt):Boolean {
      return a.time < b.time;
    }

    public function release():void {
      start = null;
      end = null;
      path0 = null;
      path1 = null;
      next = vpp_pool;
      vpp_pool = this;
    }
  }
}

// An edge of the simplicity sweep between two points, `left` before `right` by x then y: the points
// found on it (`vertices`, ordered by x then y: its ends and the crossings met), its neighbours in the
// sweep (`prev` at greater y, `next`) and its node there, and a serial `id` by which pairs of edges
// are keyed. Pooled through `vpp_pool`, linked by `next`.
package vpp_vodi.geom {
  import vpp_vodi.util.VPP_Set_VPP_SimpleSeg;
  import vpp_vodi.util.VPP_Set_VPP_SimpleVert;

  public class VPP_SimpleSeg {
    public static var vpp_pool:VPP_SimpleSeg = null;
    private static var nextId:int = 0;

    public var vertices:VPP_Set_VPP_SimpleVert = new VPP_Set_VPP_SimpleVert();
    public var right:VPP_SimpleVert = null;
    public var prev:VPP_SimpleSeg = null;
    public var node:VPP_Set_VPP_SimpleSeg = null;
    public var next:VPP_SimpleSeg = null;
    public var left:VPP_SimpleVert = null;
    public var id:int = nextId++;

    public function VPP_SimpleSeg() {
      vertices.lt = less_xy;
    }

    public static function get(left:VPP_SimpleVert, right:VPP_SimpleVert):VPP_SimpleSeg {
      var ret:VPP_SimpleSeg = vpp_pool;
      if (ret === null) {
        ret = new VPP_SimpleSeg();
      } else {
        vpp_pool = ret.next;
        ret.next = null;
      }
      ret.left = left;
      ret.right = right;
      ret.vertices.insert(left);
      ret.vertices.insert(right);
      return ret;
    }

    // x first, then y.
    public function less_xy(a:VPP_SimpleVert, b:VPP_SimpleVert):Boolean {
      return a.x < b.x || (a.x === b.x && a.y < b.y);
    }

    public function release():void {
      right = null;
      left = null;
      prev = null;
      node = null;
      vertices.clear();
      next = vpp_pool;
      vpp_pool = this;
    }
  }
}

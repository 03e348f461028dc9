// A point of the simplicity sweep and of the simple decomposition's plane graph: its coordinates, the
// node holding it in the decomposition's point set, the points joined to it by a piece of an edge
// (`links`, ordered by y then x), a serial `id` and whether edges cross or touch there (`forced`).
// Pooled through `vpp_pool`, linked by `next`; a pooled point keeps its id.
package vpp_vodi.geom {
  import vpp_vodi.util.VPP_Set_VPP_SimpleVert;

  public class VPP_SimpleVert {
    public static var vpp_pool:VPP_SimpleVert = null;
    private static var nextId:int = 0;

    public var y:Number = 0;
    public var x:Number = 0;
    public var node:VPP_Set_VPP_SimpleVert = null;
    public var next:VPP_SimpleVert = null;
    public var links:VPP_Set_VPP_SimpleVert = new VPP_Set_VPP_SimpleVert();
    public var id:int = nextId++;
    public var forced:Boolean = false;

    public function VPP_SimpleVert() {
      links.lt = less_xy;
    }

    public static function get(x:Number, y:Number):VPP_SimpleVert {
      var ret:VPP_SimpleVert = vpp_pool;
      if (ret === null) {
        ret = new VPP_SimpleVert();
      } else {
        vpp_pool = ret.next;
        ret.next = null;
      }
      ret.x = x;
      ret.y = y;
      return ret;
    }

    // y first, then x.
    public static function less_xy(p:VPP_SimpleVert, q:VPP_SimpleVert):Boolean {
      return p.y < q.y || (p.y === q.y && p.x < q.x);
    }

    public static function swap_nodes(p:VPP_SimpleVert, q:VPP_SimpleVert):void {
      var t:VPP_Set_VPP_SimpleVert = p.node;
      p.node = q.node;
      q.node = t;
    }

    public function release():void {
      links.clear();
      node = null;
      forced = false;
      next = vpp_pool;
      vpp_pool = this;
    }
  }
}

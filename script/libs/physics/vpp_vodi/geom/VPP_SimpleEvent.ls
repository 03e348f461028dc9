// A point at which the sweep stops: two edges crossing (type 0, `segment` and `segment2`), an edge
// starting at its left end (1) or ending at its right end (2). Pooled through `vpp_pool`, linked by
// `next`; a pooled event keeps its type.
package vpp_vodi.geom {
  import vpp_vodi.util.VPP_Set_VPP_SimpleEvent;

  public class VPP_SimpleEvent {
    public static var vpp_pool:VPP_SimpleEvent = null;

    public var vertex:VPP_SimpleVert = null;
    public var type:int = 0;
    public var segment2:VPP_SimpleSeg = null;
    public var segment:VPP_SimpleSeg = null;
    public var node:VPP_Set_VPP_SimpleEvent = null;
    public var next:VPP_SimpleEvent = null;

    public function VPP_SimpleEvent() {}

    public static function get(v:VPP_SimpleVert):VPP_SimpleEvent {
      var ret:VPP_SimpleEvent = vpp_pool;
      if (ret === null) {
        ret = new VPP_SimpleEvent();
      } else {
        vpp_pool = ret.next;
        ret.next = null;
      }
      ret.vertex = v;
      return ret;
    }

    // By x, then y, then type: at one point crossings come before starts, starts before ends.
    public static function less_xy(a:VPP_SimpleEvent, b:VPP_SimpleEvent):Boolean {
      var p:VPP_SimpleVert = a.vertex;
      var q:VPP_SimpleVert = b.vertex;
      if (p.x !== q.x) return p.x < q.x;
      if (p.y !== q.y) return p.y < q.y;
      return a.type < b.type;
    }

    public static function swap_nodes(a:VPP_SimpleEvent, b:VPP_SimpleEvent):void {
      var t:VPP_Set_VPP_SimpleEvent = a.node;
      a.node = b.node;
      b.node = t;
    }

    public function release():void {
      vertex = null;
      segment2 = null;
      segment = null;
      node = null;
      next = vpp_pool;
      vpp_pool = this;
    }
  }
}

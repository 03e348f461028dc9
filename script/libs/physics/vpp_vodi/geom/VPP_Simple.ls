// The simplicity test of a polygon ring, a left-to-right plane sweep over its edges that stops at the
// first two that meet (consecutive edges at their shared vertex excepted), and the simple
// decomposition, which builds a plane graph of the ring's vertices and crossing points with a sweep
// and walks its closed paths out as simple rings. Their working state is static, made on first use
// and left empty by every call; one call runs at a time.
package vpp_vodi.geom {
  import vpp_vodi.util.FastHash2_Hashable2_Boolfalse;
  import vpp_vodi.util.VNPList_VPP_SimpleEvent;
  import vpp_vodi.util.VNPList_VPP_SimpleVert;
  import vpp_vodi.util.VNPNode_VPP_SimpleVert;
  import vpp_vodi.util.VPP_Set_VPP_SimpleEvent;

  public class VPP_Simple {
    public static var sweep:VPP_SimpleSweep = null;
    public static var inthash:FastHash2_Hashable2_Boolfalse = null;
    public static var list_vertices:VNPList_VPP_SimpleVert = null;
    public static var list_queue:VNPList_VPP_SimpleEvent = null;

    public function VPP_Simple() {}

    private static function makeSweep():void {
      if (sweep == null) {
        sweep = new VPP_SimpleSweep();
        inthash = new FastHash2_Hashable2_Boolfalse();
      }
    }

    // The start and end events of the edge between two points, their types by the event order (two
    // points at one place: `v` starts it), the event of `h` first into `list` (at its front) or `set`.
    private static function queueEdge(h:VPP_SimpleVert, v:VPP_SimpleVert, list:VNPList_VPP_SimpleEvent,
                                      set:VPP_Set_VPP_SimpleEvent):void {
      var e1:VPP_SimpleEvent = VPP_SimpleEvent.get(h);
      var e2:VPP_SimpleEvent = VPP_SimpleEvent.get(v);
      e1.type = 0;
      e2.type = 0;
      var edge:VPP_SimpleSeg;
      if (VPP_SimpleEvent.less_xy(e1, e2)) {
        e1.type = 1;
        e2.type = 2;
        edge = VPP_SimpleSeg.get(h, v);
      } else {
        e1.type = 2;
        e2.type = 1;
        edge = VPP_SimpleSeg.get(v, h);
      }
      e1.segment = edge;
      e2.segment = edge;
      if (list != null) {
        list.add(e1);
        list.add(e2);
      } else {
        set.insert(e1);
        set.insert(e2);
      }
    }

    // Whether the ring entered at `poly` is simple. Points at equal coordinates are not merged, so a
    // ring touching itself is not simple.
    public static function isSimple(poly:VPP_GeomVert):Boolean {
      makeSweep();
      if (list_vertices == null) list_vertices = new VNPList_VPP_SimpleVert();
      if (list_queue == null) list_queue = new VNPList_VPP_SimpleEvent();
      var g:VPP_GeomVert = poly;
      do {
        list_vertices.add(VPP_SimpleVert.get(g.x, g.y));
        g = g.next;
      } while (g != poly);
      for (var node:VNPNode_VPP_SimpleVert = list_vertices.head; node != null; node = node.next) {
        queueEdge(node.elt, node.next == null ? list_vertices.head.elt : node.next.elt, list_queue, null);
      }
      list_queue.sort(VPP_SimpleEvent.less_xy);
      var simple:Boolean = true;
      while (list_queue.head != null) {
        var e:VPP_SimpleEvent = list_queue.pop_unsafe();
        var s:VPP_SimpleSeg = e.segment;
        if (e.type == 2) {
          simple = !sweep.intersect(s.prev, s.next);
          if (simple) sweep.remove(s);
          s.release();
        } else {
          sweep.add(s);
          simple = !sweep.intersect(s, s.next) && !sweep.intersect(s, s.prev);
        }
        e.release();
        if (!simple) break;
      }
      // What the test leaves: every pending event back in its pool with, for an end event, its edge.
      while (list_queue.head != null) {
        var left:VPP_SimpleEvent = list_queue.pop_unsafe();
        if (left.type == 2) left.segment.release();
        left.release();
      }
      sweep.clear();
      while (list_vertices.head != null) list_vertices.pop_unsafe().release();
      return simple;
    }
  }
}

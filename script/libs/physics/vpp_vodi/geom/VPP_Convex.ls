// Merging the triangles of a triangulated piece into convex pieces: a diagonal goes when the corners
// at both its ends stay convex without it, judged in turn from each end with the fans as they are then.
package vpp_vodi.geom {
  import vpp_vodi.util.VNPNode_VPP_PartitionVertex;

  public class VPP_Convex {
    public function VPP_Convex() {}

    // Whether the corner at b turning counter-clockwise from a's direction to c's is at most 180°.
    public static function isinner(a:VPP_PartitionVertex, b:VPP_PartitionVertex, c:VPP_PartitionVertex):Boolean {
      return (a.x - b.x) * (c.y - b.y) - (a.y - b.y) * (c.x - b.x) >= 0;
    }

    public static function optimise(P:VPP_PartitionedPoly):void {
      var v:VPP_PartitionVertex = P.vertices;
      do {
        v.sort();
        v = v.next;
      } while (v !== P.vertices);
      do {
        var pre:VNPNode_VPP_PartitionVertex = null;
        var b:VPP_PartitionVertex = v.prev;
        var cur:VNPNode_VPP_PartitionVertex = v.diagonals.head;
        while (cur !== null) {
          var a:VPP_PartitionVertex = cur.elt;
          if (isinner(cur.next === null ? v.next : cur.next.elt, v, b) && convexAtFarEnd(a, v)) {
            cur = v.diagonals.erase(pre);
            a.diagonals.remove(v);
          } else {
            b = a;
            pre = cur;
            cur = cur.next;
          }
        }
        v = v.next;
      } while (v !== P.vertices);
    }

    // Whether the corner at `a` stays convex without its diagonal to `v`.
    private static function convexAtFarEnd(a:VPP_PartitionVertex, v:VPP_PartitionVertex):Boolean {
      var m:VPP_PartitionVertex = a.prev;
      for (var n:VNPNode_VPP_PartitionVertex = a.diagonals.head; n !== null; n = n.next) {
        if (n.elt === v) return isinner(n.next === null ? a.next : n.next.elt, a, m);
        m = n.elt;
      }
      return false;
    }
  }
}

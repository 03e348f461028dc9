// The monotone decomposition of a simple polygon: a sweep from the highest vertex to the lowest that
// classifies the vertices, keeps the edges it crosses in an ordered status and adds a diagonal wherever
// a vertex would break monotonicity in y. Also the monotonicity test of a ring. The sweep's queue and
// status are static, made on first use, and empty after every call.
package vpp_vodi.geom {
  import vpp_vodi.util.VNPList_VPP_PartitionVertex;
  import vpp_vodi.util.VPP_Set_VPP_PartitionVertex;

  public class VPP_Monotone {
    public static var sharedPPoly:VPP_PartitionedPoly = null;
    public static var queue:VNPList_VPP_PartitionVertex = null;
    public static var edges:VPP_Set_VPP_PartitionVertex = null;

    public function VPP_Monotone() {}

    public static function getShared():VPP_PartitionedPoly {
      if (sharedPPoly === null) sharedPPoly = new VPP_PartitionedPoly(null);
      return sharedPPoly;
    }

    // Whether both chains from the lowest vertex to the highest never descend (the first of equal
    // extremes from `P` counts).
    public static function isMonotone(P:VPP_GeomVert):Boolean {
      var top:VPP_GeomVert = P;
      var bot:VPP_GeomVert = P;
      for (var v:VPP_GeomVert = P.next; v !== P; v = v.next) {
        if (v.y > top.y) top = v;
        if (v.y < bot.y) bot = v;
      }
      return climbs(bot, top, true) && climbs(bot, top, false);
    }

    private static function climbs(bot:VPP_GeomVert, top:VPP_GeomVert, forward:Boolean):Boolean {
      var before:VPP_GeomVert = bot;
      var v:VPP_GeomVert = forward ? bot.next : bot.prev;
      while (v !== top && v !== bot) {
        if (v.y < before.y) return false;
        before = v;
        v = forward ? v.next : v.prev;
      }
      return true;
    }

    // The unit vector halving the turn at `b`, pointing into a ring of positive area.
    public static function bisector(b:VPP_PartitionVertex):VPP_Vec2 {
      var p:VPP_PartitionVertex = b.prev;
      var n:VPP_PartitionVertex = b.next;
      var x:Number = -(b.y - p.y) - (n.y - b.y);
      var y:Number = (b.x - p.x) + (n.x - b.x);
      var k:Number = VPP_FastSqrt.fastInvSqrt(x * x + y * y);
      x *= k;
      y *= k;
      if ((b.x - p.x) * (n.y - b.y) - (b.y - p.y) * (n.x - b.x) < 0) {
        x = -x;
        y = -y;
      }
      return VPP_Vec2.get(x, y);
    }

    // The sweep order: y, then x; two vertices at one place by a step along their bisectors, x first.
    public static function below(p:VPP_PartitionVertex, q:VPP_PartitionVertex):Boolean {
      if (p.y !== q.y) return p.y < q.y;
      if (p.x !== q.x) return p.x < q.x;
      var bp:VPP_Vec2 = bisector(p);
      var bq:VPP_Vec2 = bisector(q);
      var px:Number = p.x + bp.x;
      var py:Number = p.y + bp.y;
      var qx:Number = q.x + bq.x;
      var qy:Number = q.y + bq.y;
      bp.release();
      bq.release();
      return px < qx || (px === qx && py < qy);
    }

    public static function above(p:VPP_PartitionVertex, q:VPP_PartitionVertex):Boolean {
      return below(q, p);
    }

    public static function left_vertex(p:VPP_PartitionVertex):Boolean {
      return p.prev.y > p.y || (p.prev.y === p.y && p.next.y < p.y);
    }

    // 0 start, 1 end, 2 merge, 3 split, 4 regular.
    private static function classify(v:VPP_PartitionVertex):int {
      var p:VPP_PartitionVertex = v.prev;
      var n:VPP_PartitionVertex = v.next;
      var convex:Boolean = (n.x - v.x) * (p.y - v.y) - (n.y - v.y) * (p.x - v.x) > 0;
      if (below(p, v) && below(n, v)) return convex ? 0 : 3;
      if (!below(p, v) && below(v, n)) return convex ? 1 : 2;
      return 4;
    }

    // The first edge of the status, from the +x side, that does not lie right of `v`; null for none.
    // The edges right of a vertex of a simple ring come first in the status, so a descent of the tree
    // finds it in logarithmic time.
    private static function edgeLeftOf(v:VPP_PartitionVertex):VPP_PartitionVertex {
      var found:VPP_PartitionVertex = null;
      var n:VPP_Set_VPP_PartitionVertex = edges.parent;
      while (n !== null) {
        if (VPP_PartitionVertex.vert_lt(n.data, v)) {
          n = n.next;
        } else {
          found = n.data;
          n = n.prev;
        }
      }
      return found;
    }

    private static function insertEdge(v:VPP_PartitionVertex):void {
      v.node = edges.insert(v);
      v.helper = v;
    }

    // The edge of `v` leaves the status (an edge a self-crossing ring never entered changes nothing).
    private static function removeEdge(v:VPP_PartitionVertex):void {
      if (v.node === null) return;
      edges.remove_node(v.node);
      v.node = null;
    }

    // A diagonal to the helper of an edge when that helper is a merge vertex.
    private static function toMergeHelper(poly:VPP_PartitionedPoly, v:VPP_PartitionVertex, h:VPP_PartitionVertex):void {
      if (h !== null && h.type === 2) poly.add_diagonal(v, h);
    }

    // Copies the ring P into `poly` (a new polygon when null) and adds the diagonals that cut it into
    // pieces monotone in y. The status is emptied afterwards whatever the ring.
    public static function decompose(P:VPP_GeomVert, poly:VPP_PartitionedPoly = null):VPP_PartitionedPoly {
      if (poly !== null) poly.init(P);
      else poly = new VPP_PartitionedPoly(P);
      if (poly.vertices === null) return poly;
      if (queue === null) queue = new VNPList_VPP_PartitionVertex();
      var v:VPP_PartitionVertex = poly.vertices;
      do {
        queue.add(v);
        v.type = classify(v);
        v.node = null;
        v.helper = null;
        v = v.next;
      } while (v !== poly.vertices);
      queue.sort(above);
      if (edges === null) {
        edges = new VPP_Set_VPP_PartitionVertex();
        edges.lt = VPP_PartitionVertex.edge_lt;
        edges.swapped = VPP_PartitionVertex.edge_swap;
      }
      while (queue.head !== null) {
        v = queue.pop_unsafe();
        var e:VPP_PartitionVertex;
        switch (v.type) {
          case 0:
            insertEdge(v);
            break;
          case 1:
          case 2:
            toMergeHelper(poly, v, v.prev.helper);
            removeEdge(v.prev);
            if (v.type === 2) {
              e = edgeLeftOf(v);
              if (e !== null) {
                toMergeHelper(poly, v, e.helper);
                e.helper = v;
              }
            }
            break;
          case 3:
            e = edgeLeftOf(v);
            if (e !== null) {
              poly.add_diagonal(v, e.helper);
              e.helper = v;
            }
            insertEdge(v);
            break;
          default:
            if (left_vertex(v)) {
              toMergeHelper(poly, v, v.prev.helper);
              removeEdge(v.prev);
              insertEdge(v);
            } else {
              e = edgeLeftOf(v);
              if (e !== null) {
                toMergeHelper(poly, v, e.helper);
                e.helper = v;
              }
            }
        }
      }
      emptyStatus();
      return poly;
    }

    // What a self-crossing ring leaves in the status goes, so no later sweep meets its vertices.
    private static function emptyStatus():void {
      while (!edges.empty()) edges.pop_front().node = null;
    }
  }
}

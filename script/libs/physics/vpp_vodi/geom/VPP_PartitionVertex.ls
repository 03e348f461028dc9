// A vertex of a partitioned polygon, standing also for the polygon edge from it to `next`: its
// position, its class in the monotone sweep (`type`: 0 start, 1 end, 2 merge, 3 split, 4 regular), the
// sweep helper and status node of its edge, the triangulation's chain (`rightchain`), |position|²
// (`mag`) for the empty-circle test, and the far ends of the diagonals at it (`diagonals`). `forced`
// marks an end of a diagonal, or a vertex marked in the source ring. Pooled through `vpp_pool`,
// linked by `next`; a pooled vertex keeps its id.
package vpp_vodi.geom {
  import vpp_vodi.util.VNPList_VPP_PartitionVertex;
  import vpp_vodi.util.VPP_Set_VPP_PartitionVertex;

  public class VPP_PartitionVertex {
    public static var vpp_pool:VPP_PartitionVertex = null;
    public static var nextId:int = 0;
    // The vertex whose diagonals `sort` is ordering, read by the comparator.
    private static var pivot:VPP_PartitionVertex = null;

    public var x:Number = 0;
    public var y:Number = 0;
    public var mag:Number = 0;
    public var id:int = nextId++;
    public var type:int = 0;
    public var forced:Boolean = false;
    public var rightchain:Boolean = false;
    public var prev:VPP_PartitionVertex = null;
    public var next:VPP_PartitionVertex = null;
    public var helper:VPP_PartitionVertex = null;
    public var node:VPP_Set_VPP_PartitionVertex = null;
    public var diagonals:VNPList_VPP_PartitionVertex = new VNPList_VPP_PartitionVertex();

    public function VPP_PartitionVertex() {}

    public static function at(x:Number, y:Number):VPP_PartitionVertex {
      var ret:VPP_PartitionVertex = vpp_pool;
      if (ret === null) {
        ret = new VPP_PartitionVertex();
      } else {
        vpp_pool = ret.next;
        ret.next = null;
      }
      ret.x = x;
      ret.y = y;
      return ret;
    }

    public static function get(x:VPP_GeomVert):VPP_PartitionVertex {
      return at(x.x, x.y);
    }

    public function copy():VPP_PartitionVertex {
      var ret:VPP_PartitionVertex = at(x, y);
      ret.forced = forced;
      return ret;
    }

    // `v` out of its ring (its neighbours close up) and back on the pool, with no diagonal and no
    // status node left that a later use could mistake for its own.
    public static function release(v:VPP_PartitionVertex):void {
      if (v.prev !== null) {
        v.prev.next = v.next;
        v.next.prev = v.prev;
      }
      v.prev = null;
      v.helper = null;
      v.node = null;
      v.diagonals.clear();
      v.next = vpp_pool;
      vpp_pool = v;
    }

    // Twice the signed area of the triangle (pivot, u, w).
    private static function cr(u:VPP_PartitionVertex, w:VPP_PartitionVertex):Number {
      return (u.x - pivot.x) * (w.y - pivot.y) - (u.y - pivot.y) * (w.x - pivot.x);
    }

    // Whether diagonal a comes before b in the fan at the pivot, turning from its `prev` through the
    // inside of the polygon toward its `next`.
    private static function fanBefore(a:VPP_PartitionVertex, b:VPP_PartitionVertex):Boolean {
      var p:VPP_PartitionVertex = pivot.prev;
      if (cr(p, pivot.next) < 0) return cr(a, b) < 0;
      var sa:Number = cr(p, a);
      var sb:Number = cr(p, b);
      if ((sa !== 0 && sb !== 0 && (sa > 0) === (sb > 0)) || (sa === 0 && sb < 0) || (sb === 0 && sa < 0)) return cr(a, b) < 0;
      if (sa > 0 && sb <= 0) return false;
      if (sa <= 0 && sb > 0) return true;
      var da:Number = (pivot.x - p.x) * (a.x - pivot.x) + (pivot.y - p.y) * (a.y - pivot.y);
      var db:Number = (pivot.x - p.x) * (b.x - pivot.x) + (pivot.y - p.y) * (b.y - pivot.y);
      return !(da > 0 && db < 0);
    }

    // The diagonals in their angular order, from the one nearest `prev` to the one nearest `next`.
    public function sort():void {
      if (diagonals.head === null || diagonals.head.next === null) return;
      pivot = this;
      diagonals.sort(fanBefore);
      pivot = null;
    }

    // Positive when `vert` lies on the +x side of the line through the (non-horizontal) edge.
    public static function rightdistance(edge:VPP_PartitionVertex, vert:VPP_PartitionVertex):Number {
      var n:VPP_PartitionVertex = edge.next;
      var s:Number = n.y > edge.y ? -1 : 1;
      return s * ((n.x - edge.x) * (vert.y - edge.y) - (n.y - edge.y) * (vert.x - edge.x));
    }

    public static function vert_lt(edge:VPP_PartitionVertex, vert:VPP_PartitionVertex):Boolean {
      if (vert === edge || vert === edge.next) return true;
      if (edge.y !== edge.next.y) return rightdistance(edge, vert) <= 0;
      return vert.x >= Math.min(edge.x, edge.next.x);
    }

    // The status order: from the edge lying farthest toward +x to the one farthest toward -x.
    public static function edge_lt(p:VPP_PartitionVertex, q:VPP_PartitionVertex):Boolean {
      if (p === q) return false;
      if (q.next === p) return !vert_lt(p, q);
      if (p.next === q) return vert_lt(q, p);
      if (p.y !== p.next.y) {
        var a:Number = rightdistance(p, q);
        var b:Number = rightdistance(p, q.next);
        if (!(a === 0 && b === 0)) {
          if (a * b >= 0) return a < 0 || b < 0;
          var c:Number = rightdistance(q, p);
          var d:Number = rightdistance(q, p.next);
          if (c * d >= 0) return c > 0 || d > 0;
          return false;
        }
      } else if (q.y !== q.next.y) {
        return rightdistance(q, p) > 0 || rightdistance(q, p.next) > 0;
      }
      return Math.max(p.x, p.next.x) > Math.max(q.x, q.next.x);
    }

    public static function edge_swap(p:VPP_PartitionVertex, q:VPP_PartitionVertex):void {
      var t:VPP_Set_VPP_PartitionVertex = p.node;
      p.node = q.node;
      q.node = t;
    }
  }
}

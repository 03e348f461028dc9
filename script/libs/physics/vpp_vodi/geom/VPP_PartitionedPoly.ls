// A polygon partitioned by diagonals: a ring of partition vertices (entered at `vertices`, null when
// empty) stored with positive signed area, each vertex listing the far ends of the diagonals at it.
// The monotone sweep adds diagonals, the triangulation adds, flips and removes them, and extraction
// hands every face out as a new vertex ring or a new partitioned polygon, leaving this one empty.
// Pooled through `vpp_pool`, linked by `next`.
package vpp_vodi.geom {
  import vodi.Config;
  import vpp_vodi.util.VNPList_VPP_GeomVert;
  import vpp_vodi.util.VNPList_VPP_PartitionedPoly;
  import vpp_vodi.util.VNPNode_VPP_PartitionedPoly;

  public class VPP_PartitionedPoly {
    public static var vpp_pool:VPP_PartitionedPoly = null;
    public static var sharedPPList:VNPList_VPP_PartitionedPoly = null;
    public static var sharedGVList:VNPList_VPP_GeomVert = null;
    // Vertex visits left to the walk of the running extraction: a ring with inconsistent diagonals
    // (from a self-crossing input) ends its walk when they run out instead of walking on.
    private static var visitsLeft:int = 0;
    // The faces of the running `extract` before they become vertex rings.
    private static var faces:VNPList_VPP_PartitionedPoly = new VNPList_VPP_PartitionedPoly();

    public var vertices:VPP_PartitionVertex = null;
    public var next:VPP_PartitionedPoly = null;

    public function VPP_PartitionedPoly(P:VPP_GeomVert = null) {
      init(P);
    }

    public static function getShared():VNPList_VPP_GeomVert {
      if (sharedGVList === null) sharedGVList = new VNPList_VPP_GeomVert();
      return sharedGVList;
    }

    public static function getSharedPP():VNPList_VPP_PartitionedPoly {
      if (sharedPPList === null) sharedPPList = new VNPList_VPP_PartitionedPoly();
      return sharedPPList;
    }

    // An empty polygon from the pool, or new.
    private static function take():VPP_PartitionedPoly {
      var ret:VPP_PartitionedPoly = vpp_pool;
      if (ret === null) return new VPP_PartitionedPoly();
      vpp_pool = ret.next;
      ret.next = null;
      return ret;
    }

    // Releases every vertex and puts this polygon, empty, on its pool.
    public function release():void {
      releaseVertices();
      next = vpp_pool;
      vpp_pool = this;
    }

    private function releaseVertices():void {
      var v:VPP_PartitionVertex = vertices;
      while (v !== null) {
        var following:VPP_PartitionVertex = v.next === v ? null : v.next;
        VPP_PartitionVertex.release(v);
        v = following;
      }
      vertices = null;
    }

    // Appends a copy of every vertex of the ring P, in P's order when its signed area is positive and
    // reversed otherwise, then removes duplicate and collinear vertices.
    public function init(P:VPP_GeomVert = null):void {
      if (P === null) return;
      var s:Number = 0;
      var g:VPP_GeomVert = P;
      do {
        s += g.x * (g.next.y - g.prev.y);
        g = g.next;
      } while (g !== P);
      var forward:Boolean = s * 0.5 > 0;
      do {
        var v:VPP_PartitionVertex = VPP_PartitionVertex.get(g);
        insert(v, forward);
        v.forced = g.forced;
        g = g.next;
      } while (g !== P);
      remove_collinear_vertices();
    }

    // `v` after (or before) the entry vertex, becoming the entry; the first forms a ring by itself.
    private function insert(v:VPP_PartitionVertex, after:Boolean):void {
      var c:VPP_PartitionVertex = vertices;
      if (c === null) {
        v.prev = v;
        v.next = v;
      } else if (after) {
        v.prev = c;
        v.next = c.next;
        c.next.prev = v;
        c.next = v;
      } else {
        v.next = c;
        v.prev = c.prev;
        c.prev.next = v;
        c.prev = v;
      }
      vertices = v;
    }

    public function add_diagonal(p:VPP_PartitionVertex, q:VPP_PartitionVertex):void {
      p.diagonals.add(q);
      q.diagonals.add(p);
      p.forced = true;
      q.forced = true;
    }

    public static function eq(a:VPP_PartitionVertex, b:VPP_PartitionVertex):Boolean {
      var dx:Number = a.x - b.x;
      var dy:Number = a.y - b.y;
      var e:Number = Config.epsilon;
      return dx * dx + dy * dy < e * e;
    }

    private static function straight(v:VPP_PartitionVertex):Boolean {
      var p:VPP_PartitionVertex = v.prev;
      var n:VPP_PartitionVertex = v.next;
      var c:Number = (v.x - p.x) * (n.y - v.y) - (v.y - p.y) * (n.x - v.x);
      var e:Number = Config.epsilon;
      return !(c * c >= e * e);
    }

    // One walk around the ring removing the vertices that `collinear` picks (straight turns) or,
    // without it, those within epsilon of their successor, which pass on `forced`. The walk ends back
    // at the entry, except right after the entry moved past a removed vertex. Answers whether it
    // removed any; the ring may end empty.
    private function removePass(collinear:Boolean):Boolean {
      var removed:Boolean = false;
      var v:VPP_PartitionVertex = vertices;
      while (true) {
        var n:VPP_PartitionVertex = v.next;
        if (collinear ? straight(v) : eq(v, n)) {
          removed = true;
          if (n === v) {
            VPP_PartitionVertex.release(v);
            vertices = null;
            return true;
          }
          var movedEntry:Boolean = v === vertices;
          if (movedEntry) vertices = n;
          if (!collinear && v.forced) n.forced = true;
          VPP_PartitionVertex.release(v);
          v = n;
          if (v === vertices && !movedEntry) return true;
        } else {
          v = n;
          if (v === vertices) return removed;
        }
      }
      return removed;
    }

    // The duplicate pass, then collinear passes until one removes nothing; true when the ring emptied.
    public function remove_collinear_vertices():Boolean {
      if (vertices === null) return true;
      removePass(false);
      while (vertices !== null && removePass(true)) {}
      return vertices === null;
    }

    private static function ringArea(entry:VPP_PartitionVertex):Number {
      var s:Number = 0;
      var v:VPP_PartitionVertex = entry;
      do {
        s += v.x * (v.next.y - v.prev.y);
        v = v.next;
      } while (v !== entry);
      return 0.5 * s;
    }

    // Visits every vertex once and every diagonal twice; the faces' walks together need no more.
    private function startWalk():void {
      visitsLeft = 0;
      var v:VPP_PartitionVertex = vertices;
      do {
        v.sort();
        visitsLeft += 1 + v.diagonals.length;
        v = v.next;
      } while (v !== vertices);
    }

    // The faces as vertex rings, at the front of `ret` in the order they close; faces of area below
    // epsilon, and those left without vertices by the duplicate and collinear passes, are dropped.
    public function extract(ret:VNPList_VPP_GeomVert = null):VNPList_VPP_GeomVert {
      if (ret === null) ret = new VNPList_VPP_GeomVert();
      if (vertices === null) return ret;
      var pieces:VNPList_VPP_PartitionedPoly = faces;
      startWalk();
      pull_partitions(vertices, pieces);
      releaseVertices();
      pieces.reverse();
      var e:Number = Config.epsilon;
      while (pieces.head !== null) {
        var piece:VPP_PartitionedPoly = pieces.pop_unsafe();
        var a:Number = ringArea(piece.vertices);
        if (!(a * a < e * e) && !piece.remove_collinear_vertices()) ret.add(piece.toRing());
        piece.release();
      }
      return ret;
    }

    // A vertex ring of copies (position and `forced`), entered at the copy of the entry vertex.
    private function toRing():VPP_GeomVert {
      var first:VPP_GeomVert = null;
      var v:VPP_PartitionVertex = vertices;
      do {
        var g:VPP_GeomVert = VPP_GeomVert.get(v.x, v.y);
        g.forced = v.forced;
        first = VPP_GeomVert.append(first, g);
        v = v.next;
      } while (v !== vertices);
      return first;
    }

    // The faces as partitioned polygons at the front of `ret`; those the duplicate and collinear
    // passes empty are erased from it, as are such entries it held before.
    public function extract_partitions(ret:VNPList_VPP_PartitionedPoly = null):VNPList_VPP_PartitionedPoly {
      if (ret === null) ret = new VNPList_VPP_PartitionedPoly();
      if (vertices === null) return ret;
      startWalk();
      pull_partitions(vertices, ret);
      releaseVertices();
      var pre:VNPNode_VPP_PartitionedPoly = null;
      var node:VNPNode_VPP_PartitionedPoly = ret.head;
      while (node !== null) {
        if (node.elt.remove_collinear_vertices()) {
          node.elt.release();
          node = ret.erase(pre);
        } else {
          pre = node;
          node = node.next;
        }
      }
      return ret;
    }

    // Walks one face from `start`: along ring edges until a vertex with diagonals, where each diagonal
    // in turn opens a nested walk from that vertex; a nested walk answers the vertex at which its face
    // closed, and this walk goes on from there. The face goes to the front of `ret` unless its area is
    // exactly 0. Answers the vertex at which this face closed.
    public function pull_partitions(start:VPP_PartitionVertex, ret:VNPList_VPP_PartitionedPoly):VPP_PartitionVertex {
      var piece:VPP_PartitionedPoly = take();
      var s:VPP_PartitionVertex = start;
      while (true) {
        var copy:VPP_PartitionVertex = s.copy();
        piece.insert(copy, true);
        if (--visitsLeft < 0) break;
        if (s.diagonals.head !== null) {
          if (s.diagonals.pop_unsafe() === start) break;
          s = pull_partitions(s, ret);
          if (s === start) break;
        } else {
          s = s.next;
          if (s === start) break;
        }
      }
      if (ringArea(piece.vertices) !== 0) ret.add(piece);
      else piece.release();
      return s;
    }
  }
}

// Triangulation of a piece monotone in y by adding diagonals (a stack sweep from its lowest vertex to
// its highest along both chains), and Delaunay flips over such a triangulation until no diagonal
// fails the empty-circle test within the piece. Vertices are never moved or made. The queue, stack and pending set are static, made on first use, and empty after each call.
package vpp_vodi.geom {
  import vpp_vodi.util.VNPList_VPP_PartitionVertex;
  import vpp_vodi.util.VNPNode_VPP_PartitionVertex;
  import vpp_vodi.util.VPP_Set_VPP_PartitionPair;

  public class VPP_Triangular {
    public static var queue:VNPList_VPP_PartitionVertex = null;
    public static var stack:VNPList_VPP_PartitionVertex = null;
    public static var edgeSet:VPP_Set_VPP_PartitionPair = null;

    public function VPP_Triangular() {}

    public static function lt(p:VPP_PartitionVertex, q:VPP_PartitionVertex):Boolean {
      return p.y < q.y || (p.y === q.y && p.x < q.x);
    }

    // Positive when a, b, c turns clockwise (x right, y up), negative counter-clockwise.
    public static function right_turn(a:VPP_PartitionVertex, b:VPP_PartitionVertex, c:VPP_PartitionVertex):Number {
      return (c.x - b.x) * (b.y - a.y) - (c.y - b.y) * (b.x - a.x);
    }

    // Minus the in-circle determinant of D against A, B, C (positive outside, 0 on the circle, negative
    // inside) for a strictly convex counter-clockwise quadrilateral; +Infinity for any other.
    private static function outside(A:VPP_PartitionVertex, B:VPP_PartitionVertex, C:VPP_PartitionVertex,
                                    D:VPP_PartitionVertex):Number {
      if (right_turn(A, B, C) >= 0 || right_turn(B, C, D) >= 0 || right_turn(C, D, A) >= 0 || right_turn(D, A, B) >= 0) {
        return Infinity;
      }
      var tCD:Number = C.y * D.mag - D.y * C.mag;
      var tBD:Number = B.y * D.mag - D.y * B.mag;
      var tAD:Number = A.y * D.mag - D.y * A.mag;
      var tBC:Number = B.y * C.mag - C.y * B.mag;
      var tAC:Number = A.y * C.mag - C.y * A.mag;
      var tAB:Number = A.y * B.mag - B.y * A.mag;
      return (D.x * tAB + (A.x * tBD - B.x * tAD)) + ((D.x * tBC + (B.x * tCD - C.x * tBD)) -
             (D.x * tAC + (A.x * tCD - C.x * tAD))) - (C.x * tAB + (A.x * tBC - B.x * tAC));
    }

    // Whether the diagonal A-C is flipped: the first pass flips it unless D lies strictly outside the
    // circle (four points on one circle flip once), later passes only when D lies strictly inside, so
    // that such a diagonal is not flipped back.
    private static function flips(A:VPP_PartitionVertex, B:VPP_PartitionVertex, C:VPP_PartitionVertex,
                                  D:VPP_PartitionVertex, firstPass:Boolean):Boolean {
      var q:Number = outside(A, B, C, D);
      return firstPass ? !(q > 0) : q < 0;
    }

    public static function triangulate(P:VPP_PartitionedPoly):VPP_PartitionedPoly {
      // The lowest and highest vertices.
      var bottom:VPP_PartitionVertex = P.vertices;
      var top:VPP_PartitionVertex = P.vertices;
      for (var s:VPP_PartitionVertex = P.vertices.next; s !== P.vertices; s = s.next) {
        if (lt(s, bottom)) bottom = s;
        if (lt(top, s)) top = s;
      }
      // Both chains merged from the top down into the queue, which then runs from bottom to top.
      if (queue === null) queue = new VNPList_VPP_PartitionVertex();
      queue.add(top);
      var d:VPP_PartitionVertex = top.prev;
      var e:VPP_PartitionVertex = top.next;
      while (d !== bottom || e !== bottom) {
        var takeE:Boolean = d === bottom || (e !== bottom && lt(d, e));
        if (takeE) {
          queue.add(e);
          e.rightchain = false;
          e = e.next;
        } else {
          queue.add(d);
          d.rightchain = true;
          d = d.prev;
        }
      }
      queue.add(bottom);
      if (stack === null) stack = new VNPList_VPP_PartitionVertex();
      stack.add(queue.pop_unsafe());
      var r:VPP_PartitionVertex = queue.pop_unsafe();
      stack.add(r);
      while (true) {
        var u:VPP_PartitionVertex = queue.pop_unsafe();
        var w:VPP_PartitionVertex;
        if (queue.head === null) {
          // The top sees every vertex left on the stack but the first and the last.
          if (stack.head !== null) stack.pop();
          while (stack.head !== null) {
            w = stack.pop_unsafe();
            if (stack.head === null) break;
            P.add_diagonal(u, w);
          }
          return P;
        }
        if (u.rightchain === stack.head.elt.rightchain) {
          // Same chain: cut off the vertices the new one sees across the chain's reflex run.
          var rr:VPP_PartitionVertex = stack.pop_unsafe();
          while (stack.head !== null) {
            var a:VPP_PartitionVertex = stack.head.elt;
            var k:Number = right_turn(a, rr, u);
            if (k === 0 || (k > 0 && u.rightchain) || (k < 0 && !u.rightchain)) break;
            P.add_diagonal(a, u);
            stack.pop();
            rr = a;
          }
          stack.add(rr);
          stack.add(u);
        } else {
          // Other chain: the new vertex sees every stacked one but the last.
          while (stack.head !== null) {
            w = stack.pop_unsafe();
            if (stack.head === null) break;
            P.add_diagonal(w, u);
          }
          stack.add(r);
          stack.add(u);
        }
        r = u;
      }
      return P;
    }

    // The node of `x` in `list` and the one before it (in `before`).
    private static var before:VNPNode_VPP_PartitionVertex = null;

    private static function nodeOf(list:VNPList_VPP_PartitionVertex, x:VPP_PartitionVertex):VNPNode_VPP_PartitionVertex {
      before = null;
      for (var n:VNPNode_VPP_PartitionVertex = list.head; n !== null; n = n.next) {
        if (n.elt === x) return n;
        before = n;
      }
      return null;
    }

    // `x` right after the entry `after` of `list`, or at its front when `atFront`; nothing when `after`
    // is not in it.
    private static function insertBeside(list:VNPList_VPP_PartitionVertex, atFront:Boolean, after:VPP_PartitionVertex,
                                         x:VPP_PartitionVertex):void {
      if (atFront) {
        list.add(x);
        return;
      }
      var n:VNPNode_VPP_PartitionVertex = nodeOf(list, after);
      if (n !== null) list.insert(n, x);
    }

    // Flips the diagonals failing the empty-circle test, pass after pass until a pass flips none, so
    // that no diagonal of the piece fails it in the end. A pending diagonal is tested again with the
    // neighbours it has when its turn comes, since earlier flips of the pass may have changed them.
    public static function optimise(P:VPP_PartitionedPoly):void {
      if (edgeSet === null) {
        edgeSet = new VPP_Set_VPP_PartitionPair();
        edgeSet.lt = VPP_PartitionPair.edge_lt;
        edgeSet.swapped = VPP_PartitionPair.edge_swap;
      }
      var v:VPP_PartitionVertex = P.vertices;
      do {
        v.mag = v.x * v.x + v.y * v.y;
        v = v.next;
      } while (v !== P.vertices);
      // Each pass that flips makes the triangulation strictly better, but rounding could keep it
      // going: as many passes as vertices at most.
      var passes:int = 0;
      do {
        passes++;
        v = v.next;
      } while (v !== P.vertices);
      for (var pass:int = 0; pass < passes && flipPass(P, pass === 0); pass++) {}
    }

    // One pass: every diagonal, judged once from its end of smaller id, flipped when it fails.
    private static function flipPass(P:VPP_PartitionedPoly, firstPass:Boolean):Boolean {
      var v:VPP_PartitionVertex = P.vertices;
      do {
        v.sort();
        v = v.next;
      } while (v !== P.vertices);
      var pending:VPP_PartitionPair = VPP_PartitionPair.get(null, null);
      do {
        v.diagonals.reverse();
        var b:VPP_PartitionVertex = v.next;
        for (var n:VNPNode_VPP_PartitionVertex = v.diagonals.head; n !== null; n = n.next) {
          var c:VPP_PartitionVertex = n.elt;
          if (c.id >= v.id && flips(v, b, c, n.next === null ? v.prev : n.next.elt, firstPass)) {
            var pair:VPP_PartitionPair = pending.add(VPP_PartitionPair.get(v, c));
            pair.node = edgeSet.insert(pair);
          }
          b = c;
        }
        v = v.next;
      } while (v !== P.vertices);
      // Each flip replaces a-c by the diagonal between c's neighbours in a's fan.
      var flipped:Boolean = false;
      while (pending.next !== null) {
        var o:VPP_PartitionPair = pending.pop_unsafe();
        var fa:VPP_PartitionVertex = o.a;
        var fc:VPP_PartitionVertex = o.b;
        var at:VNPNode_VPP_PartitionVertex = nodeOf(fa.diagonals, fc);
        if (at !== null) {
          var p:VPP_PartitionVertex = before === null ? fa.next : before.elt;
          var s:VPP_PartitionVertex = at.next === null ? fa.prev : at.next.elt;
          if (flips(fa, p, fc, s, firstPass)) {
            fa.diagonals.erase(before);
            fc.diagonals.remove(fa);
            insertBeside(p.diagonals, fc === p.next, fc, s);
            insertBeside(s.diagonals, fa === s.next, fa, p);
            flipped = true;
          }
        }
        edgeSet.remove_node(o.node);
        o.release();
      }
      pending.release();
      return flipped;
    }
  }
}

// Cutting a polygon ring along a line through two points, which may stop at either point: every vertex
// gets the side of the line it lies on (vertices on the line the side of their run's neighbours, or
// of the inside next to the run), one walk over the edges starts a new piece at every crossing, the
// crossings are sorted along the line and taken in pairs, each pair bounding a stretch of the line
// inside the polygon across which the pieces are reconnected; a union-find over the pieces tells
// which end up in one polygon. Crossings outside the line's bounds undo the cut of their partner.
// The input ring is only read; the pieces are new vertices.
package vpp_vodi.geom {
  import vodi.geom.GeomPoly;
  import vodi.geom.GeomPolyList;
  import vodi.geom.Vec2;
  import vpp_vodi.util.VNPList_VPP_CutInt;
  import vpp_vodi.util.VNPList_VPP_CutVert;
  import vpp_vodi.util.VNPNode_VPP_CutVert;

  public class VPP_Cutter {
    public static var ints:VNPList_VPP_CutInt = null;
    public static var paths:VNPList_VPP_CutVert = null;

    public function VPP_Cutter() {}

    // A coordinate of a vector as its getters read it: the owner's refresh first.
    private static function coordinate(v:Vec2, wantY:Boolean):Number {
      var r:VPP_Vec2 = v.vpp_inner;
      if (r._validate !== null) r._validate();
      return wantY ? r.y : r.x;
    }

    private static function newVertex(x:Number, y:Number):VPP_GeomVert {
      return VPP_GeomVert.get(x, y);
    }

    // `g` at the end of the ring whose first vertex is `first`.
    private static function append(first:VPP_GeomVert, g:VPP_GeomVert):void {
      VPP_GeomVert.insertBefore(first, g);
    }

    // One ring of two (u, then w and its old ring, then u's old ring), or a cut of one ring.
    private static function link(u:VPP_GeomVert, w:VPP_GeomVert):void {
      u.next.prev = w.prev;
      w.prev.next = u.next;
      u.next = w;
      w.prev = u;
    }

    // `v` out of its ring and back on the pool; answers its predecessor, null when it was alone.
    private static function remove(v:VPP_GeomVert):VPP_GeomVert {
      var ret:VPP_GeomVert = null;
      if (v.next === v) {
        v.next = null;
        v.prev = null;
      } else {
        ret = v.prev;
        VPP_GeomVert.unlink(v);
      }
      VPP_GeomVert.release(v);
      return ret;
    }

    // The root of x's set, the path to it compressed by reversing its links and walking them back.
    private static function root(x:VPP_CutVert):VPP_CutVert {
      var back:VPP_CutVert = null;
      var cur:VPP_CutVert = x;
      while (cur.parent !== cur) {
        var up:VPP_CutVert = cur.parent;
        cur.parent = back;
        back = cur;
        cur = up;
      }
      while (back !== null) {
        var down:VPP_CutVert = back.parent;
        back.parent = cur;
        back = down;
      }
      return cur;
    }

    private static function merge(a:VPP_CutVert, b:VPP_CutVert):void {
      var ra:VPP_CutVert = root(a);
      var rb:VPP_CutVert = root(b);
      if (ra === rb) return;
      if (ra.rank < rb.rank) {
        ra.parent = rb;
      } else if (rb.rank < ra.rank) {
        rb.parent = ra;
      } else {
        rb.parent = ra;
        ra.rank++;
      }
    }

    // The records from `z.next` up to (not including) `r` lie on the line: they take the side of z and
    // r when those agree, else the side on which the polygon's inside lies next to the run's first
    // edge. False when the run cannot be settled (a product lost to underflow).
    private static function settleRun(P:VPP_GeomVert, z:VPP_CutVert, r:VPP_CutVert, qx:Number, qy:Number):Boolean {
      var p:Number = z.value * r.value;
      if (p === 0) return false;
      var side:Boolean = z.positive;
      if (p < 0) {
        var a:VPP_CutVert = z.next;
        var b:VPP_CutVert = a.next;
        side = VPP_GeomVert.ringContains(P, (a.posx + b.posx) * 0.5 + qx * 1e-8, (a.posy + b.posy) * 0.5 + qy * 1e-8);
      }
      for (var s:VPP_CutVert = z.next; s !== r; s = s.next) s.positive = side;
      return true;
    }

    public static function run(P:VPP_GeomVert, _start:Vec2, _end:Vec2, bstart:Boolean, bend:Boolean,
                               output:GeomPolyList):GeomPolyList {
      var sx:Number = coordinate(_start, false);
      var sy:Number = coordinate(_start, true);
      var dx:Number = coordinate(_end, false) - sx;
      var dy:Number = coordinate(_end, true) - sy;
      if (output === null) output = new GeomPolyList();
      if (P === null) return output;
      var tmin:Number = bstart ? 0 : -1.79e308;
      var tmax:Number = bend ? 1 : 1.79e308;
      var c:Number = -(sy * dx - sx * dy);

      // A record per vertex with its side value; positive lies toward (-dy, dx).
      var lastRecord:VPP_CutVert = null;
      var onLine:Boolean = false;
      var v:VPP_GeomVert = P;
      do {
        var rec:VPP_CutVert = VPP_CutVert.path(v);
        rec.posx = v.x;
        rec.posy = v.y;
        rec.value = (rec.posy * dx - rec.posx * dy) + c;
        rec.positive = rec.value > 0;
        if (rec.value === 0) onLine = true;
        if (lastRecord === null) {
          rec.prev = rec;
          rec.next = rec;
        } else {
          rec.prev = lastRecord;
          rec.next = lastRecord.next;
          lastRecord.next.prev = rec;
          lastRecord.next = rec;
        }
        lastRecord = rec;
        v = v.next;
      } while (v !== P);

      // The sides of the vertices on the line. With every vertex on it the polygon stays whole.
      if (onLine) {
        var startRecord:VPP_CutVert = null;
        var r:VPP_CutVert = lastRecord;
        do {
          if (r.value !== 0) {
            startRecord = r;
            break;
          }
          r = r.next;
        } while (r !== lastRecord);
        if (startRecord !== null) {
          var k:Number = VPP_FastSqrt.fastInvSqrt(dx * dx + dy * dy);
          var qx:Number = -dy * k;
          var qy:Number = dx * k;
          var z:VPP_CutVert = null;
          r = startRecord;
          while (true) {
            if (r.value !== 0) {
              if (z === null || z.next === r || settleRun(P, z, r, qx, qy)) z = r;
            }
            if (r.next === startRecord) break;
            r = r.next;
          }
          if (z.next !== startRecord) settleRun(P, z, startRecord, qx, qy);
        }
      }

      // The walk over the edges, from the one leaving the last vertex.
      if (ints === null) ints = new VNPList_VPP_CutInt();
      if (paths === null) paths = new VNPList_VPP_CutVert();
      var piece:VPP_GeomVert = newVertex(lastRecord.posx, lastRecord.posy);
      VPP_GeomVert.startRing(piece);
      var firstPath:VPP_CutVert = paths.add(VPP_CutVert.path(piece));
      var cur:VPP_CutVert = lastRecord;
      do {
        var nxt:VPP_CutVert = cur.next;
        var g:VPP_GeomVert = newVertex(nxt.posx, nxt.posy);
        if (cur.positive === nxt.positive) {
          append(piece, g);
        } else {
          var cx:Number = cur.posx;
          var cy:Number = cur.posy;
          var ex:Number = nxt.posx - cx;
          var ey:Number = nxt.posy - cy;
          var inv:Number = 1 / (dy * ex - dx * ey);
          var t:Number = (ey * (sx - cx) - ex * (sy - cy)) * inv;
          if (t < tmin || t > tmax) {
            ints.add(VPP_CutInt.get(t, null, null, null, null, true, false));
            append(piece, g);
          } else {
            var before:VPP_CutVert = paths.head.elt;
            var end:VPP_GeomVert;
            var start:VPP_GeomVert;
            var atVertex:Boolean = true;
            if (cur.value === 0) {
              end = piece.prev;
              start = newVertex(end.x, end.y);
              VPP_GeomVert.startRing(start);
              append(start, g);
            } else if (nxt.value === 0) {
              append(piece, g);
              end = g;
              start = newVertex(nxt.posx, nxt.posy);
              VPP_GeomVert.startRing(start);
            } else {
              atVertex = false;
              var h:Number = (dy * (sx - cx) - dx * (sy - cy)) * inv;
              var X:Number = cx + ex * h;
              var Y:Number = cy + ey * h;
              end = newVertex(X, Y);
              append(piece, end);
              start = newVertex(X, Y);
              VPP_GeomVert.startRing(start);
              append(start, g);
            }
            var after:VPP_CutVert = paths.add(VPP_CutVert.path(start));
            ints.add(VPP_CutInt.get(t, end, start, before, after, false, atVertex));
            piece = start;
          }
        }
        cur = nxt;
      } while (cur !== lastRecord);

      // The last piece closes into the first.
      var first:VPP_GeomVert = firstPath.vert;
      if (piece !== first) {
        var lastOfPiece:VPP_GeomVert = piece.prev;
        var lastOfFirst:VPP_GeomVert = first.prev;
        piece.prev = lastOfFirst;
        lastOfFirst.next = piece;
        lastOfPiece.next = first;
        first.prev = lastOfPiece;
      }
      merge(firstPath, paths.head.elt);

      // The crossings along the line, in pairs.
      ints.sort(VPP_CutInt.earlier);
      while (ints.head !== null) {
        var a:VPP_CutInt = ints.pop_unsafe();
        var b:VPP_CutInt = ints.head === null ? null : ints.pop_unsafe();
        if (b === null) {
          if (!a.virtualint) undo(a);
        } else if (!a.virtualint && !b.virtualint) {
          link(a.end, b.start);
          link(b.end, a.start);
          merge(a.path0, b.path1);
          merge(a.path1, b.path0);
        } else if (a.virtualint && !b.virtualint) {
          undo(b);
        } else if (b.virtualint && !a.virtualint) {
          undo(a);
        }
        a.release();
        if (b !== null) b.release();
      }

      // A polygon per set of pieces, from its root's first vertex, without consecutive duplicates.
      for (var node:VNPNode_VPP_CutVert = paths.head; node !== null; node = node.next) {
        var rootPath:VPP_CutVert = root(node.elt);
        if (rootPath.used) continue;
        rootPath.used = true;
        removeDuplicates(rootPath);
        if (rootPath.vert !== null) {
          var poly:GeomPoly = GeomPoly.get();
          poly.vpp_inner.vertices = rootPath.vert;
          output.add(poly);
        }
      }

      while (paths.head !== null) paths.pop_unsafe().release();
      var vr:VPP_CutVert = lastRecord;
      while (vr !== null) {
        var following:VPP_CutVert = vr.next === vr ? null : vr.next;
        vr.prev.next = vr.next;
        vr.next.prev = vr.prev;
        vr.release();
        vr = following;
      }
      return output;
    }

    // A crossing without a partner inside the polygon: the pieces it split are joined again, the point
    // inserted for it taken out (the first vertex of the piece before it staying in place).
    private static function undo(x:VPP_CutInt):void {
      if (!x.vertex) {
        x.end = remove(x.end);
        if (x.end === x.path0.vert) {
          var w:VPP_GeomVert = x.start.next;
          x.start.x = w.x;
          x.start.y = w.y;
          remove(w);
        } else {
          x.start.x = x.end.x;
          x.start.y = x.end.y;
          x.end = remove(x.end);
        }
      }
      link(x.end, x.start);
      merge(x.path0, x.path1);
    }

    // Consecutive vertices at one place become one, the ring's first vertex moving on past a removed one.
    private static function removeDuplicates(r:VPP_CutVert):void {
      var v:VPP_GeomVert = r.vert;
      while (r.vert !== null) {
        var n:VPP_GeomVert = v.next;
        if (v.x === n.x && v.y === n.y) {
          var wasFirst:Boolean = v === r.vert;
          if (wasFirst) r.vert = n === v ? null : n;
          remove(v);
          v = n;
          if (wasFirst) continue;
          if (v === r.vert) return;
        } else {
          v = n;
          if (v === r.vert) return;
        }
      }
    }
  }
}

// One vertex of a polygon ring: a circular doubly linked ring through `prev` and `next`, referred to
// by any one of its vertices (its entry), null being the empty ring. Vertices are recycled through
// the free list `vpp_pool`, linked by `next`; a vertex outside any ring has null links. `forced`
// marks a vertex that simplification keeps (the decompositions set it where they cut). A vertex can
// be shown to script code as a live Vec2 view (`wrapper`): reading the view reads the vertex,
// writing it moves the vertex.
package vpp_vodi.geom {
  import vodi.geom.Vec2;
  import vpp_vodi.util.VPP_PubPool;

  public class VPP_GeomVert {
    public static var vpp_pool:VPP_GeomVert = null;

    public var y:Number = 0;
    public var x:Number = 0;
    public var wrap:Vec2 = null;
    public var prev:VPP_GeomVert = null;
    public var next:VPP_GeomVert = null;
    public var forced:Boolean = false;

    public function VPP_GeomVert() {}

    // The top of the pool, or a new vertex, not forced, at (x, y).
    public static function get(x:Number, y:Number):VPP_GeomVert {
      var ret:VPP_GeomVert = vpp_pool;
      if (ret === null) {
        ret = new VPP_GeomVert();
      } else {
        vpp_pool = ret.next;
        ret.next = null;
      }
      ret.forced = false;
      ret.x = x;
      ret.y = y;
      return ret;
    }

    // Whether the ring entered at `entry` has at least three vertices, told by the entry's links.
    public static function atLeastThree(entry:VPP_GeomVert):Boolean {
      return entry !== null && entry.next !== null && entry.next !== entry.prev;
    }

    // The ring edits. `n` after `c`:
    public static function insertAfter(c:VPP_GeomVert, n:VPP_GeomVert):void {
      n.prev = c;
      n.next = c.next;
      c.next.prev = n;
      c.next = n;
    }

    // `n` before `c`:
    public static function insertBefore(c:VPP_GeomVert, n:VPP_GeomVert):void {
      n.next = c;
      n.prev = c.prev;
      c.prev.next = n;
      c.prev = n;
    }

    // `n` alone, a ring of one:
    public static function startRing(n:VPP_GeomVert):void {
      n.next = n;
      n.prev = n;
    }

    // `v` out of its ring, whose other vertices close up; the only vertex of a ring just loses its links.
    public static function unlink(v:VPP_GeomVert):void {
      v.prev.next = v.next;
      v.next.prev = v.prev;
      v.prev = null;
      v.next = null;
    }

    // `v`, already out of any ring, back on top of the pool, its view given back.
    public static function release(v:VPP_GeomVert):void {
      v.free();
      v.next = vpp_pool;
      vpp_pool = v;
    }

    // `v` at the end of the ring whose first vertex is `first` (before it), or as a ring of its own
    // when `first` is null; answers the ring's first vertex.
    public static function append(first:VPP_GeomVert, v:VPP_GeomVert):VPP_GeomVert {
      if (first === null) {
        startRing(v);
        return v;
      }
      insertBefore(first, v);
      return first;
    }

    // Every vertex of the ring entered at `entry` back on the pool.
    public static function releaseRing(entry:VPP_GeomVert):void {
      while (entry !== null) {
        var following:VPP_GeomVert = entry.next === entry ? null : entry.next;
        unlink(entry);
        release(entry);
        entry = following;
      }
    }

    // Whether (px, py) lies inside the ring entered at `entry` by the even-odd count of the edges that
    // straddle the horizontal through it and meet it strictly to its left; false for the empty ring.
    public static function ringContains(entry:VPP_GeomVert, px:Number, py:Number):Boolean {
      var inside:Boolean = false;
      var c:VPP_GeomVert = entry;
      while (c !== null) {
        var p:VPP_GeomVert = c.prev;
        if (((c.y < py && p.y >= py) || (p.y < py && c.y >= py)) && (c.x <= px || p.x <= px) &&
            c.x + (py - c.y) / (p.y - c.y) * (p.x - c.x) < px) {
          inside = !inside;
        }
        c = c.next;
        if (c === entry) break;
      }
      return inside;
    }

    // Lets the view go (both halves back to their pools) and clears the links; the vertex itself goes
    // to the pool through `release`.
    public function free():void {
      if (wrap !== null) {
        var inner:VPP_Vec2 = wrap.vpp_inner;
        inner._inuse = false;
        inner.outer = null;
        wrap.vpp_inner = null;
        wrap.vpp_pool = VPP_PubPool.poolVec2;
        VPP_PubPool.poolVec2 = wrap;
        inner._isimmutable = null;
        inner._validate = null;
        inner._invalidate = null;
        inner.next = VPP_Vec2.vpp_pool;
        VPP_Vec2.vpp_pool = inner;
        wrap = null;
      }
      next = null;
      prev = null;
    }

    // The live view, made on first use: it reads the vertex before each read and moves it after each write.
    public function wrapper():Vec2 {
      if (wrap === null) {
        wrap = Vec2.get(x, y);
        var inner:VPP_Vec2 = wrap.vpp_inner;
        inner._inuse = true;
        inner._invalidate = modwrap;
        inner._validate = getwrap;
      }
      return wrap;
    }

    public function getwrap():void {
      wrap.vpp_inner.x = x;
      wrap.vpp_inner.y = y;
    }

    public function modwrap(n:VPP_Vec2):void {
      x = n.x;
      y = n.y;
    }
  }
}

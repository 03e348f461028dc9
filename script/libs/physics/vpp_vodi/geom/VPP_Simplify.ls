// Simplification of a closed ring to the vertices needed to stay within a distance of its outline:
// ranges between surviving vertices are split at their farthest vertex while it lies farther than
// epsilon from the segment joining the range's ends (a stack of pending ranges, no recursion). Forced
// vertices always survive and split the outline into runs simplified apart; without them the
// extremes along x + y seed the split. The input ring is only read.
package vpp_vodi.geom {
  import vpp_vodi.util.VNPList_VPP_SimplifyP;

  public class VPP_Simplify {
    public static var stack:VNPList_VPP_SimplifyP = null;

    public function VPP_Simplify() {}

    // The squared distance from v to the segment from a to b.
    public static function distance(v:VPP_SimplifyV, a:VPP_SimplifyV, b:VPP_SimplifyV):Number {
      var dx:Number = b.x - a.x;
      var dy:Number = b.y - a.y;
      var wx:Number = v.x - a.x;
      var wy:Number = v.y - a.y;
      var l:Number = dx * dx + dy * dy;
      if (l === 0) return wx * wx + wy * wy;
      var t:Number = (dx * wx + dy * wy) / l;
      if (t <= 0) return wx * wx + wy * wy;
      if (t >= 1) return (v.x - b.x) * (v.x - b.x) + (v.y - b.y) * (v.y - b.y);
      return (wx - dx * t) * (wx - dx * t) + (wy - dy * t) * (wy - dy * t);
    }

    public static function lessval(a:VPP_SimplifyV, b:VPP_SimplifyV):Number {
      return (a.x - b.x) + (a.y - b.y);
    }

    private static function push(min:VPP_SimplifyV, max:VPP_SimplifyV):void {
      stack.add(VPP_SimplifyP.get(min, max));
    }

    // A new ring of the surviving vertices in the input's order; answers the copy of the last survivor
    // met from the vertex before P onwards.
    public static function simplify(P:VPP_GeomVert, epsilon:Number):VPP_GeomVert {
      if (stack === null) stack = new VNPList_VPP_SimplifyP();
      var e2:Number = epsilon * epsilon;
      // The working ring, with ranges between consecutive forced vertices.
      var ring:VPP_SimplifyV = null;
      var last:VPP_SimplifyV = null;
      var firstForced:VPP_SimplifyV = null;
      var lastForced:VPP_SimplifyV = null;
      var forcedCount:int = 0;
      var smallest:VPP_SimplifyV = null;
      var largest:VPP_SimplifyV = null;
      var g:VPP_GeomVert = P;
      do {
        var c:VPP_SimplifyV = VPP_SimplifyV.get(g);
        c.forced = g.forced;
        if (last === null) {
          c.prev = c;
          c.next = c;
          ring = c;
          smallest = c;
          largest = c;
        } else {
          c.prev = last;
          c.next = last.next;
          last.next.prev = c;
          last.next = c;
          if (lessval(c, smallest) < 0) smallest = c;
          if (lessval(largest, c) < 0) largest = c;
        }
        last = c;
        if (c.forced) {
          c.flag = true;
          if (lastForced !== null) push(lastForced, c);
          else firstForced = c;
          lastForced = c;
          forcedCount++;
        }
        g = g.next;
      } while (g !== P);
      // The seeds.
      if (forcedCount >= 2) {
        push(lastForced, firstForced);
      } else if (forcedCount === 1) {
        var u:VPP_SimplifyV = firstForced;
        var far:VPP_SimplifyV = Math.abs(lessval(smallest, u)) > Math.abs(lessval(largest, u)) ? smallest : largest;
        far.flag = true;
        push(far, u);
        push(u, far);
      } else {
        smallest.flag = true;
        largest.flag = true;
        push(smallest, largest);
        push(largest, smallest);
      }
      // The split.
      while (stack.head !== null) {
        var range:VPP_SimplifyP = stack.pop_unsafe();
        var a:VPP_SimplifyV = range.min;
        var b:VPP_SimplifyV = range.max;
        range.release();
        if (a.next === b) continue;
        var m:VPP_SimplifyV = null;
        var best:Number = e2;
        for (var v:VPP_SimplifyV = a.next; v !== b; v = v.next) {
          var d:Number = distance(v, a, b);
          if (d > best) {
            best = d;
            m = v;
          }
        }
        if (m !== null) {
          m.flag = true;
          push(a, m);
          push(m, b);
        }
      }
      // The survivors, from the copy of the input's last vertex on, into a new ring.
      var made:VPP_GeomVert = null;
      var w:VPP_SimplifyV = ring.prev;
      while (w !== null) {
        if (w.flag) {
          var n:VPP_GeomVert = VPP_GeomVert.get(w.x, w.y);
          n.forced = w.forced;
          if (made === null) VPP_GeomVert.startRing(n);
          else VPP_GeomVert.insertAfter(made, n);
          made = n;
        }
        var following:VPP_SimplifyV = w.next === w ? null : w.next;
        w.prev.next = w.next;
        w.next.prev = w.prev;
        w.release();
        w = following;
      }
      return made;
    }
  }
}

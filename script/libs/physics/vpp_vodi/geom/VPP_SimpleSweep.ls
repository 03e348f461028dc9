// The edges that a left-to-right sweep line crosses, in their order along it (greater y first), as a
// balanced tree whose edges also link their neighbours (`prev`, `next`); `sweepx` is where the line
// stands, read when two crossing edges are ordered. Also the meeting test of two edges and the
// crossing point builder.
package vpp_vodi.geom {
  import vpp_vodi.util.VPP_Set_VPP_SimpleSeg;

  public class VPP_SimpleSweep {
    public var tree:VPP_Set_VPP_SimpleSeg = new VPP_Set_VPP_SimpleSeg();
    public var sweepx:Number = 0;

    public function VPP_SimpleSweep() {
      tree.lt = edge_lt;
      tree.swapped = swap_nodes;
    }

    public function swap_nodes(p:VPP_SimpleSeg, q:VPP_SimpleSeg):void {
      var t:VPP_Set_VPP_SimpleSeg = p.node;
      p.node = q.node;
      q.node = t;
    }

    public function add(e:VPP_SimpleSeg):VPP_SimpleSeg {
      e.node = tree.insert(e);
      var s:VPP_Set_VPP_SimpleSeg = tree.successor_node(e.node);
      var p:VPP_Set_VPP_SimpleSeg = tree.predecessor_node(e.node);
      if (s !== null) {
        e.next = s.data;
        s.data.prev = e;
      }
      if (p !== null) {
        e.prev = p.data;
        p.data.next = e;
      }
      return e;
    }

    // The neighbours close up; `e` keeps its own links.
    public function remove(e:VPP_SimpleSeg):void {
      var s:VPP_Set_VPP_SimpleSeg = tree.successor_node(e.node);
      var p:VPP_Set_VPP_SimpleSeg = tree.predecessor_node(e.node);
      if (s !== null) s.data.prev = e.prev;
      if (p !== null) p.data.next = e.next;
      tree.remove_node(e.node);
      e.node = null;
    }

    public function clear():void {
      tree.clear();
    }

    // Twice the signed area of a, b, c: positive when c lies left of the way from a to b.
    public static function orient(a:VPP_SimpleVert, b:VPP_SimpleVert, c:VPP_SimpleVert):Number {
      return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    }

    // Positive when v lies at greater y than the line through the (non-vertical) edge s.
    private static function side(s:VPP_SimpleSeg, v:VPP_SimpleVert):Number {
      return orient(s.left, s.right, v);
    }

    private static function vertical(s:VPP_SimpleSeg):Boolean {
      return s.left.x === s.right.x;
    }

    private static function yAt(s:VPP_SimpleSeg, x:Number):Number {
      return s.left.y + (x - s.left.x) / (s.right.x - s.left.x) * (s.right.y - s.left.y);
    }

    // The y of a non-vertical edge on the sweep line, exact at its ends.
    private function yOnLine(s:VPP_SimpleSeg):Number {
      if (s.left.x === sweepx) return s.left.y;
      if (s.right.x === sweepx) return s.right.y;
      return yAt(s, sweepx);
    }

    // Whether p comes before q along the sweep line: p at greater y where the line crosses both. A
    // vertical edge lives only while the line stands at its x and is ordered as if it leaned right by
    // an infinitesimal: at its lower end, above every edge through that point, below every edge it
    // will cross, which its crossings, taken by increasing y, then move it past one by one.
    public function edge_lt(p:VPP_SimpleSeg, q:VPP_SimpleSeg):Boolean {
      if (p.left === q.left && p.right === q.right) return false;
      var pv:Boolean = vertical(p);
      var qv:Boolean = vertical(q);
      if (pv && qv) return Math.max(p.left.y, p.right.y) > Math.max(q.left.y, q.right.y);
      if (pv) return p.left.y >= yOnLine(q);
      if (qv) return q.left.y < yOnLine(p);
      if (p.left === q.right) return side(p, q.left) < 0;
      if (p.right === q.left) return side(q, p.left) >= 0;
      if (p.left === q.left) return side(p, q.right) < 0;
      if (p.right === q.right) return side(p, q.left) < 0;
      var a:Number = side(p, q.left);
      if ((a < 0) === (side(p, q.right) < 0)) return a < 0;
      var b:Boolean = side(q, p.left) >= 0;
      if (b === (side(q, p.right) >= 0)) return b;
      return yAt(q, sweepx) < yAt(p, sweepx);
    }

    private static function shareEnd(p:VPP_SimpleSeg, q:VPP_SimpleSeg):Boolean {
      return p.left === q.left || p.left === q.right || p.right === q.left || p.right === q.right;
    }

    // Whether two edges meet, touching included; edges sharing an end never count.
    public function intersect(p:VPP_SimpleSeg, q:VPP_SimpleSeg):Boolean {
      if (p === null || q === null || shareEnd(p, q)) return false;
      if (orient(p.left, q.left, p.right) * orient(p.left, q.right, p.right) > 0) return false;
      return orient(q.left, p.left, q.right) * orient(q.left, p.right, q.right) <= 0;
    }

    // `v` moved into the span that both edges cover in this coordinate, where their crossing lies: the
    // mean of the two computed points may stray past it by a rounding error (off a vertical edge, to
    // behind the sweep line).
    private static function within(v:Number, a0:Number, a1:Number, b0:Number, b1:Number):Number {
      var lo:Number = Math.max(Math.min(a0, a1), Math.min(b0, b1));
      var hi:Number = Math.min(Math.max(a0, a1), Math.max(b0, b1));
      return v < lo ? lo : v > hi ? hi : v;
    }

    // The meeting of two edges as a crossing event, or null (for parallel edges too, even overlapping
    // ones). At an end of one edge the event's point is that end itself; elsewhere a new point, the
    // mean of the two points computed along p and along q.
    public function intersection(p:VPP_SimpleSeg, q:VPP_SimpleSeg):VPP_SimpleEvent {
      if (p === null || q === null || shareEnd(p, q)) return null;
      var ux:Number = p.right.x - p.left.x;
      var uy:Number = p.right.y - p.left.y;
      var vx:Number = q.right.x - q.left.x;
      var vy:Number = q.right.y - q.left.y;
      var den:Number = ux * vy - uy * vx;
      if (den === 0) return null;
      var wx:Number = q.left.x - p.left.x;
      var wy:Number = q.left.y - p.left.y;
      var inv:Number = 1 / den;
      var t:Number = (wx * vy - vx * wy) * inv;
      if (t < 0 || t > 1) return null;
      var s:Number = (uy * wx - ux * wy) * inv;
      if (s < 0 || s > 1) return null;
      var point:VPP_SimpleVert;
      if (s === 0) point = q.left;
      else if (s === 1) point = q.right;
      else if (t === 0) point = p.left;
      else if (t === 1) point = p.right;
      else point = VPP_SimpleVert.get(within((((ux * t + p.left.x) + q.left.x) + vx * s) * 0.5, p.left.x, p.right.x, q.left.x, q.right.x),
                                      within((((uy * t + p.left.y) + q.left.y) + vy * s) * 0.5, p.left.y, p.right.y, q.left.y, q.right.y));
      var ret:VPP_SimpleEvent = VPP_SimpleEvent.get(point);
      ret.type = 0;
      ret.segment = p;
      ret.segment2 = q;
      return ret;
    }
  }
}

// The simplicity test of a polygon ring, a left-to-right plane sweep over its edges that stops at the
// first two that meet (consecutive edges at their shared vertex excepted), and the simple
// decomposition, which builds a plane graph of the ring's vertices and crossing points with a sweep
// and walks its closed paths out as simple rings. Their working state is static, made on first use
// and left empty by every call; one call runs at a time.
package vpp_vodi.geom {
  import vpp_vodi.util.FastHash2_Hashable2_Boolfalse;
  import vpp_vodi.util.Hashable2_Boolfalse;
  import vpp_vodi.util.VNPList_VPP_GeomVert;
  import vpp_vodi.util.VNPList_VPP_SimpleEvent;
  import vpp_vodi.util.VNPList_VPP_SimpleVert;
  import vpp_vodi.util.VNPNode_VPP_SimpleVert;
  import vpp_vodi.util.VPP_Set_VPP_SimpleEvent;
  import vpp_vodi.util.VPP_Set_VPP_SimpleSeg;
  import vpp_vodi.util.VPP_Set_VPP_SimpleVert;

  public class VPP_Simple {
    public static var sweep:VPP_SimpleSweep = null;
    public static var inthash:FastHash2_Hashable2_Boolfalse = null;
    public static var list_vertices:VNPList_VPP_SimpleVert = null;
    public static var list_queue:VNPList_VPP_SimpleEvent = null;
    public static var vertices:VPP_Set_VPP_SimpleVert = null;
    public static var queue:VPP_Set_VPP_SimpleEvent = null;
    public static var ints:VPP_Set_VPP_SimpleEvent = null;
    // The pair-hash entries of the running decomposition, chained through their `next` (unused while
    // an entry is in the table), so that the end of the call empties only the buckets it filled.
    private static var filled:Hashable2_Boolfalse = null;

    public function VPP_Simple() {}

    private static function makeSweep():void {
      if (sweep === null) {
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
      if (list !== null) {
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
      if (list_vertices === null) list_vertices = new VNPList_VPP_SimpleVert();
      if (list_queue === null) list_queue = new VNPList_VPP_SimpleEvent();
      var g:VPP_GeomVert = poly;
      do {
        list_vertices.add(VPP_SimpleVert.get(g.x, g.y));
        g = g.next;
      } while (g !== poly);
      for (var node:VNPNode_VPP_SimpleVert = list_vertices.head; node !== null; node = node.next) {
        queueEdge(node.elt, node.next === null ? list_vertices.head.elt : node.next.elt, list_queue, null);
      }
      list_queue.sort(VPP_SimpleEvent.less_xy);
      var simple:Boolean = true;
      while (list_queue.head !== null) {
        var e:VPP_SimpleEvent = list_queue.pop_unsafe();
        sweep.sweepx = e.vertex.x;
        var s:VPP_SimpleSeg = e.segment;
        if (e.type === 2) {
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
      while (list_queue.head !== null) {
        var left:VPP_SimpleEvent = list_queue.pop_unsafe();
        if (left.type === 2) left.segment.release();
        left.release();
      }
      sweep.clear();
      while (list_vertices.head !== null) list_vertices.pop_unsafe().release();
      return simple;
    }

    // Splits the ring entered at `poly` at every point where its edges cross or touch into simple
    // rings, added to `rets` (a new list when null): a sweep builds the plane graph of the ring's
    // points and crossing points, then its closed paths are walked out one by one from the lowest
    // point. Consecutive points at one place make no edge.
    public static function decompose(poly:VPP_GeomVert, rets:VNPList_VPP_GeomVert = null):VNPList_VPP_GeomVert {
      makeSweep();
      if (vertices === null) {
        vertices = new VPP_Set_VPP_SimpleVert();
        vertices.lt = VPP_SimpleVert.less_xy;
        vertices.swapped = VPP_SimpleVert.swap_nodes;
        queue = new VPP_Set_VPP_SimpleEvent();
        queue.lt = VPP_SimpleEvent.less_xy;
        queue.swapped = VPP_SimpleEvent.swap_nodes;
        ints = new VPP_Set_VPP_SimpleEvent();
        ints.lt = VPP_SimpleEvent.less_xy;
      }
      // The graph's points, one per place, and the edges' events.
      var first:VPP_SimpleVert = null;
      var prev:VPP_SimpleVert = null;
      var g:VPP_GeomVert = poly;
      do {
        var v:VPP_SimpleVert = VPP_SimpleVert.get(g.x, g.y);
        var found:VPP_Set_VPP_SimpleVert = vertices.find_weak(v);
        if (found !== null) {
          v.release();
          v = found.data;
        } else {
          v.node = vertices.insert(v);
        }
        if (prev !== null) joinPoints(prev, v);
        if (first === null) first = v;
        prev = v;
        g = g.next;
      } while (g !== poly);
      joinPoints(prev, first);
      // The sweep.
      while (!queue.empty()) {
        var e:VPP_SimpleEvent = queue.pop_front();
        sweep.sweepx = e.vertex.x;
        var s:VPP_SimpleSeg = e.segment;
        if (e.type === 1) {
          sweep.add(s);
          pairTest(s.next, s);
          pairTest(s, s.prev);
        } else if (e.type === 2) {
          if (s.node !== null) {
            var P:VPP_SimpleSeg = s.prev;
            var N:VPP_SimpleSeg = s.next;
            sweep.remove(s);
            s.release();
            if (N !== null && P !== null) pairTest(N, P);
          }
        } else {
          crossing(e);
        }
        e.release();
      }
      while (filled !== null) {
        var entry:Hashable2_Boolfalse = filled;
        filled = entry.next;
        inthash.remove(entry);
        entry.next = Hashable2_Boolfalse.vpp_pool;
        Hashable2_Boolfalse.vpp_pool = entry;
      }
      if (rets === null) rets = new VNPList_VPP_GeomVert();
      while (!vertices.empty()) clip_polygon(vertices, rets);
      return rets;
    }

    // The edge between two points of the graph, unless they are one: its events queued and the points
    // linked.
    private static function joinPoints(a:VPP_SimpleVert, b:VPP_SimpleVert):void {
      if (a === b) return;
      queueEdge(a, b, null, queue);
      a.links.insert(b);
      b.links.insert(a);
    }

    // Removes `x` from `set` by identity; a set that does not hold it is left as it is.
    private static function removeFrom(set:VPP_Set_VPP_SimpleVert, x:VPP_SimpleVert):void {
      var n:VPP_Set_VPP_SimpleVert = set.find(x);
      if (n !== null) set.remove_node(n);
    }

    private static function removeEvent(set:VPP_Set_VPP_SimpleEvent, x:VPP_SimpleEvent):void {
      var n:VPP_Set_VPP_SimpleEvent = set.find(x);
      if (n !== null) set.remove_node(n);
    }

    // A point of the graph leaves it.
    private static function dropPoint(p:VPP_SimpleVert):void {
      if (p.node !== null) vertices.remove_node(p.node);
      p.release();
    }

    // A crossing event not kept: its point goes too unless it is an end of one of the two edges.
    private static function dropEvent(m:VPP_SimpleEvent):void {
      releaseMadePoint(m);
      m.release();
    }

    private static function releaseMadePoint(m:VPP_SimpleEvent):void {
      var p:VPP_SimpleVert = m.vertex;
      var x:VPP_SimpleSeg = m.segment;
      var y:VPP_SimpleSeg = m.segment2;
      if (p !== x.left && p !== x.right && p !== y.left && p !== y.right) p.release();
    }

    // Two edges that just became neighbours in the sweep: their crossing ahead of the sweep line is
    // queued once, all crossings at one point sharing one point record.
    private static function pairTest(x:VPP_SimpleSeg, y:VPP_SimpleSeg):void {
      if (x === null || y === null) return;
      var lo:int = Math.min(x.id, y.id);
      var hi:int = Math.max(x.id, y.id);
      if (inthash.has(lo, hi)) return;
      var m:VPP_SimpleEvent = sweep.intersection(x, y);
      if (m === null) return;
      if (m.vertex.x < sweep.sweepx || queue.find_weak(m) !== null) {
        dropEvent(m);
        return;
      }
      var held:VPP_Set_VPP_SimpleEvent = ints.find_weak(m);
      if (held !== null) {
        releaseMadePoint(m);
        m.vertex = held.data.vertex;
        held.data = m;
        queue.insert(m);
      } else {
        queue.insert(m);
        ints.insert(m);
      }
      var entry:Hashable2_Boolfalse = Hashable2_Boolfalse.get(lo, hi, true);
      inthash.add(entry);
      entry.next = filled;
      filled = entry;
    }

    // Two edges crossing at the event's point: both split there in the graph, and, at a point new to
    // the graph, exchanged in the sweep.
    private static function crossing(e:VPP_SimpleEvent):void {
      var v:VPP_SimpleVert = e.vertex;
      var a:VPP_SimpleSeg = e.segment;
      var b:VPP_SimpleSeg = e.segment2;
      if (b.next === a) {
        a = e.segment2;
        b = e.segment;
      }
      // An edge that already left the sweep (a crossing rounded past its end) has nothing to split.
      if (a.node === null || b.node === null) {
        removeEvent(ints, e);
        return;
      }
      var fresh:Boolean = v.node === null;
      splitAt(b, v);
      splitAt(a, v);
      if (fresh) v.node = vertices.insert(v);
      v.forced = true;
      if (fresh && a.next === b) {
        var an:VPP_Set_VPP_SimpleSeg = a.node;
        var bn:VPP_Set_VPP_SimpleSeg = b.node;
        var P:VPP_SimpleSeg = a.prev;
        var N:VPP_SimpleSeg = b.next;
        bn.data = a;
        an.data = b;
        a.node = bn;
        b.node = an;
        b.prev = P;
        b.next = a;
        a.prev = b;
        a.next = N;
        if (P !== null) P.next = b;
        if (N !== null) N.prev = a;
      }
      pairTest(a.next, a);
      pairTest(b, b.prev);
      // With three or more edges through the point a newer event may hold the point's entry by now.
      removeEvent(ints, e);
    }

    // `v` onto the edge `s` between its neighbours there, which are linked to it instead of each other.
    private static function splitAt(s:VPP_SimpleSeg, v:VPP_SimpleVert):void {
      if (s.vertices.find_weak(v) !== null) return;
      var n:VPP_Set_VPP_SimpleVert = s.vertices.insert(v);
      var pred:VPP_SimpleVert = v === s.left ? v : s.vertices.predecessor_node(n).data;
      var succ:VPP_SimpleVert = v === s.right ? v : s.vertices.successor_node(n).data;
      removeFrom(pred.links, succ);
      if (pred !== v) pred.links.insert(v);
      removeFrom(succ.links, pred);
      if (succ !== v) succ.links.insert(v);
      if (pred !== v) v.links.insert(pred);
      if (succ !== v) v.links.insert(succ);
    }

    // Takes one closed path out of the graph, from its lowest point, turning at each point to the
    // link that keeps the path's face simple, and adds it to `rets` as a ring; the links it used go.
    public static function clip_polygon(vertices:VPP_Set_VPP_SimpleVert, rets:VNPList_VPP_GeomVert):void {
      var u:VPP_SimpleVert = vertices.first();
      var root:VPP_Set_VPP_SimpleVert = u.links.parent;
      if (root === null) {
        dropPoint(u);
        return;
      }
      var A:VPP_SimpleVert = root.data;
      var second:VPP_Set_VPP_SimpleVert = root.prev !== null ? root.prev : root.next;
      var d:VPP_SimpleVert = A;
      if (second !== null) {
        var B:VPP_SimpleVert = second.data;
        if (!((u.x - A.x) * (B.y - u.y) - (u.y - A.y) * (B.x - u.x) < 0)) d = B;
      }
      var last:VPP_GeomVert = VPP_GeomVert.get(u.x, u.y);
      VPP_GeomVert.startRing(last);
      last.forced = u.forced;
      var prev:VPP_SimpleVert = u;
      var cur:VPP_SimpleVert = d;
      while (true) {
        removeFrom(prev.links, cur);
        removeFrom(cur.links, prev);
        if (cur === u) {
          if (prev.links.empty()) dropPoint(prev);
          if (u.links.empty()) dropPoint(u);
          rets.add(last);
          return;
        }
        var g:VPP_GeomVert = VPP_GeomVert.get(cur.x, cur.y);
        g.forced = cur.forced;
        VPP_GeomVert.insertAfter(last, g);
        last = g;
        var nxt:VPP_SimpleVert = nextOnPath(prev, cur);
        if (prev.links.empty()) dropPoint(prev);
        if (nxt === null) {
          // A point left without links ends a path that cannot close: it is dropped.
          dropPoint(cur);
          VPP_GeomVert.releaseRing(last);
          return;
        }
        prev = cur;
        cur = nxt;
      }
    }

    // Of the links of `cur`, the one the path from `prev` goes on to.
    private static function nextOnPath(prev:VPP_SimpleVert, cur:VPP_SimpleVert):VPP_SimpleVert {
      var links:VPP_Set_VPP_SimpleVert = cur.links;
      var n:VPP_Set_VPP_SimpleVert = links.parent;
      if (n === null) return null;
      while (n.prev !== null) n = n.prev;
      var c:VPP_SimpleVert = n.data;
      var w:Number = turn(prev, cur, c);
      for (n = links.successor_node(n); n !== null; n = links.successor_node(n)) {
        var X:VPP_SimpleVert = n.data;
        var t:Number = turn(prev, cur, X);
        if ((w <= 0 && t > 0) || (w * t >= 0 && (cur.x - X.x) * (c.y - cur.y) - (cur.y - X.y) * (c.x - cur.x) > 0)) {
          c = X;
          w = t;
        }
      }
      return c;
    }

    // The turn from the way prev -> cur to the way cur -> x.
    private static function turn(prev:VPP_SimpleVert, cur:VPP_SimpleVert, x:VPP_SimpleVert):Number {
      return (cur.x - prev.x) * (x.y - cur.y) - (cur.y - prev.y) * (x.x - cur.x);
    }
  }
}

// The physics library's editable polygon: a ring of vertex records entered at the current vertex,
// built from vectors (their coordinates are copied, never the vectors kept), edited like a
// double-ended queue around the current vertex, walked with iterators, asked for area, winding,
// containment, convexity, simplicity, bounds and extreme vertices, and split, simplified, inflated or
// cut into new polygons. The views that `current`, the extremes and the iterators hand out are live:
// writing them moves their vertex. Disposed polygons wait on VPP_PubPool.poolGeomPoly.
package vodi.geom {
  import vpp_vodi.geom.VPP_GeomPoly;
  import vpp_vodi.geom.VPP_GeomVert;
  import vpp_vodi.geom.VPP_GeomVertexIterator;
  import vpp_vodi.geom.VPP_Convex;
  import vpp_vodi.geom.VPP_Cutter;
  import vpp_vodi.geom.VPP_FastSqrt;
  import vpp_vodi.geom.VPP_Monotone;
  import vpp_vodi.geom.VPP_PartitionedPoly;
  import vpp_vodi.geom.VPP_Simple;
  import vpp_vodi.geom.VPP_Simplify;
  import vpp_vodi.geom.VPP_Triangular;
  import vpp_vodi.util.VNPList_VPP_GeomVert;
  import vpp_vodi.util.VNPList_VPP_PartitionedPoly;
  import vpp_vodi.util.VNPList_VPP_Vec2;
  import vpp_vodi.util.VNPNode_VPP_Vec2;
  import vpp_vodi.util.VPP_PubPool;
  import vpp_vodi.util.VPP_Vec2List;

  import vodi.Config;

  public class GeomPoly {
    public var vpp_pool:GeomPoly = null;
    public var vpp_inner:VPP_GeomPoly = null;

    public function GeomPoly(vertices:* = undefined) {
      vpp_inner = new VPP_GeomPoly(this);
      fill(vertices);
    }

    // From the pool of disposed polygons, or new, filled from `vertices`.
    public static function get(vertices:* = undefined):GeomPoly {
      var ret:GeomPoly = VPP_PubPool.poolGeomPoly;
      if (ret === null) {
        ret = new GeomPoly();
      } else {
        VPP_PubPool.poolGeomPoly = ret.vpp_pool;
        ret.vpp_pool = null;
      }
      ret.fill(vertices);
      return ret;
    }

    // Appends the vertices of an Array, a Vector.<Vec2>, a Vec2List or a GeomPoly in their order, makes
    // the first of them current, then disposes the source's weak vectors (a fixed Vector keeps them).
    // Anything else appends nothing. A bad element raises its error before any vector is disposed.
    private function fill(vertices:*):void {
      if (vertices == null) return;
      var i:int;
      if (vertices is Array) {
        var array:Array = vertices;
        for (i = 0; i < array.length; i++) append(Vec2(array[i]));
      } else if (vertices is Vector.<Vec2>) {
        var vector:Vector.<Vec2> = vertices;
        for (i = 0; i < vector.length; i++) append(vector[i]);
      } else if (vertices is Vec2List) {
        var it:Vec2Iterator = Vec2List(vertices).iterator();
        while (it.hasNext()) append(it.next());
      } else if (vertices is GeomPoly) {
        var from:VPP_GeomVert = GeomPoly(vertices).vpp_inner.vertices;
        var v:VPP_GeomVert = from;
        while (v !== null) {
          appendAt(v.x, v.y);
          v = v.next;
          if (v === from) break;
        }
      }
      skipForward(1);
      if (vertices is Array) {
        consumeWeak(vertices);
      } else if (vertices is Vector.<Vec2>) {
        if (!vector.fixed && vector.length >= 1) consumeWeak(vector);
      } else if (vertices is Vec2List) {
        consumeWeakOfList(Vec2List(vertices).vpp_inner);
      }
    }

    // Disposes and splices out the weak vectors of an Array or a Vector.<Vec2>.
    private static function consumeWeak(source:*):void {
      var i:int = 0;
      while (i < source.length) {
        var vertex:Vec2 = Vec2(source[i]);
        if (vertex.vpp_inner.weak) {
          vertex.dispose();
          source.splice(i, 1);
        } else {
          i++;
        }
      }
    }

    private static function consumeWeakOfList(list:VPP_Vec2List):void {
      if (list._validate !== null) list._validate();
      var nodes:VNPList_VPP_Vec2 = list.inner;
      var pre:VNPNode_VPP_Vec2 = null;
      var node:VNPNode_VPP_Vec2 = nodes.head;
      while (node !== null) {
        if (node.elt.weak) {
          var vertex:Vec2 = node.elt.wrapper();
          node = nodes.erase(pre);
          vertex.dispose();
        } else {
          pre = node;
          node = node.next;
        }
      }
    }

    private function append(vertex:Vec2):void {
      var x:Number = vertex.x;
      appendAt(x, vertex.y);
    }

    // A new vertex after the current one, made current.
    private function appendAt(x:Number, y:Number):void {
      var n:VPP_GeomVert = VPP_GeomVert.get(x, y);
      var c:VPP_GeomVert = vpp_inner.vertices;
      if (c === null) VPP_GeomVert.startRing(n);
      else VPP_GeomVert.insertAfter(c, n);
      vpp_inner.vertices = n;
    }

    private static function consume(vertex:Vec2):void {
      if (vertex.vpp_inner.weak) vertex.dispose();
    }

    // A copy of every vertex in the same order, the copy of the current vertex current; not forced.
    public function copy():GeomPoly {
      var ret:GeomPoly = get();
      ret.fill(this);
      return ret;
    }

    public function dispose():void {
      clear();
      vpp_pool = VPP_PubPool.poolGeomPoly;
      VPP_PubPool.poolGeomPoly = this;
    }

    public function push(vertex:Vec2):GeomPoly {
      append(vertex);
      consume(vertex);
      return this;
    }

    public function unshift(vertex:Vec2):GeomPoly {
      var x:Number = vertex.x;
      var n:VPP_GeomVert = VPP_GeomVert.get(x, vertex.y);
      var c:VPP_GeomVert = vpp_inner.vertices;
      if (c === null) VPP_GeomVert.startRing(n);
      else VPP_GeomVert.insertBefore(c, n);
      vpp_inner.vertices = n;
      consume(vertex);
      return this;
    }

    // The current vertex leaves; `towardNext` picks its successor as the new current vertex, else its
    // predecessor. Null when it was the last.
    private function removeCurrent(towardNext:Boolean):void {
      var v:VPP_GeomVert = vpp_inner.vertices;
      var following:VPP_GeomVert = towardNext ? v.next : v.prev;
      vpp_inner.vertices = following === v ? null : following;
      VPP_GeomVert.unlink(v);
      VPP_GeomVert.release(v);
    }

    public function pop():GeomPoly {
      removeCurrent(false);
      return this;
    }

    public function shift():GeomPoly {
      removeCurrent(true);
      return this;
    }

    public function erase(count:int):GeomPoly {
      while (count !== 0 && vpp_inner.vertices !== null) {
        removeCurrent(count > 0);
        count += count > 0 ? -1 : 1;
      }
      return this;
    }

    public function clear():GeomPoly {
      while (vpp_inner.vertices !== null) removeCurrent(true);
      return this;
    }

    public function skipForward(times:int):GeomPoly {
      var v:VPP_GeomVert = vpp_inner.vertices;
      if (v === null) return this;
      for (; times > 0; times--) v = v.next;
      for (; times < 0; times++) v = v.prev;
      vpp_inner.vertices = v;
      return this;
    }

    public function skipBackwards(times:int):GeomPoly {
      return skipForward(-times);
    }

    public function transform(matrix:Mat23):GeomPoly {
      var first:VPP_GeomVert = vpp_inner.vertices;
      if (first === null) return this;
      var a:Number = matrix.a;
      var b:Number = matrix.b;
      var c:Number = matrix.c;
      var d:Number = matrix.d;
      var tx:Number = matrix.tx;
      var ty:Number = matrix.ty;
      var v:VPP_GeomVert = first;
      do {
        var x:Number = v.x;
        v.x = a * x + b * v.y + tx;
        v.y = c * x + d * v.y + ty;
        v = v.next;
      } while (v !== first);
      return this;
    }

    public function current():Vec2 {
      return vpp_inner.vertices.wrapper();
    }

    public function size():int {
      var first:VPP_GeomVert = vpp_inner.vertices;
      if (first === null) return 0;
      var count:int = 0;
      var v:VPP_GeomVert = first;
      do {
        count++;
        v = v.next;
      } while (v !== first);
      return count;
    }

    public function empty():Boolean {
      return vpp_inner.vertices === null;
    }

    public function iterator():GeomVertexIterator {
      return VPP_GeomVertexIterator.get(vpp_inner.vertices, true);
    }

    public function forwardIterator():GeomVertexIterator {
      return VPP_GeomVertexIterator.get(vpp_inner.vertices, true);
    }

    public function backwardsIterator():GeomVertexIterator {
      return VPP_GeomVertexIterator.get(vpp_inner.vertices, false);
    }

    // Twice the signed area: the sum of x times (next y - previous y) around the ring.
    private function doubleSignedArea():Number {
      var first:VPP_GeomVert = vpp_inner.vertices;
      var s:Number = 0;
      var v:VPP_GeomVert = first;
      do {
        s += v.x * (v.next.y - v.prev.y);
        v = v.next;
      } while (v !== first);
      return s;
    }

    public function area():Number {
      if (!VPP_GeomVert.atLeastThree(vpp_inner.vertices)) return 0;
      return Math.abs(0.5 * doubleSignedArea());
    }

    // Positive signed area is clockwise on screen axes (y down); a NaN area counts as anticlockwise.
    public function winding():Winding {
      if (!VPP_GeomVert.atLeastThree(vpp_inner.vertices)) return Winding.UNDEFINED;
      var a:Number = 0.5 * doubleSignedArea();
      if (a > 0) return Winding.CLOCKWISE;
      if (a !== 0) return Winding.ANTICLOCKWISE;
      return Winding.UNDEFINED;
    }

    public function isClockwise():Boolean {
      return winding() === Winding.CLOCKWISE;
    }

    // Convex when the turns around the ring never take both signs; straight turns count for neither.
    public function isConvex():Boolean {
      var first:VPP_GeomVert = vpp_inner.vertices;
      if (!VPP_GeomVert.atLeastThree(first)) return true;
      var positive:Boolean = false;
      var negative:Boolean = false;
      var c:VPP_GeomVert = first;
      do {
        var p:VPP_GeomVert = c.prev;
        var n:VPP_GeomVert = c.next;
        var k:Number = (n.x - c.x) * (c.y - p.y) - (n.y - c.y) * (c.x - p.x);
        if (k > 0) positive = true;
        else if (k < 0) negative = true;
        if (positive && negative) return false;
        c = n;
      } while (c !== first);
      return true;
    }

    public function isSimple():Boolean {
      if (!VPP_GeomVert.atLeastThree(vpp_inner.vertices)) return true;
      return VPP_Simple.isSimple(vpp_inner.vertices);
    }

    public function isMonotone():Boolean {
      if (!VPP_GeomVert.atLeastThree(vpp_inner.vertices)) return true;
      return VPP_Monotone.isMonotone(vpp_inner.vertices);
    }

    public function isDegenerate():Boolean {
      if (!VPP_GeomVert.atLeastThree(vpp_inner.vertices)) return true;
      return area() < Config.epsilon;
    }

    // Even-odd count of the edges that cross the horizontal through the point strictly to its left;
    // points on edges of least y or least x are outside, on edges of greatest y or x inside.
    public function contains(point:Vec2):Boolean {
      var px:Number = point.x;
      var py:Number = point.y;
      var ret:Boolean = VPP_GeomVert.ringContains(vpp_inner.vertices, px, py);
      consume(point);
      return ret;
    }

    public function bounds():AABB {
      var minx:Number = 1e100;
      var miny:Number = 1e100;
      var maxx:Number = -1e100;
      var maxy:Number = -1e100;
      var first:VPP_GeomVert = vpp_inner.vertices;
      var v:VPP_GeomVert = first;
      while (v !== null) {
        if (v.x < minx) minx = v.x;
        if (v.y < miny) miny = v.y;
        if (v.x > maxx) maxx = v.x;
        if (v.y > maxy) maxy = v.y;
        v = v.next;
        if (v === first) break;
      }
      return new AABB(minx, miny, maxx - minx, maxy - miny);
    }

    // The first vertex from the current one whose key `sign` times its coordinate is the least.
    private function extreme(useY:Boolean, sign:Number):Vec2 {
      var first:VPP_GeomVert = vpp_inner.vertices;
      var best:VPP_GeomVert = first;
      var bestKey:Number = sign * (useY ? first.y : first.x);
      for (var v:VPP_GeomVert = first.next; v !== first; v = v.next) {
        var key:Number = sign * (useY ? v.y : v.x);
        if (key < bestKey) {
          best = v;
          bestKey = key;
        }
      }
      return best.wrapper();
    }

    public function top():Vec2 {
      return extreme(true, 1);
    }

    public function bottom():Vec2 {
      return extreme(true, -1);
    }

    public function left():Vec2 {
      return extreme(false, 1);
    }

    public function right():Vec2 {
      return extreme(false, -1);
    }

    // Each ring of `rings` as a new polygon entered at it, added to `output`; the list ends empty.
    private static function wrapRings(rings:VNPList_VPP_GeomVert, output:GeomPolyList):GeomPolyList {
      if (output === null) output = new GeomPolyList();
      while (rings.head !== null) {
        var p:GeomPoly = get();
        p.vpp_inner.vertices = rings.pop_unsafe();
        output.add(p);
      }
      return output;
    }

    // Simple pieces of a polygon whose edges may cross or touch, split at those points.
    public function simpleDecomposition(output:GeomPolyList = null):GeomPolyList {
      var rings:VNPList_VPP_GeomVert = VPP_Simple.decompose(vpp_inner.vertices, VPP_PartitionedPoly.getShared());
      return wrapRings(rings, output);
    }

    // Pieces monotone in y.
    public function monotoneDecomposition(output:GeomPolyList = null):GeomPolyList {
      var pp:VPP_PartitionedPoly = VPP_Monotone.decompose(vpp_inner.vertices, VPP_Monotone.getShared());
      return wrapRings(pp.extract(VPP_PartitionedPoly.getShared()), output);
    }

    // Triangles, flipped toward a Delaunay triangulation when `delaunay`.
    public function triangularDecomposition(delaunay:Boolean = false, output:GeomPolyList = null):GeomPolyList {
      return partitionPieces(delaunay, false, output);
    }

    // Convex pieces merged from the triangles.
    public function convexDecomposition(delaunay:Boolean = false, output:GeomPolyList = null):GeomPolyList {
      return partitionPieces(delaunay, true, output);
    }

    private function partitionPieces(delaunay:Boolean, convex:Boolean, output:GeomPolyList):GeomPolyList {
      var pp:VPP_PartitionedPoly = VPP_Monotone.decompose(vpp_inner.vertices, VPP_Monotone.getShared());
      var parts:VNPList_VPP_PartitionedPoly = pp.extract_partitions(VPP_PartitionedPoly.getSharedPP());
      if (output === null) output = new GeomPolyList();
      while (parts.head !== null) {
        var part:VPP_PartitionedPoly = parts.pop_unsafe();
        VPP_Triangular.triangulate(part);
        if (delaunay) VPP_Triangular.optimise(part);
        if (convex) VPP_Convex.optimise(part);
        var rings:VNPList_VPP_GeomVert = part.extract(VPP_PartitionedPoly.getShared());
        part.next = VPP_PartitionedPoly.vpp_pool;
        VPP_PartitionedPoly.vpp_pool = part;
        wrapRings(rings, output);
      }
      return output;
    }

    // The vertices needed to stay within `epsilon` of the outline, forced ones kept; a polygon of
    // fewer than three vertices comes back as a copy.
    public function simplify(epsilon:Number):GeomPoly {
      if (!VPP_GeomVert.atLeastThree(vpp_inner.vertices)) return copy();
      var r:VPP_GeomVert = VPP_Simplify.simplify(vpp_inner.vertices, epsilon);
      var p:GeomPoly = get();
      p.vpp_inner.vertices = r;
      return p;
    }

    // The pieces of the polygon on either side of the line from `start` through `end`, which stops at
    // `start` with `boundedStart` and at `end` with `boundedEnd`; weak points are disposed afterwards.
    public function cut(start:Vec2, end:Vec2, boundedStart:Boolean = false, boundedEnd:Boolean = false,
                        output:GeomPolyList = null):GeomPolyList {
      var ret:GeomPolyList = VPP_Cutter.run(vpp_inner.vertices, start, end, boundedStart, boundedEnd, output);
      consume(start);
      consume(end);
      return ret;
    }

    // The polygon with every edge moved `inflation` outward (for either winding), each vertex where its
    // two moved edges meet.
    public function inflate(inflation:Number):GeomPoly {
      var r:GeomPoly = get();
      var s:Number = winding() === Winding.CLOCKWISE ? -inflation : inflation;
      var first:VPP_GeomVert = vpp_inner.vertices;
      var c:VPP_GeomVert = first;
      while (c !== null) {
        var p:VPP_GeomVert = c.prev;
        var n:VPP_GeomVert = c.next;
        var dx1:Number = c.x - p.x;
        var dy1:Number = c.y - p.y;
        var dx2:Number = n.x - c.x;
        var dy2:Number = n.y - c.y;
        var l1:Number = VPP_FastSqrt.fastInvSqrt(dx1 * dx1 + dy1 * dy1);
        var l2:Number = VPP_FastSqrt.fastInvSqrt(dx2 * dx2 + dy2 * dy2);
        var a:Number = s * (dy1 * l1);
        var b:Number = s * (dx1 * l1);
        var g:Number = dy2 * (a - s * (dy2 * l2)) - dx2 * (s * (dx2 * l2) - b);
        if (g !== 0) g = g / (dx1 * dy2 - dy1 * dx2);
        r.appendAt((c.x - a) + dx1 * g, (c.y + b) + dy1 * g);
        c = n;
        if (c === first) break;
      }
      return r.skipForward(1);
    }

    public function toString():String {
      var ret:String = "GeomPoly[";
      var first:VPP_GeomVert = vpp_inner.vertices;
      var v:VPP_GeomVert = first;
      while (v !== null) {
        if (v !== first) ret += ",";
        ret += "{" + v.x + "," + v.y + "}";
        v = v.next;
        if (v === first) break;
      }
      return ret + "]";
    }
  }
}

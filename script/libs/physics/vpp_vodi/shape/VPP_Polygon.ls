// The engine's convex polygon: its vertices in the body's frame (`lverts`, a vertex chain), one world
// vertex per local vertex in the same order (`gverts`) and one edge record per side (`edges`; edge i
// joins vertex i to vertex i+1, the last closes to the first; none below two vertices). Stale flags
// layer the data: the local vertices' orientation, then local edge data, then world vertices and
// world edge data (only while there is a body). The first area computation stores vertices given
// clockwise in reverse, so that the signed area is positive and the normals point outwards;
// `reverse_flag` tells the public views. Whether the vertices make a usable polygon is `valid()`.
package vpp_vodi.shape {
  import vodi.Config;
  import vodi.geom.Vec2;
  import vodi.geom.Vec2List;
  import vodi.shape.EdgeList;
  import vodi.shape.Polygon;
  import vodi.shape.ValidationResult;

  import vpp_vodi.geom.VPP_Mat23;
  import vpp_vodi.geom.VPP_Vec2;
  import vpp_vodi.util.VNPList_VPP_Edge;
  import vpp_vodi.util.VNPNode_VPP_Edge;
  import vpp_vodi.util.VPP_EdgeList;
  import vpp_vodi.util.VPP_Flags;
  import vpp_vodi.util.VPP_MixVec2List;
  import vpp_vodi.util.VPP_Vec2List;

  public final class VPP_Polygon extends VPP_Shape {
    // The world vertices and edge data again, flat, for the collision, distance and ray loops, which
    // read it through a local: one bounds test and one load an element, where the vertex chain and the
    // edge list cost a dependent load a record. Five numbers an edge, the x and y of the vertex it starts,
    // its normal's x and y and its projection (a vertex that starts no edge has zeros there), then
    // the first vertex's x and y again, so that edge i's ends are at 5i and 5i + 5. Its readers and
    // writers name an entry past a position as int(at + k): compiled code reaches an int index in
    // place, where a Number sum takes the exact-integer access that the C++ compiler may leave a call
    // in a large method. Where the world data are written (`validate_gaxi`, the sweeps' placements),
    // the flat copy is written in the same pass when it is laid out for the lists (`flatLaidOut`);
    // otherwise, and when the lists change, `zip_flat` is set, and the first reader copies them again
    // (`writeFlat`). The edge records by position (`gedges`, edge i at i), so that a reader finds the
    // record of the edge it chose without a walk, are copied with them only after the edge list
    // changed (`zip_gedges`). `gflat`, `edgeCnt` (the number of edges) and `zip_flat` are declared in
    // VPP_Shape, on the line of the shape's type, which every reader of them reads first.
    public var gedges:Vector.<VPP_Edge> = new Vector.<VPP_Edge>();
    public var lverts:VPP_Vec2 = new VPP_Vec2();
    public var gverts:VPP_Vec2 = new VPP_Vec2();
    public var edges:VNPList_VPP_Edge = new VNPList_VPP_Edge();
    public var zip_lverts:Boolean = false;
    public var zip_laxi:Boolean = false;
    public var zip_gverts:Boolean = false;
    public var zip_gaxi:Boolean = false;
    // Stale from the start, so that a polygon given no vertices is judged degenerate.
    public var zip_valid:Boolean = true;
    public var zip_sanitation:Boolean = false;
    public var validation:ValidationResult = null;
    public var reverse_flag:Boolean = false;
    public var wrap_lverts:Vec2List = null;
    public var wrap_gverts:Vec2List = null;
    public var wrap_edges:EdgeList = null;
    public var outer_zn:Polygon = null;
    // Whether the edges' links to their world vertices (`gp0`, `gp1`) are stale: only a change of the
    // lists changes them, so a validation rewrites them only then.
    private var zip_glinks:Boolean = true;
    // Whether `gflat` is laid out for the present lists, so that a pass writing the world data can
    // write it in place: an edge for every vertex, copied since the lists last changed, and the edge
    // records by position with it. A field, so that the sweeps' placements test it without a call.
    public var flatLaidOut:Boolean = false;
    public var zip_gedges:Boolean = true;

    public function VPP_Polygon() {
      super(VPP_Flags.id_ShapeType_POLYGON);
      polygon = this;
      gflat = new Vector.<Number>();
    }

    // The public local vertices: every insertion, removal and edit through them changes the polygon.
    public function getlverts():void {
      wrap_lverts = VPP_MixVec2List.get(lverts, false);
      var inner:VPP_Vec2List = wrap_lverts.vpp_inner;
      inner.post_adder = lverts_post_adder;
      inner.subber = lverts_subber;
      inner._invalidate = lverts_invalidate;
      inner._validate = validate_lverts;
      inner.reverse_flag = reverse_flag;
    }

    public function getgverts():void {
      wrap_gverts = VPP_MixVec2List.get(gverts, true);
      wrap_gverts.vpp_inner.reverse_flag = reverse_flag;
      wrap_gverts.vpp_inner._validate = gverts_validate;
    }

    public function getedges():void {
      wrap_edges = VPP_EdgeList.get(edges, true);
      wrap_edges.vpp_inner.reverse_flag = reverse_flag;
      wrap_edges.vpp_inner._validate = validate_lverts;
    }

    // The previous world vertex and edge node of the local vertex `x` (null at position 0).
    private var walkedVert:VPP_Vec2 = null;
    private var walkedEdge:VNPNode_VPP_Edge = null;

    private function walkTo(x:VPP_Vec2):void {
      walkedVert = null;
      walkedEdge = null;
      for (var cx:VPP_Vec2 = lverts.next; cx != null && cx !== x; cx = cx.next) {
        walkedVert = walkedVert == null ? gverts.next : walkedVert.next;
        walkedEdge = walkedEdge == null ? edges.head : walkedEdge.next;
      }
    }

    // The vertex hooks, made once per polygon rather than once per vertex.
    private var vertexInvalidate:Function = null;
    private var worldValidate:Function = null;

    // Appends a local vertex at (x, y) at the end, after `last` (the current last vertex, null for an
    // empty polygon), without a public view, as the public constructor copies its input; the caller
    // invalidates once when all are in.
    public function append_lvert(last:VPP_Vec2, x:Number, y:Number):VPP_Vec2 {
      var v:VPP_Vec2 = VPP_Vec2.get(x, y);
      lverts.insert(last, v);
      walkedVert = gverts.back();
      walkedEdge = edgeCnt == 0 ? null : edges.iterator_at(edgeCnt - 1);
      attach_lvert(v);
      return v;
    }

    // After the view inserted `x`: its world vertex and its edges, at its position.
    private function lverts_post_adder(x:Vec2):void {
      walkTo(x.vpp_inner);
      attach_lvert(x.vpp_inner);
    }

    // The hook of the new local vertex `v`, and its world vertex and edges after the walked position.
    private function attach_lvert(v:VPP_Vec2):void {
      if (vertexInvalidate == null) {
        vertexInvalidate = lverts_pa_invalidate;
        worldValidate = gverts_pa_validate;
      }
      v._invalidate = vertexInvalidate;
      var world:VPP_Vec2 = VPP_Vec2.get(0, 0, true);
      gverts.insert(walkedVert, world);
      var n:int = lverts.length;
      if (n >= 3) {
        edges.insert(walkedEdge, VPP_Edge.take(this));
        edgeCnt++;
      } else if (n == 2) {
        edges.add(VPP_Edge.take(this));
        edges.add(VPP_Edge.take(this));
        edgeCnt += 2;
      }
      world._validate = worldValidate;
      listsChanged();
    }

    // The flat world data, the edge records by position and the edges' world vertex links are stale
    // once the lists change.
    private function listsChanged():void {
      zip_flat = true;
      zip_gedges = true;
      flatLaidOut = false;
      zip_glinks = true;
    }

    private function lverts_subber(x:Vec2):void {
      cleanup_lvert(x.vpp_inner);
    }

    // Before the local vertex `x` at position k leaves: world vertex k and edge k go back to their
    // pools (both edges when two remain), so edge k-1 then reaches the vertex after `x`.
    public function cleanup_lvert(x:VPP_Vec2):void {
      walkTo(x);
      var world:VPP_Vec2 = walkedVert == null ? gverts.next : walkedVert.next;
      gverts.erase(walkedVert);
      world.release();
      if (edgeCnt == 2) {
        edges.pop_unsafe().release();
        edges.pop_unsafe().release();
        edgeCnt = 0;
      } else if (edgeCnt != 0) {
        var node:VNPNode_VPP_Edge = walkedEdge == null ? edges.head : walkedEdge.next;
        var edge:VPP_Edge = node.elt;
        edges.erase(walkedEdge);
        edge.release();
        edgeCnt--;
      }
      listsChanged();
    }

    private function lverts_invalidate(list:VPP_Vec2List):void {
      invalidate_lverts();
    }

    private function lverts_pa_invalidate(v:VPP_Vec2):void {
      invalidate_lverts();
    }

    public function invalidate_gaxi():void {
      zip_gaxi = true;
      zip_flat = true;
    }

    public function invalidate_laxi():void {
      invalidate_gaxi();
      zip_laxi = true;
      zip_sweepRadius = true;
    }

    public function invalidate_gverts():void {
      zip_aabb = true;
      if (body != null) body.shapeBoundsChanged();
      zip_gverts = true;
    }

    public function invalidate_lverts():void {
      invalidate_laxi();
      invalidate_area_inertia();
      invalidate_angDrag();
      invalidate_localCOM();
      invalidate_gverts();
      zip_lverts = true;
      zip_valid = true;
      zip_sanitation = true;
      if (body != null) body.wake();
    }

    // The orientation: vertices of negative signed area are stored reversed.
    public function validate_lverts():void {
      if (zip_lverts) {
        zip_lverts = false;
        if (lverts.length > 2) {
          validate_area_inertia();
          if (area < 0) {
            reverse_vertices();
            area = -area;
          }
        }
      }
    }

    // Reverses the three lists in place, then moves the first edge record to the end, so that edge i
    // again joins vertex i to vertex i+1. Nothing is marked stale.
    public function reverse_vertices():void {
      lverts.reverse();
      gverts.reverse();
      edges.reverse();
      var last:VNPNode_VPP_Edge = edges.iterator_at(edgeCnt - 1);
      var first:VPP_Edge = edges.pop_unsafe();
      edges.insert(last, first);
      reverse_flag = !reverse_flag;
      listsChanged();
      if (wrap_lverts != null) wrap_lverts.vpp_inner.reverse_flag = reverse_flag;
      if (wrap_gverts != null) wrap_gverts.vpp_inner.reverse_flag = reverse_flag;
      if (wrap_edges != null) wrap_edges.vpp_inner.reverse_flag = reverse_flag;
    }

    // Each world vertex the body's image of the local vertex at its position.
    public function gverts_validate():void {
      if (zip_gverts && body != null) placeVertices(body.placement());
    }

    // The world vertices under m, the body's placement, for a caller that holds it already.
    public function placeVertices(m:VPP_Mat23):void {
      zip_gverts = false;
      validate_lverts();
      var l:VPP_Vec2 = lverts.next;
      for (var g:VPP_Vec2 = gverts.next; g != null; g = g.next) {
        g.x = m.tx + (m.a * l.x + m.b * l.y);
        g.y = m.ty + (m.c * l.x + m.d * l.y);
        l = l.next;
      }
    }

    private function gverts_pa_validate():void {
      gverts_validate();
    }

    // Length, outward normal (dy, -dx) / length and distance from the origin of every side.
    public function validate_laxi():void {
      if (zip_laxi) {
        zip_laxi = false;
        validate_lverts();
        var u:VPP_Vec2 = lverts.next;
        for (var node:VNPNode_VPP_Edge = edges.head; node != null; node = node.next) {
          var v:VPP_Vec2 = u.next == null ? lverts.next : u.next;
          var e:VPP_Edge = node.elt;
          e.lp0 = u;
          e.lp1 = v;
          var dx:Number = u.x - v.x;
          var dy:Number = u.y - v.y;
          var len:Number = Math.sqrt(dx * dx + dy * dy);
          e.length = len;
          e.lnormx = -dy / len;
          e.lnormy = dx / len;
          e.lprojection = e.lnormy * u.y + e.lnormx * u.x;
          if (e.wrap_lnorm != null) {
            e.wrap_lnorm.vpp_inner.x = e.lnormx;
            e.wrap_lnorm.vpp_inner.y = e.lnormy;
          }
          u = v;
        }
      }
    }

    // The local normals turned by the body, their lines' distances from the world origin, the world
    // ends and their positions along each side, and the flat world data written in the same pass
    // (`writeFlat` copies them in a pass of its own where the lists do not pair every vertex with an
    // edge, below two vertices, and after the edge list changed).
    public function validate_gaxi():void {
      if (zip_gaxi && body != null) placeAxes(body.placement());
    }

    // The world axes (and stale world vertices) under m, the body's placement, for a caller that holds
    // it already: the space's validation asks the body directly, once a polygon.
    public function placeAxes(m:VPP_Mat23):void {
      zip_gaxi = false;
      validate_laxi();
      if (zip_gverts) placeVertices(m);
      var out:Vector.<Number> = gflat;
      var flat:Boolean = flatLaidOut;
      var at:int = 0;
      var links:Boolean = zip_glinks;
      zip_glinks = false;
      var g0:VPP_Vec2 = gverts.next;
      for (var node:VNPNode_VPP_Edge = edges.head; node != null; node = node.next) {
        var g1:VPP_Vec2 = g0.next == null ? gverts.next : g0.next;
        var e:VPP_Edge = node.elt;
        if (links) {
          e.gp0 = g0;
          e.gp1 = g1;
        }
        e.gx0 = g0.x;
        e.gy0 = g0.y;
        e.gx1 = g1.x;
        e.gy1 = g1.y;
        e.gnormx = m.a * e.lnormx + m.b * e.lnormy;
        e.gnormy = m.c * e.lnormx + m.d * e.lnormy;
        e.gprojection = e.lprojection + (m.tx * e.gnormx + e.gnormy * m.ty);
        if (e.wrap_gnorm != null) {
          e.wrap_gnorm.vpp_inner.x = e.gnormx;
          e.wrap_gnorm.vpp_inner.y = e.gnormy;
        }
        e.tp0 = g0.y * e.gnormx - g0.x * e.gnormy;
        e.tp1 = g1.y * e.gnormx - g1.x * e.gnormy;
        if (flat) {
          out[at] = e.gx0;
          out[int(at + 1)] = e.gy0;
          out[int(at + 2)] = e.gnormx;
          out[int(at + 3)] = e.gnormy;
          out[int(at + 4)] = e.gprojection;
          at += 5;
        }
        g0 = g1;
      }
      if (flat) {
        out[at] = out[0];
        out[int(at + 1)] = out[1];
      }
      zip_flat = !flat;
    }

    // Copies the world vertices and edge data into `gflat`, and the edge records into `gedges` when
    // stale. Its readers test `zip_flat` themselves and call this only when it is set, so that their
    // fast path makes no call.
    public function writeFlat():void {
      zip_flat = false;
      var out:Vector.<Number> = gflat;
      var size:int = gverts.length * 5 + 2;
      if (out.length != size) out.length = size;
      var at:int = 0;
      var node:VNPNode_VPP_Edge = edges.head;
      for (var g:VPP_Vec2 = gverts.next; g != null; g = g.next) {
        out[at] = g.x;
        out[int(at + 1)] = g.y;
        if (node != null) {
          var e:VPP_Edge = node.elt;
          out[int(at + 2)] = e.gnormx;
          out[int(at + 3)] = e.gnormy;
          out[int(at + 4)] = e.gprojection;
          node = node.next;
        } else {
          out[int(at + 2)] = 0;
          out[int(at + 3)] = 0;
          out[int(at + 4)] = 0;
        }
        at += 5;
      }
      out[at] = at == 0 ? 0 : out[0];
      out[int(at + 1)] = at == 0 ? 0 : out[1];
      if (!zip_gedges) return;
      zip_gedges = false;
      flatLaidOut = edgeCnt != 0;
      var records:Vector.<VPP_Edge> = gedges;
      if (records.length != edgeCnt) records.length = edgeCnt;
      var i:int = 0;
      for (node = edges.head; node != null; node = node.next) {
        records[i] = node.elt;
        i++;
      }
    }

    // The shoelace area and the polar moment per unit mass about the local origin; a negative area
    // means clockwise input, stored reversed from here on.
    override public function __validate_area_inertia():void {
      if (lverts.length < 3) {
        area = 0;
        inertia = 0;
        return;
      }
      var twiceArea:Number = 0;
      var moment:Number = 0;
      var cross:Number = 0;
      var prev:VPP_Vec2 = lverts.back();
      for (var p:VPP_Vec2 = lverts.next; p != null; p = p.next) {
        var q:VPP_Vec2 = p.next == null ? lverts.next : p.next;
        twiceArea += p.x * (q.y - prev.y);
        var c:Number = p.x * q.y - q.x * p.y;
        cross += c;
        moment += c * (p.x * p.x + p.y * p.y + (p.x * q.x + p.y * q.y) + (q.x * q.x + q.y * q.y));
        prev = p;
      }
      area = twiceArea * 0.5;
      inertia = moment / (6 * cross);
      if (area < 0) {
        area = -area;
        reverse_vertices();
      }
    }

    // The centroid; one vertex is its own, two have their midpoint, none end in the null-reference
    // error. The sums run from the side p1-p2 round to p0-p1.
    override public function __validate_localCOM():void {
      var p0:VPP_Vec2 = lverts.next;
      var p1:VPP_Vec2 = p0.next;
      if (p1 == null) {
        localCOMx = p0.x;
        localCOMy = p0.y;
        return;
      }
      if (p1.next == null) {
        localCOMx = (p0.x + p1.x) * 0.5;
        localCOMy = (p0.y + p1.y) * 0.5;
        return;
      }
      var sx:Number = 0;
      var sy:Number = 0;
      var twiceArea:Number = 0;
      var p:VPP_Vec2 = p1;
      do {
        var q:VPP_Vec2 = p.next == null ? p0 : p.next;
        var c:Number = p.x * q.y - q.x * p.y;
        twiceArea += c;
        sx += (p.x + q.x) * c;
        sy += (p.y + q.y) * c;
        p = q;
      } while (p !== p1);
      localCOMx = sx / (3 * twiceArea);
      localCOMy = sy / (3 * twiceArea);
    }

    // Friction along every side and the drag of the fluid swept as the polygon turns, over the
    // perimeter and the inertia. Fewer than three vertices have no area or inertia: no drag.
    override public function __validate_angDrag():void {
      validate_area_inertia();
      validate_laxi();
      if (lverts.length < 3) {
        angDrag = 0;
        return;
      }
      var friction:Number = Config.fluidAngularDragFriction * material.dynamicFriction;
      var drag:Number = Config.fluidAngularDrag;
      var vacuum:Number = Config.fluidVacuumDrag;
      var sum:Number = 0;
      var perimeter:Number = 0;
      for (var node:VNPNode_VPP_Edge = edges.head; node != null; node = node.next) {
        var e:VPP_Edge = node.elt;
        var u:VPP_Vec2 = e.lp0;
        var v:VPP_Vec2 = e.lp1;
        var dx:Number = v.x - u.x;
        var dy:Number = v.y - u.y;
        var len:Number = e.length;
        var nx:Number = e.lnormx;
        var ny:Number = e.lnormy;
        var h:Number = e.lprojection;
        sum += h * (len * friction * h);
        // Where along the side (0 at u, 1 at v) the perpendicular from the origin meets it.
        var t:Number = -(u.y * nx - u.x * ny) / (dy * nx - dx * ny);
        if (t > 0) {
          var ta:Number = t > 1 ? 1 : t;
          var a0:Number = u.x * ny - u.y * nx;
          var a1:Number = ny * (u.x + dx * ta) - nx * (u.y + dy * ta);
          sum += ta * meanSquare(a0, a1) * len * drag;
        }
        if (t < 1) {
          var tb:Number = t < 0 ? 0 : t;
          var b0:Number = ny * (u.x + dx * tb) - nx * (u.y + dy * tb);
          var b1:Number = ny * v.x - nx * v.y;
          sum += len * ((1 - tb) * (meanSquare(b0, b1) * vacuum)) * drag;
        }
        perimeter += len;
      }
      angDrag = sum / (perimeter * inertia);
    }

    // The mean of s² for s between p and q.
    private static function meanSquare(p:Number, q:Number):Number {
      return (q * q * q - p * p * p) / (3 * (q - p));
    }

    override public function __validate_sweepRadius():void {
      validate_laxi();
      var m:Number = 0;
      for (var p:VPP_Vec2 = lverts.next; p != null; p = p.next) {
        var d:Number = p.x * p.x + p.y * p.y;
        if (d > m) m = d;
      }
      sweepRadius = Math.sqrt(m);
      sweepCoef = sweepRadius;
    }

    // The extremes of the world vertices, from the first; a polygon without vertices ends in the
    // null-reference error.
    override public function __validate_aabb():void {
      gverts_validate();
      var p:VPP_Vec2 = gverts.next;
      aabb.minx = p.x;
      aabb.miny = p.y;
      aabb.maxx = p.x;
      aabb.maxy = p.y;
      for (p = p.next; p != null; p = p.next) {
        if (p.x < aabb.minx) aabb.minx = p.x;
        if (p.x > aabb.maxx) aabb.maxx = p.x;
        if (p.y < aabb.miny) aabb.miny = p.y;
        if (p.y > aabb.maxy) aabb.maxy = p.y;
      }
    }

    // The public centroid: reads show it, a write moves the polygon so that its centroid lands there.
    override public function setupLocalCOM():void {
      wrap_localCOM = Vec2.get(localCOMx, localCOMy);
      var inner:VPP_Vec2 = wrap_localCOM.vpp_inner;
      inner._inuse = true;
      inner._validate = validate_localCOM;
      inner._invalidate = localCOM_invalidate;
    }

    // The target is read before the centroid is brought up to date, which writes into the view.
    private function localCOM_invalidate(v:VPP_Vec2):void {
      var tx:Number = v.x;
      var ty:Number = v.y;
      validate_localCOM();
      var dx:Number = tx - localCOMx;
      var dy:Number = ty - localCOMy;
      for (var p:VPP_Vec2 = lverts.next; p != null; p = p.next) {
        p.x += dx;
        p.y += dy;
      }
      invalidate_lverts();
    }

    override public function __translate(dx:Number, dy:Number):void {
      for (var p:VPP_Vec2 = lverts.next; p != null; p = p.next) {
        p.x += dx;
        p.y += dy;
      }
      invalidate_lverts();
    }

    override public function __scale(sx:Number, sy:Number):void {
      for (var p:VPP_Vec2 = lverts.next; p != null; p = p.next) {
        p.x *= sx;
        p.y *= sy;
      }
      invalidate_lverts();
    }

    override public function __rotate(ax:Number, ay:Number):void {
      for (var p:VPP_Vec2 = lverts.next; p != null; p = p.next) {
        var x:Number = p.x;
        p.x = x * ay - p.y * ax;
        p.y = x * ax + p.y * ay;
      }
      invalidate_lverts();
    }

    override public function __transform(m:VPP_Mat23):void {
      for (var p:VPP_Vec2 = lverts.next; p != null; p = p.next) {
        var x:Number = p.x;
        p.x = m.tx + (x * m.a + p.y * m.b);
        p.y = m.ty + (x * m.c + p.y * m.d);
      }
      invalidate_lverts();
    }

    override public function __copy():VPP_Shape {
      if (wrap_lverts == null) getlverts();
      return new Polygon(wrap_lverts).vpp_inner_zn;
    }

    // The verdict on the vertices, cached until they change: near-duplicate and collinear vertices
    // are removed first, then fewer than three vertices or no area are degenerate, turns both ways
    // concave, and sides that cross inside both self-intersecting.
    public function valid():ValidationResult {
      if (!zip_valid) return validation;
      zip_valid = false;
      if (zip_sanitation) {
        zip_sanitation = false;
        splice_collinear_real();
      }
      validation = judge();
      return validation;
    }

    private function judge():ValidationResult {
      if (lverts.length < 3) return ValidationResult.DEGENERATE;
      validate_lverts();
      validate_area_inertia();
      var eps:Number = Config.epsilon;
      if (area < eps) return ValidationResult.DEGENERATE;
      if (turnsBothWays(eps)) return ValidationResult.CONCAVE;
      if (sidesCross(eps)) return ValidationResult.SELF_INTERSECTING;
      return ValidationResult.VALID;
    }

    // Turns within eps of straight count neither way.
    private function turnsBothWays(eps:Number):Boolean {
      var positive:Boolean = false;
      var negative:Boolean = false;
      var a:VPP_Vec2 = lverts.next;
      var b:VPP_Vec2 = a.next;
      for (var i:int = lverts.length; i > 0; i--) {
        var c:VPP_Vec2 = b.next == null ? lverts.next : b.next;
        var k:Number = (c.x - b.x) * (b.y - a.y) - (c.y - b.y) * (b.x - a.x);
        if (k > eps) {
          positive = true;
        } else if (k < -eps) {
          negative = true;
        }
        if (positive && negative) return true;
        a = b;
        b = c;
      }
      return false;
    }

    // Sides that share no vertex cross when they meet strictly inside both, eps from the ends; (nearly)
    // parallel sides never do. Side i joins vertex i to vertex i+1, so sides i and j share a vertex
    // exactly when they are the same side or neighbours round the ring.
    private function sidesCross(eps:Number):Boolean {
      var n:int = lverts.length;
      var i:int = 0;
      for (var u:VPP_Vec2 = lverts.next; u != null; u = u.next) {
        var v:VPP_Vec2 = u.next == null ? lverts.next : u.next;
        var d1x:Number = v.x - u.x;
        var d1y:Number = v.y - u.y;
        var j:int = 0;
        for (var a:VPP_Vec2 = lverts.next; a != null; a = a.next) {
          var apart:int = i > j ? i - j : j - i;
          if (apart > 1 && apart < n - 1) {
            var b:VPP_Vec2 = a.next == null ? lverts.next : a.next;
            var d2x:Number = b.x - a.x;
            var d2y:Number = b.y - a.y;
            var den:Number = d1y * d2x - d1x * d2y;
            if (den * den > eps) {
              var wx:Number = u.x - a.x;
              var wy:Number = u.y - a.y;
              var t:Number = (wx * d2y - wy * d2x) / den;
              if (eps < t && t < 1 - eps) {
                var s:Number = (wx * d1y - wy * d1x) / den;
                if (eps < s && s < 1 - eps) return true;
              }
            }
          }
          j++;
        }
        i++;
      }
      return false;
    }

    // Removes vertices within eps of their successor, then, pass after pass until one removes
    // nothing, vertices on the line through their neighbours (a cross product whose square is not at
    // least eps², NaN included). Each removal takes the vertex's world vertex and one edge with it.
    public function splice_collinear_real():void {
      if (lverts.length < 3) return;
      var eps2:Number = Config.epsilon * Config.epsilon;
      var pre:VPP_Vec2 = null;
      var p:VPP_Vec2 = lverts.next;
      while (p != null) {
        var q:VPP_Vec2 = p.next == null ? lverts.next : p.next;
        var dx:Number = p.x - q.x;
        var dy:Number = p.y - q.y;
        if (dx * dx + dy * dy < eps2) {
          cleanup_lvert(p);
          p = lverts.erase(pre);
        } else {
          pre = p;
          p = p.next;
        }
      }
      if (lverts.next == null) return;
      var removed:Boolean = true;
      while (removed) {
        removed = false;
        for (var c:VPP_Vec2 = lverts.next; c != null; c = c.next) {
          var m:VPP_Vec2 = c.next == null ? lverts.next : c.next;
          var w:VPP_Vec2 = m.next == null ? lverts.next : m.next;
          var k:Number = (m.x - c.x) * (w.y - m.y) - (m.y - c.y) * (w.x - m.x);
          if (!(k * k >= eps2)) {
            cleanup_lvert(m);
            lverts.erase(m === c.next ? c : null);
            removed = true;
          }
        }
      }
    }
  }
}

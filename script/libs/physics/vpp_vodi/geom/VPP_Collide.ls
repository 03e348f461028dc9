// Tests between shapes on their world data (VPP_Geom.validateShape brings it up to date).
// Containment: a polygon holds the points on the inner side of every edge's line, its boundary
// included; a circle those strictly closer to its centre than its radius; a shape another when all of
// it lies inside, boundaries touching allowed. Overlap: whether two shapes overlap or touch. Fluid
// overlap: the area and centroid of the region two shapes share. Contact generation: whether
// two solid shapes touch, and their contact points and normal written into their arbiter, each point
// kept from step to step under the key of the features that made it.
package vpp_vodi.geom {
  import vodi.Config;

  import vpp_vodi.dynamics.VPP_ColArbiter;
  import vpp_vodi.dynamics.VPP_Contact;
  import vpp_vodi.dynamics.VPP_FluidArbiter;
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.shape.VPP_Circle;
  import vpp_vodi.shape.VPP_Edge;
  import vpp_vodi.shape.VPP_Polygon;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.util.VNPNode_VPP_Edge;
  import vpp_vodi.util.VNPNode_VPP_Shape;
  import vpp_vodi.util.VPP_Flags;

  public class VPP_Collide {
    public function VPP_Collide() {}

    // Whether s1 and s2 touch, their contacts written into arb when they do. A circle comes before a
    // polygon; `rev` says that s1 is the arbiter's second shape. The normal points from the arbiter's
    // first shape towards its second.
    public static function contactCollide(s1:VPP_Shape, s2:VPP_Shape, arb:VPP_ColArbiter, rev:Boolean):Boolean {
      if (s2.type == VPP_Flags.id_ShapeType_POLYGON) {
        if (s1.type == VPP_Flags.id_ShapeType_POLYGON) return polygonsContact(s1.polygon, s2.polygon, arb, rev);
        return circlePolygonContact(s1, s2.polygon, arb, rev);
      }
      return circlesContact(s1, s2, arb, rev);
    }

    // The best axis of the polygon pair so far: its separation, edge and polygon.
    private static var bestDist:Number = 0;
    private static var bestEdge:VPP_Edge = null;
    private static var bestOwner:VPP_Polygon = null;

    // The separating axis search over the edges of `of` against the vertices of `other`, carrying on
    // from the best axis so far; false when an edge separates the two. A vertex scan stops once its
    // edge cannot beat the best one.
    private static function bestAxis(of:VPP_Polygon, other:VPP_Polygon):Boolean {
      for (var node:VNPNode_VPP_Edge = of.edges.head; node != null; node = node.next) {
        var a:VPP_Edge = node.elt;
        var min:Number = 1e100;
        for (var v:VPP_Vec2 = other.gverts.next; v != null; v = v.next) {
          var k:Number = a.gnormx * v.x + a.gnormy * v.y;
          if (k < min) min = k;
          if (min - a.gprojection <= bestDist) break;
        }
        var s:Number = min - a.gprojection;
        if (s >= 0) return false;
        if (s > bestDist) {
          bestDist = s;
          bestEdge = a;
          bestOwner = of;
        }
      }
      return true;
    }

    // A body's frame: the offset of (x, y) from its position turned back by its rotation.
    private static function localX(b:VPP_Body, x:Number, y:Number):Number {
      return (x - b.posx) * b.axisy + (y - b.posy) * b.axisx;
    }

    private static function localY(b:VPP_Body, x:Number, y:Number):Number {
      return (y - b.posy) * b.axisy - (x - b.posx) * b.axisx;
    }

    private static function polygonsContact(p1:VPP_Polygon, p2:VPP_Polygon, arb:VPP_ColArbiter, rev:Boolean):Boolean {
      bestDist = -1e100;
      bestEdge = null;
      bestOwner = null;
      if (!bestAxis(p1, p2) || !bestAxis(p2, p1)) return false;
      var r:VPP_Edge = bestEdge;
      var first:Boolean = bestOwner === p1;
      var q:VPP_Polygon = first ? p2 : p1;
      var sigma:Number = first ? 1 : -1;
      var incident:VPP_Edge = null;
      var lowest:Number = 1e100;
      for (var node:VNPNode_VPP_Edge = q.edges.head; node != null; node = node.next) {
        var e:VPP_Edge = node.elt;
        var d:Number = r.gnormx * e.gnormx + r.gnormy * e.gnormy;
        if (d < lowest) {
          lowest = d;
          incident = e;
        }
      }
      // The incident edge's ends pulled in to the reference edge's span when beyond it.
      var p0:VPP_Vec2 = incident.gp0;
      var p1v:VPP_Vec2 = incident.gp1;
      var dx:Number = p1v.x - p0.x;
      var dy:Number = p1v.y - p0.y;
      var t0:Number = p0.x * r.gnormy - p0.y * r.gnormx;
      var t1:Number = p1v.x * r.gnormy - p1v.y * r.gnormx;
      var inv:Number = 1 / (t1 - t0);
      var a:Number = (-r.tp1 - t0) * inv;
      var c1x:Number = p0.x;
      var c1y:Number = p0.y;
      if (a > Config.epsilon) {
        c1x += dx * a;
        c1y += dy * a;
      }
      var b:Number = (-r.tp0 - t1) * inv;
      var c2x:Number = p1v.x;
      var c2y:Number = p1v.y;
      if (b < -Config.epsilon) {
        c2x += dx * b;
        c2y += dy * b;
      }
      arb.lnormx = r.lnormx;
      arb.lnormy = r.lnormy;
      arb.lproj = r.lprojection;
      arb.radius = 0;
      arb.rev = (sigma == -1) != rev;
      arb.ptype = arb.rev ? VPP_ColArbiter.FACE2 : VPP_ColArbiter.FACE1;
      var d1:Number = r.gnormx * c1x + r.gnormy * c1y - r.gprojection;
      var d2:Number = r.gnormx * c2x + r.gnormy * c2y - r.gprojection;
      if (d1 > 0 && d2 > 0) return false;
      var nx:Number = sigma * r.gnormx;
      var ny:Number = sigma * r.gnormy;
      if (rev) {
        nx = -nx;
        ny = -ny;
      }
      var qb:VPP_Body = q.body as VPP_Body;
      facePoint(arb, arb.rev ? 1 : 0, r, c1x, c1y, d1, nx, ny, qb);
      facePoint(arb, arb.rev ? 0 : 1, r, c2x, c2y, d2, nx, ny, qb);
      arb.__ref_edge1 = first ? r : incident;
      arb.__ref_edge2 = first ? incident : r;
      return true;
    }

    // A clipped point (cx, cy) at separation d from the reference edge r, placed halfway to the
    // edge's line, its local position on the incident body.
    private static function facePoint(arb:VPP_ColArbiter, hash:int, r:VPP_Edge, cx:Number, cy:Number, d:Number,
                                      nx:Number, ny:Number, qb:VPP_Body):void {
      var c:VPP_Contact = arb.claimContact(hash);
      c.px = cx - r.gnormx * d * 0.5;
      c.py = cy - r.gnormy * d * 0.5;
      arb.nx = nx;
      arb.ny = ny;
      c.dist = d;
      c.stamp = arb.stamp;
      c.posOnly = d > 0;
      c.inner.lr1x = localX(qb, cx, cy);
      c.inner.lr1y = localY(qb, cx, cy);
    }

    // The face of polygon p deepest under a circle at (cx, cy) of the given radius, and the region of
    // the circle's centre along it: the edge, its separation, its end points and the side (-1 beyond
    // the first end, 1 beyond the second, 0 facing the edge). False when an edge separates them.
    private static var faceEdge:VPP_Edge = null;
    private static var faceSep:Number = 0;
    private static var faceFirst:VPP_Vec2 = null;
    private static var faceSecond:VPP_Vec2 = null;
    private static var faceSide:int = 0;

    private static function deepestFace(cx:Number, cy:Number, radius:Number, p:VPP_Polygon):Boolean {
      var max:Number = -1e100;
      var v:VPP_Vec2 = p.gverts.next;
      for (var node:VNPNode_VPP_Edge = p.edges.head; node != null; node = node.next) {
        var e:VPP_Edge = node.elt;
        var sep:Number = e.gnormx * cx + e.gnormy * cy - e.gprojection - radius;
        if (sep > 0) return false;
        if (sep > max) {
          max = sep;
          faceEdge = e;
          faceFirst = v;
        }
        v = v.next;
      }
      faceSep = max;
      faceSecond = faceFirst.next != null ? faceFirst.next : p.gverts.next;
      var nx:Number = faceEdge.gnormx;
      var ny:Number = faceEdge.gnormy;
      var tc:Number = cy * nx - cx * ny;
      if (tc <= faceFirst.y * nx - faceFirst.x * ny) {
        faceSide = -1;
      } else if (tc >= faceSecond.y * nx - faceSecond.x * ny) {
        faceSide = 1;
      } else {
        faceSide = 0;
      }
      return true;
    }

    private static function circlePolygonContact(s1:VPP_Shape, p:VPP_Polygon, arb:VPP_ColArbiter, rev:Boolean):Boolean {
      var cx:Number = s1.worldCOMx;
      var cy:Number = s1.worldCOMy;
      var radius:Number = s1.circle.radius;
      if (!deepestFace(cx, cy, radius, p)) return false;
      var deepest:VPP_Edge = faceEdge;
      var max:Number = faceSep;
      var side:int = faceSide;
      var vertex:VPP_Vec2 = side < 0 ? faceFirst : side > 0 ? faceSecond : null;
      var pb:VPP_Body = p.body as VPP_Body;
      var c:VPP_Contact = null;
      if (vertex != null) {
        var dx:Number = vertex.x - cx;
        var dy:Number = vertex.y - cy;
        var q:Number = dx * dx + dy * dy;
        if (q > radius * radius) return false;
        c = pointContact(arb, cx, cy, dx, dy, q, radius, radius, rev);
        arb.__ref_edge1 = deepest;
        arb.__ref_vertex = side;
        var vx:Number = localX(pb, vertex.x, vertex.y);
        var vy:Number = localY(pb, vertex.x, vertex.y);
        if (rev) {
          c.inner.lr1x = vx;
          c.inner.lr1y = vy;
          c.inner.lr2x = s1.localCOMx;
          c.inner.lr2y = s1.localCOMy;
        } else {
          c.inner.lr2x = vx;
          c.inner.lr2y = vy;
          c.inner.lr1x = s1.localCOMx;
          c.inner.lr1y = s1.localCOMy;
        }
        arb.radius = radius;
        return true;
      }
      var k:Number = radius + 0.5 * max;
      c = arb.claimContact(0);
      c.px = cx - deepest.gnormx * k;
      c.py = cy - deepest.gnormy * k;
      arb.nx = rev ? deepest.gnormx : -deepest.gnormx;
      arb.ny = rev ? deepest.gnormy : -deepest.gnormy;
      c.dist = max;
      c.stamp = arb.stamp;
      c.posOnly = false;
      arb.ptype = rev ? VPP_ColArbiter.FACE1 : VPP_ColArbiter.FACE2;
      arb.lnormx = deepest.lnormx;
      arb.lnormy = deepest.lnormy;
      arb.rev = !rev;
      arb.lproj = deepest.lprojection;
      arb.radius = radius;
      c.inner.lr1x = s1.localCOMx;
      c.inner.lr1y = s1.localCOMy;
      arb.__ref_edge1 = deepest;
      arb.__ref_vertex = 0;
      return true;
    }

    // The one contact of a centre at (cx, cy) and a point (cx + dx, cy + dy) at squared distance q
    // with q at most the square of `reach`; `own` is the radius about the centre. The contact sits
    // halfway between the two surfaces on the centre line; a point on the centre gives the normal
    // (1, 0) and the whole reach as depth.
    private static function pointContact(arb:VPP_ColArbiter, cx:Number, cy:Number, dx:Number, dy:Number, q:Number,
                                         own:Number, reach:Number, rev:Boolean):VPP_Contact {
      var c:VPP_Contact = arb.claimContact(0);
      if (q < Config.epsilon * Config.epsilon) {
        c.px = cx;
        c.py = cy;
        arb.nx = 1;
        arb.ny = 0;
        c.dist = -reach;
      } else {
        var g:Number = VPP_FastSqrt.fastInvSqrt(q);
        var d:Number = Config.epsilon > g ? 1e100 : 1 / g;
        var k:Number = 0.5 + (own - 0.5 * reach) * g;
        c.px = cx + dx * k;
        c.py = cy + dy * k;
        arb.nx = rev ? -dx * g : dx * g;
        arb.ny = rev ? -dy * g : dy * g;
        c.dist = d - reach;
      }
      c.stamp = arb.stamp;
      c.posOnly = false;
      arb.ptype = VPP_ColArbiter.CIRCLE;
      return c;
    }

    private static function circlesContact(s1:VPP_Shape, s2:VPP_Shape, arb:VPP_ColArbiter, rev:Boolean):Boolean {
      var r1:Number = s1.circle.radius;
      var rs:Number = r1 + s2.circle.radius;
      var dx:Number = s2.worldCOMx - s1.worldCOMx;
      var dy:Number = s2.worldCOMy - s1.worldCOMy;
      var q:Number = dx * dx + dy * dy;
      if (q > rs * rs) return false;
      var c:VPP_Contact = pointContact(arb, s1.worldCOMx, s1.worldCOMy, dx, dy, q, r1, rs, rev);
      var first:VPP_Shape = rev ? s2 : s1;
      var second:VPP_Shape = rev ? s1 : s2;
      c.inner.lr1x = first.localCOMx;
      c.inner.lr1y = first.localCOMy;
      c.inner.lr2x = second.localCOMx;
      c.inner.lr2y = second.localCOMy;
      arb.radius = rs;
      return true;
    }

    // Whether two shapes overlap as fluid and, when they do, the area of the region they share and
    // its centroid, written into arb. A circle comes before a polygon.
    public static function flowCollide(s1:VPP_Shape, s2:VPP_Shape, arb:VPP_FluidArbiter):Boolean {
      if (s2.type == VPP_Flags.id_ShapeType_POLYGON) throw new Error("Error: the fluid overlap of a polygon is not available");
      return flowCircles(s1.circle, s2.circle, arb);
    }

    // Two circles share a lens, one circular segment of each, unless one holds the other. Circles
    // that touch at one point share nothing: overlap 0 at the point of touch.
    private static function flowCircles(a:VPP_Circle, b:VPP_Circle, arb:VPP_FluidArbiter):Boolean {
      var r1:Number = a.radius;
      var r2:Number = b.radius;
      var dx:Number = b.worldCOMx - a.worldCOMx;
      var dy:Number = b.worldCOMy - a.worldCOMy;
      var l:Number = dx * dx + dy * dy;
      if (l > (r1 + r2) * (r1 + r2)) return false;
      if (l < Config.epsilon * Config.epsilon) return flowWhole(r1 < r2 ? a : b, arb);
      var d:Number = Math.sqrt(l);
      var h:Number = 1 / d;
      var x1:Number = 0.5 * (d - (r2 * r2 - r1 * r1) * h);
      if (x1 <= -r1) return flowWhole(a, arb);
      var x2:Number = d - x1;
      if (x2 <= -r2) return flowWhole(b, arb);
      segment(r1, x1);
      var a1:Number = segmentArea;
      var g1:Number = segmentCentre;
      segment(r2, x2);
      var a2:Number = segmentArea;
      var g2:Number = segmentCentre;
      // A segment of no area has a 0/0 centroid and weighs nothing.
      var moment:Number = (a1 > 0 ? g1 * a1 : 0) + (a2 > 0 ? (d - g2) * a2 : 0);
      var f:Number = a1 + a2 > 0 ? moment / (a1 + a2) * h : r1 * h;
      arb.overlap = a1 + a2;
      arb.centroidx = a.worldCOMx + f * dx;
      arb.centroidy = a.worldCOMy + f * dy;
      return true;
    }

    // The whole of one circle is the shared region.
    private static function flowWhole(c:VPP_Circle, arb:VPP_FluidArbiter):Boolean {
      arb.overlap = c.area;
      arb.centroidx = c.worldCOMx;
      arb.centroidy = c.worldCOMy;
      return true;
    }

    // The segment of a disc of radius r beyond a chord at signed distance x from its centre: its area
    // and the distance of its centroid from the centre along the same direction.
    private static var segmentArea:Number = 0;
    private static var segmentCentre:Number = 0;

    private static function segment(r:Number, x:Number):void {
      var t:Number = x / r;
      var s:Number = Math.sqrt(1 - t * t);
      var theta:Number = Math.acos(t);
      segmentArea = r * (r * theta - x * s);
      segmentCentre = 0.6666666666666666 * r * s * s * s / (theta - t * s);
    }

    // Whether two shapes overlap or touch, a circle before a polygon. Unlike contact generation,
    // polygons that only touch along an edge overlap here.
    public static function testCollide(s1:VPP_Shape, s2:VPP_Shape):Boolean {
      if (s2.type == VPP_Flags.id_ShapeType_POLYGON) {
        if (s1.type == VPP_Flags.id_ShapeType_POLYGON) {
          return !separates(s1.polygon, s2.polygon) && !separates(s2.polygon, s1.polygon);
        }
        var c:VPP_Circle = s1.circle;
        if (!deepestFace(c.worldCOMx, c.worldCOMy, c.radius, s2.polygon)) return false;
        if (faceSide == 0) return true;
        var v:VPP_Vec2 = faceSide < 0 ? faceFirst : faceSecond;
        var dx:Number = v.x - c.worldCOMx;
        var dy:Number = v.y - c.worldCOMy;
        return dx * dx + dy * dy <= c.radius * c.radius;
      }
      var a:VPP_Circle = s1.circle;
      var b:VPP_Circle = s2.circle;
      var ex:Number = b.worldCOMx - a.worldCOMx;
      var ey:Number = b.worldCOMy - a.worldCOMy;
      var rs:Number = a.radius + b.radius;
      return ex * ex + ey * ey <= rs * rs;
    }

    // An edge of `of` with every vertex of `other` strictly outside its line.
    private static function separates(of:VPP_Polygon, other:VPP_Polygon):Boolean {
      for (var node:VNPNode_VPP_Edge = of.edges.head; node != null; node = node.next) {
        var e:VPP_Edge = node.elt;
        var min:Number = 1e100;
        for (var v:VPP_Vec2 = other.gverts.next; v != null; v = v.next) {
          var k:Number = e.gnormx * v.x + e.gnormy * v.y;
          if (k < min) min = k;
        }
        if (min - e.gprojection > 0) return true;
      }
      return false;
    }

    // testCollide with the shapes in either order.
    public static function testCollide_safe(s1:VPP_Shape, s2:VPP_Shape):Boolean {
      return s2.type == VPP_Flags.id_ShapeType_CIRCLE ? testCollide(s2, s1) : testCollide(s1, s2);
    }

    // Whether s2 lies wholly inside s1, boundaries touching allowed; the boxes decide first.
    public static function containTest(s1:VPP_Shape, s2:VPP_Shape):Boolean {
      var b1:VPP_AABB = s1.aabb;
      var b2:VPP_AABB = s2.aabb;
      if (!(b2.minx >= b1.minx && b2.miny >= b1.miny && b2.maxx <= b1.maxx && b2.maxy <= b1.maxy)) return false;
      if (s1.type == VPP_Flags.id_ShapeType_CIRCLE) {
        var c1:VPP_Circle = s1.circle;
        if (s2.type == VPP_Flags.id_ShapeType_CIRCLE) {
          var c2:VPP_Circle = s2.circle;
          var dx:Number = c2.worldCOMx - c1.worldCOMx;
          var dy:Number = c2.worldCOMy - c1.worldCOMy;
          var rd:Number = c1.radius - c2.radius;
          return dx * dx + dy * dy <= rd * rd;
        }
        for (var v:VPP_Vec2 = s2.polygon.gverts.next; v != null; v = v.next) {
          var vx:Number = v.x - c1.worldCOMx;
          var vy:Number = v.y - c1.worldCOMy;
          if (vx * vx + vy * vy > c1.radius * c1.radius) return false;
        }
        return true;
      }
      for (var node:VNPNode_VPP_Edge = s1.polygon.edges.head; node != null; node = node.next) {
        var e:VPP_Edge = node.elt;
        if (s2.type == VPP_Flags.id_ShapeType_CIRCLE) {
          if (e.gnormx * s2.circle.worldCOMx + e.gnormy * s2.circle.worldCOMy + s2.circle.radius > e.gprojection) return false;
        } else {
          var max:Number = -1e100;
          for (var w:VPP_Vec2 = s2.polygon.gverts.next; w != null; w = w.next) {
            var k:Number = e.gnormx * w.x + e.gnormy * w.y;
            if (k > max) max = k;
          }
          if (max > e.gprojection) return false;
        }
      }
      return true;
    }

    public static function bodyContains(b:VPP_Body, v:VPP_Vec2):Boolean {
      for (var node:VNPNode_VPP_Shape = b.shapes.head; node != null; node = node.next) {
        if (shapeContains(node.elt, v)) return true;
      }
      return false;
    }

    public static function shapeContains(s:VPP_Shape, v:VPP_Vec2):Boolean {
      return s.circle != null ? circleContains(s.circle, v) : polyContains(s.polygon, v);
    }

    // A polygon without edges holds every point.
    public static function polyContains(p:VPP_Polygon, v:VPP_Vec2):Boolean {
      for (var node:VNPNode_VPP_Edge = p.edges.head; node != null; node = node.next) {
        var e:VPP_Edge = node.elt;
        if (e.gnormx * v.x + e.gnormy * v.y > e.gprojection) return false;
      }
      return true;
    }

    public static function circleContains(c:VPP_Circle, v:VPP_Vec2):Boolean {
      var dx:Number = v.x - c.worldCOMx;
      var dy:Number = v.y - c.worldCOMy;
      return dx * dx + dy * dy < c.radius * c.radius;
    }
  }
}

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
  import vpp_vodi.dynamics.VPP_IContact;
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.shape.VPP_Circle;
  import vpp_vodi.shape.VPP_Edge;
  import vpp_vodi.shape.VPP_Polygon;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.util.VNPNode_VPP_Edge;
  import vpp_vodi.util.VNPList_VPP_Vec2;
  import vpp_vodi.util.VNPNode_VPP_Shape;
  import vpp_vodi.util.VNPNode_VPP_Vec2;
  import vpp_vodi.util.VPP_Flags;

  public class VPP_Collide {
    public function VPP_Collide() {}

    // Whether s1 and s2 touch, their contacts written into arb when they do. A circle comes before a
    // polygon; `rev` says that s1 is the arbiter's second shape. The normal points from the arbiter's
    // first shape towards its second.
    public static function contactCollide(s1:VPP_Shape, s2:VPP_Shape, arb:VPP_ColArbiter, rev:Boolean):Boolean {
      if (s2.type == VPP_Flags.id_ShapeType_POLYGON) {
        if (s1.type == VPP_Flags.id_ShapeType_POLYGON) return polygonsContact(s1.polygon, s2.polygon, arb, rev);
        // A circle and a polygon: the contact on the deepest face is made here too, so that the
        // common case has no frame of its own.
        var p:VPP_Polygon = s2.polygon;
        var cx:Number = s1.worldCOMx;
        var cy:Number = s1.worldCOMy;
        var radius:Number = s1.radius;
        var deepest:VPP_Edge = deepestFace(cx, cy, radius, p);
        if (deepest == null) return false;
        var max:Number = faceSep;
        var side:int = faceSide;
        if (side != 0) return vertexContact(s1, p, arb, rev, deepest, side);
        var k:Number = radius + 0.5 * max;
        var faceContact:VPP_Contact = arb.knownContact(0);
        if (faceContact == null) faceContact = arb.claimContact(0);
        faceContact.px = cx - deepest.gnormx * k;
        faceContact.py = cy - deepest.gnormy * k;
        arb.nx = rev ? deepest.gnormx : -deepest.gnormx;
        arb.ny = rev ? deepest.gnormy : -deepest.gnormy;
        faceContact.dist = max;
        faceContact.posOnly = false;
        arb.ptype = rev ? VPP_ColArbiter.FACE1 : VPP_ColArbiter.FACE2;
        arb.lnormx = deepest.lnormx;
        arb.lnormy = deepest.lnormy;
        arb.rev = !rev;
        arb.lproj = deepest.lprojection;
        arb.radius = radius;
        var faceArms:VPP_IContact = faceContact.inner;
        faceArms.lr1x = s1.localCOMx;
        faceArms.lr1y = s1.localCOMy;
        arb.__ref_edge1 = deepest;
        arb.__ref_vertex = 0;
        return true;
      }
      // Two circles are tested in the dispatch itself: theirs is the shortest test, which a call of its
      // own would weigh on most.
      var r1:Number = s1.radius;
      var rs:Number = r1 + s2.radius;
      var dx:Number = s2.worldCOMx - s1.worldCOMx;
      var dy:Number = s2.worldCOMy - s1.worldCOMy;
      var q:Number = dx * dx + dy * dy;
      if (q > rs * rs) return false;
      // The dispatch keeps few registers, as every pair kind's call pays for their setting up.
      var c:VPP_Contact = arb.knownContact(0);
      if (c == null) c = arb.claimContact(0);
      pointContact(c, arb, VPP_FastSqrt.fastInvSqrt(q), s1.worldCOMx, s1.worldCOMy, dx, dy, q, r1 - 0.5 * rs, rs, rev);
      arb.radius = rs;
      // The arbiter's first shape chosen once for the four local positions.
      var first:VPP_Shape = s1;
      if (rev) {
        first = s2;
        s2 = s1;
      }
      var inner:VPP_IContact = c.inner;
      inner.lr1x = first.localCOMx;
      inner.lr1y = first.localCOMy;
      inner.lr2x = s2.localCOMx;
      inner.lr2y = s2.localCOMy;
      return true;
    }

    // The separation of the best axis of the polygon pair so far, and whether an edge separates them.
    private static var bestDist:Number = 0;
    private static var axisApart:Boolean = false;

    // The separating axis search over the edges of `of` against the vertices of `other`, carrying on
    // from the best separation so far: the position in `of`'s flat world data of the edge that beats
    // it, or -1; `axisApart` is set when an edge separates the two. A vertex scan stops once its edge
    // cannot beat the best one. Both polygons are read from their flat world data, each through a
    // local; the best separation is kept in a local while the loops run and stored back once.
    private static function bestAxis(of:VPP_Polygon, other:VPP_Polygon):int {
      var best:Number = bestDist;
      var edge:int = -1;
      if (of.zip_flat) of.writeFlat();
      var lines:Vector.<Number> = of.gflat;
      if (other.zip_flat) other.writeFlat();
      var points:Vector.<Number> = other.gflat;
      var end:int = of.edgeCnt * 5;
      var last:int = points.length - 2;
      for (var at:int = 0; at < end; at += 5) {
        var nx:Number = lines[int(at + 2)];
        var ny:Number = lines[int(at + 3)];
        var projection:Number = lines[int(at + 4)];
        var min:Number = 1e100;
        for (var v:int = 0; v < last; v += 5) {
          var k:Number = nx * points[v] + ny * points[int(v + 1)];
          if (k < min) min = k;
          if (min - projection <= best) break;
        }
        var s:Number = min - projection;
        if (s >= 0) {
          axisApart = true;
          return -1;
        }
        if (s > best) {
          best = s;
          edge = at;
        }
      }
      bestDist = best;
      return edge;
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
      axisApart = false;
      var own:int = bestAxis(p1, p2);
      if (axisApart) return false;
      var at:int = bestAxis(p2, p1);
      if (axisApart) return false;
      // The reference face is the first polygon's unless an edge of the second beat its best (with
      // neither, shapes at NaN, the missing edge ends in the null-reference error).
      var first:Boolean = at < 0 && own >= 0;
      if (at < 0) at = own;
      var r:VPP_Edge = at < 0 ? null : (first ? p1 : p2).gedges[int(at / 5)];
      var rnx:Number = r.gnormx;
      var rny:Number = r.gnormy;
      var q:VPP_Polygon = first ? p2 : p1;
      var sigma:Number = first ? 1 : -1;
      // The axis searches brought both polygons' flat data up to date.
      var lines:Vector.<Number> = q.gflat;
      var end:int = q.edgeCnt * 5;
      var incident:int = -1;
      var incidentIndex:int = -1;
      var lowest:Number = 1e100;
      var index:int = 0;
      for (var i:int = 0; i < end; i += 5) {
        var d:Number = rnx * lines[int(i + 2)] + rny * lines[int(i + 3)];
        if (d < lowest) {
          lowest = d;
          incident = i;
          incidentIndex = index;
        }
        index++;
      }
      // The incident edge's ends pulled in to the reference edge's span when beyond it.
      var p0x:Number = lines[incident];
      var p0y:Number = lines[int(incident + 1)];
      var p1x:Number = lines[int(incident + 5)];
      var p1y:Number = lines[int(incident + 6)];
      var dx:Number = p1x - p0x;
      var dy:Number = p1y - p0y;
      var t0:Number = p0x * rny - p0y * rnx;
      var t1:Number = p1x * rny - p1y * rnx;
      var inv:Number = 1 / (t1 - t0);
      var a:Number = (-r.tp1 - t0) * inv;
      var c1x:Number = p0x;
      var c1y:Number = p0y;
      // The tolerance read once: each read of another class's static finds the class by name.
      var epsilon:Number = Config.epsilon;
      if (a > epsilon) {
        c1x += dx * a;
        c1y += dy * a;
      }
      var b:Number = (-r.tp0 - t1) * inv;
      var c2x:Number = p1x;
      var c2y:Number = p1y;
      if (b < -epsilon) {
        c2x += dx * b;
        c2y += dy * b;
      }
      arb.lnormx = r.lnormx;
      arb.lnormy = r.lnormy;
      arb.lproj = r.lprojection;
      arb.radius = 0;
      arb.rev = (sigma == -1) != rev;
      arb.ptype = arb.rev ? VPP_ColArbiter.FACE2 : VPP_ColArbiter.FACE1;
      var d1:Number = rnx * c1x + rny * c1y - r.gprojection;
      var d2:Number = rnx * c2x + rny * c2y - r.gprojection;
      if (d1 > 0 && d2 > 0) return false;
      var nx:Number = sigma * rnx;
      var ny:Number = sigma * rny;
      if (rev) {
        nx = -nx;
        ny = -ny;
      }
      var qb:VPP_Body = q.body as VPP_Body;
      // The points' contacts are found here, in the order of the points, so that `facePoint` calls
      // nothing and runs without a frame.
      var hash:int = arb.rev ? 1 : 0;
      var contact1:VPP_Contact = arb.knownContact(hash);
      if (contact1 == null) contact1 = arb.claimContact(hash);
      var contact2:VPP_Contact = arb.knownContact(1 - hash);
      if (contact2 == null) contact2 = arb.claimContact(1 - hash);
      facePoint(arb, contact1, r, c1x, c1y, d1, nx, ny, qb);
      facePoint(arb, contact2, r, c2x, c2y, d2, nx, ny, qb);
      var incidentEdge:VPP_Edge = q.gedges[incidentIndex];
      arb.__ref_edge1 = first ? r : incidentEdge;
      arb.__ref_edge2 = first ? incidentEdge : r;
      return true;
    }

    // A clipped point (cx, cy) at separation d from the reference edge r, into its contact c: placed
    // halfway to the edge's line, with its local position on the incident body (the body's frame as
    // `localX` and `localY` give it, computed in place so that no call needs a frame here).
    private static function facePoint(arb:VPP_ColArbiter, c:VPP_Contact, r:VPP_Edge, cx:Number, cy:Number, d:Number,
                                      nx:Number, ny:Number, qb:VPP_Body):void {
      c.px = cx - r.gnormx * d * 0.5;
      c.py = cy - r.gnormy * d * 0.5;
      arb.nx = nx;
      arb.ny = ny;
      c.dist = d;
      c.posOnly = d > 0;
      var inner:VPP_IContact = c.inner;
      var ox:Number = cx - qb.posx;
      var oy:Number = cy - qb.posy;
      inner.lr1x = ox * qb.axisy + oy * qb.axisx;
      inner.lr1y = oy * qb.axisy - ox * qb.axisx;
    }

    // The face of polygon p deepest under a circle at (cx, cy) of the given radius, null when an edge
    // separates them, and in `faceSep` and `faceSide` its separation and the region of the circle's
    // centre along it (-1 beyond the edge's first end, 1 beyond its second, 0 facing the edge). The
    // loop reads p's flat world data alone. The face comes back as the result, so that no reference
    // is stored in a static field between the calls.
    private static var faceSep:Number = 0;
    private static var faceSide:int = 0;

    private static function deepestFace(cx:Number, cy:Number, radius:Number, p:VPP_Polygon):VPP_Edge {
      var max:Number = -1e100;
      var faceIndex:int = -1;
      var index:int = 0;
      if (p.zip_flat) p.writeFlat();
      var lines:Vector.<Number> = p.gflat;
      var end:int = p.edgeCnt * 5;
      for (var at:int = 0; at < end; at += 5) {
        var sep:Number = lines[int(at + 2)] * cx + lines[int(at + 3)] * cy - lines[int(at + 4)] - radius;
        // The deepest separation so far is never positive, so a separating edge is tested only when
        // it beats it.
        if (sep > max) {
          if (sep > 0) return null;
          max = sep;
          faceIndex = index;
        }
        index++;
      }
      // No separation is a number (a shape at NaN): no face is deepest.
      if (faceIndex < 0) return null;
      faceSep = max;
      // The centre's position along the face against its ends', which the edge record holds as
      // computed from the same world data as the flat copy.
      var e:VPP_Edge = p.gedges[faceIndex];
      var tc:Number = cy * e.gnormx - cx * e.gnormy;
      if (tc <= e.tp0) {
        faceSide = -1;
      } else if (tc >= e.tp1) {
        faceSide = 1;
      } else {
        faceSide = 0;
      }
      return e;
    }

    // The contact of circle s1 with the corner of face `deepest` that `side` names (the region
    // deepestFace left in faceSide), when the circle reaches it. A method of its own: its cast of the
    // body makes the compiled code set up the method's state on entry, which the face contact, the
    // common case, then does not pay.
    private static function vertexContact(s1:VPP_Shape, p:VPP_Polygon, arb:VPP_ColArbiter, rev:Boolean,
                                          deepest:VPP_Edge, side:int):Boolean {
      var cx:Number = s1.worldCOMx;
      var cy:Number = s1.worldCOMy;
      var radius:Number = s1.radius;
      // The corner from the edge record's copies of its world ends.
      var wx:Number = deepest.gx0;
      var wy:Number = deepest.gy0;
      if (side > 0) {
        wx = deepest.gx1;
        wy = deepest.gy1;
      }
      var pb:VPP_Body = p.body as VPP_Body;
      var dx:Number = wx - cx;
      var dy:Number = wy - cy;
      var q:Number = dx * dx + dy * dy;
      if (q > radius * radius) return false;
      var c:VPP_Contact = arb.knownContact(0);
      if (c == null) c = arb.claimContact(0);
      pointContact(c, arb, VPP_FastSqrt.fastInvSqrt(q), cx, cy, dx, dy, q, radius - 0.5 * radius, radius, rev);
      arb.radius = radius;
      var inner:VPP_IContact = c.inner;
      arb.__ref_edge1 = deepest;
      arb.__ref_vertex = side;
      var vx:Number = localX(pb, wx, wy);
      var vy:Number = localY(pb, wx, wy);
      if (rev) {
        inner.lr1x = vx;
        inner.lr1y = vy;
        inner.lr2x = s1.localCOMx;
        inner.lr2y = s1.localCOMy;
      } else {
        inner.lr2x = vx;
        inner.lr2y = vy;
        inner.lr1x = s1.localCOMx;
        inner.lr1y = s1.localCOMy;
      }
      return true;
    }

    // The one contact c (the arbiter's contact of feature key 0) of a centre at (cx, cy) and a point
    // (cx + dx, cy + dy) at squared distance q with q at most the square of `reach`, the arbiter's
    // radius; g is the fast reciprocal root of q, and `lift` is own - 0.5 * reach, own the radius
    // about the centre. The contact sits halfway between the two surfaces on the centre line; a
    // point on the centre gives the normal (1, 0) and the whole reach as depth. The callers find the
    // contact, take the root (defined for every q, so it needs no test of its own), set the radius
    // and write the local positions: what is left calls nothing and is small enough to be compiled
    // into each caller, without a call or a frame of its own.
    private static function pointContact(c:VPP_Contact, arb:VPP_ColArbiter, g:Number, cx:Number, cy:Number,
                                         dx:Number, dy:Number, q:Number, lift:Number, reach:Number,
                                         rev:Boolean):void {
      var epsilon:Number = Config.epsilon;
      if (q < epsilon * epsilon) {
        c.px = cx;
        c.py = cy;
        arb.nx = 1;
        arb.ny = 0;
        c.dist = -reach;
      } else {
        var k:Number = 0.5 + lift * g;
        c.px = cx + dx * k;
        c.py = cy + dy * k;
        c.dist = (epsilon > g ? 1e100 : 1 / g) - reach;
        // The normal's sign taken on g: the same products as of the negated offsets.
        if (rev) g = -g;
        arb.nx = dx * g;
        arb.ny = dy * g;
      }
      c.posOnly = false;
      arb.ptype = VPP_ColArbiter.CIRCLE;
    }

    // Whether two shapes overlap as fluid and, when they do, the area of the region they share and
    // its centroid, written into arb. A circle comes before a polygon.
    public static function flowCollide(s1:VPP_Shape, s2:VPP_Shape, arb:VPP_FluidArbiter):Boolean {
      if (s2.type != VPP_Flags.id_ShapeType_POLYGON) return flowCircles(s1.circle, s2.circle, arb);
      if (s1.type == VPP_Flags.id_ShapeType_POLYGON) return flowPolygons(s1.polygon, s2.polygon, arb);
      return flowCirclePolygon(s1.circle, s2.polygon, arb);
    }

    // The outline of the region two polygons share, newest point first: the polygons' own vertices
    // and points made where the boundaries cross.
    public static var flowpoly:VNPList_VPP_Vec2 = new VNPList_VPP_Vec2();

    // Marks the vertices of `other` at least epsilon beyond the line of an edge of `of`, into
    // `outside`; `flowInside` tells whether none is, `flowApart` whether an edge separates them.
    private static var flowInside:Boolean = false;
    private static var flowApart:Boolean = false;

    private static function flowMarks(of:VPP_Polygon, other:VPP_Polygon, outside:Vector.<Boolean>):void {
      flowInside = true;
      flowApart = false;
      for (var node:VNPNode_VPP_Edge = of.edges.head; node != null; node = node.next) {
        var e:VPP_Edge = node.elt;
        var m:Number = 1e100;
        var k:int = 0;
        for (var v:VPP_Vec2 = other.gverts.next; v != null; v = v.next) {
          var q:Number = e.gnormx * v.x + e.gnormy * v.y;
          if (q < m) m = q;
          if (q >= e.gprojection + Config.epsilon) {
            outside[k] = true;
            flowInside = false;
          }
          k++;
        }
        if (m - e.gprojection > 0) {
          flowApart = true;
          return;
        }
      }
    }

    private static function vertices(p:VPP_Polygon):Vector.<VPP_Vec2> {
      var ret:Vector.<VPP_Vec2> = new Vector.<VPP_Vec2>();
      for (var v:VPP_Vec2 = p.gverts.next; v != null; v = v.next) ret.push(v);
      return ret;
    }

    // The fraction along p0->p1 where it crosses q0->q1 strictly inside both (by more than
    // epsilon of each), or -1.
    private static function crossing(p0:VPP_Vec2, p1:VPP_Vec2, q0x:Number, q0y:Number, q1x:Number, q1y:Number):Number {
      var det:Number = (p1.y - p0.y) * (q1x - q0x) - (p1.x - p0.x) * (q1y - q0y);
      if (!(det * det > Config.epsilon * Config.epsilon)) return -1;
      var h:Number = 1 / det;
      var t:Number = ((q1y - q0y) * (p0.x - q0x) - (q1x - q0x) * (p0.y - q0y)) * h;
      if (!(Config.epsilon < t && t < 1 - Config.epsilon)) return -1;
      var u:Number = ((p1.y - p0.y) * (p0.x - q0x) - (p1.x - p0.x) * (p0.y - q0y)) * h;
      if (!(Config.epsilon < u && u < 1 - Config.epsilon)) return -1;
      return t;
    }

    private static function clearFlowpoly():void {
      while (flowpoly.head != null) {
        var v:VPP_Vec2 = flowpoly.pop_unsafe();
        if (!v._inuse) v.release();
      }
    }

    private static function near(a:VPP_Vec2, x:Number, y:Number):Boolean {
      return a != null && (x - a.x) * (x - a.x) + (y - a.y) * (y - a.y) < Config.epsilon;
    }

    // Two convex polygons share the whole of one when none of its vertices lies beyond the other's
    // edges; otherwise their boundaries are walked, following one while it runs inside the other and
    // switching at each crossing, until the walk is back at its start. A walk that finds no start or
    // no crossing (polygons meeting along part of an edge), or takes more steps than the two
    // boundaries have vertices twice over, ends with no overlap.
    private static function flowPolygons(p1:VPP_Polygon, p2:VPP_Polygon, arb:VPP_FluidArbiter):Boolean {
      var out2:Vector.<Boolean> = new Vector.<Boolean>(p2.edgeCnt);
      var out1:Vector.<Boolean> = new Vector.<Boolean>(p1.edgeCnt);
      flowMarks(p1, p2, out2);
      if (flowInside) return flowWholePolygon(p2, arb);
      if (flowApart) return false;
      flowMarks(p2, p1, out1);
      if (flowInside) return flowWholePolygon(p1, arb);
      if (flowApart) return false;
      clearFlowpoly();
      var v1:Vector.<VPP_Vec2> = vertices(p1);
      var v2:Vector.<VPP_Vec2> = vertices(p2);
      var walked:Vector.<VPP_Vec2> = null;
      var other:Vector.<VPP_Vec2> = null;
      var walkedOut:Vector.<Boolean> = null;
      var u:int = 0;
      var o:int = 0;
      var start:VPP_Vec2 = null;
      var wanted:int = 1;
      for (var i:int = 0; i < v2.length && walked == null; i++) {
        if (!out2[i]) {
          walked = v2;
          other = v1;
          walkedOut = out2;
          u = i;
        }
      }
      for (i = 0; i < v1.length && walked == null; i++) {
        if (!out1[i]) {
          walked = v1;
          other = v2;
          walkedOut = out1;
          u = i;
        }
      }
      if (walked != null) {
        start = walked[u];
        flowpoly.add(start);
      } else {
        for (i = 0; i < v1.length && walked == null; i++) {
          var a0:VPP_Vec2 = v1[i];
          var a1:VPP_Vec2 = v1[(i + 1) % v1.length];
          var best:Number = 2;
          var at:int = -1;
          for (var j:int = 0; j < v2.length; j++) {
            var b0:VPP_Vec2 = v2[j];
            var b1:VPP_Vec2 = v2[(j + 1) % v2.length];
            var t:Number = crossing(a0, a1, b0.x, b0.y, b1.x, b1.y);
            if (t >= 0 && t < best) {
              best = t;
              at = j;
            }
          }
          if (at >= 0) {
            start = VPP_Vec2.get(a0.x + best * (a1.x - a0.x), a0.y + best * (a1.y - a0.y));
            flowpoly.add(start);
            walked = v1;
            other = v2;
            walkedOut = out1;
            u = i;
            o = at;
            wanted = 2;
          }
        }
        if (walked == null) return false;
      }
      var otherOut:Vector.<Boolean> = walked == v1 ? out2 : out1;
      var closed:Boolean = false;
      for (var steps:int = 2 * (v1.length + v2.length); steps > 0 && !closed; steps--) {
        var g:VPP_Vec2 = flowpoly.head.elt;
        var wi:int = (u + 1) % walked.length;
        var w:VPP_Vec2 = walked[wi];
        if (!walkedOut[wi]) {
          if (near(start, w.x, w.y)) {
            closed = true;
          } else {
            flowpoly.add(w);
            u = wi;
            wanted = 1;
          }
          continue;
        }
        // The walk leaves the other polygon between g and w: the crossing with its boundary, counted
        // from the other's cursor.
        var threshold:Number = -1;
        var count:int = 0;
        var chosen:int = -1;
        var chosenT:Number = 0;
        for (var c:int = 0; c < other.length; c++) {
          var k:int = (o + c) % other.length;
          var t2:Number = crossing(other[k], other[(k + 1) % other.length], g.x, g.y, w.x, w.y);
          if (t2 < 0 || t2 < threshold) continue;
          if (count + 1 == wanted) {
            chosen = k;
            chosenT = t2;
            break;
          }
          count++;
          chosen = k;
          chosenT = t2;
          threshold = t2;
        }
        if (chosen < 0) return false;
        var q0:VPP_Vec2 = other[chosen];
        var q1:VPP_Vec2 = other[(chosen + 1) % other.length];
        var x:Number = q0.x + chosenT * (q1.x - q0.x);
        var y:Number = q0.y + chosenT * (q1.y - q0.y);
        if (near(start, x, y)) {
          closed = true;
          continue;
        }
        flowpoly.add(VPP_Vec2.get(x, y));
        var swap:Vector.<VPP_Vec2> = walked;
        walked = other;
        other = swap;
        var swapOut:Vector.<Boolean> = walkedOut;
        walkedOut = otherOut;
        otherOut = swapOut;
        u = chosen;
        o = wi;
        wanted = 2;
      }
      if (!closed || flowpoly.length < 3) return false;
      return flowOutline(arb);
    }

    private static function flowWholePolygon(p:VPP_Polygon, arb:VPP_FluidArbiter):Boolean {
      p.validate_worldCOM();
      p.validate_area_inertia();
      arb.overlap = p.area;
      arb.centroidx = p.worldCOMx;
      arb.centroidy = p.worldCOMy;
      return true;
    }

    // The area and centroid of the outline in `flowpoly`, which runs against the shapes' winding.
    private static function flowOutline(arb:VPP_FluidArbiter):Boolean {
      var sum:Number = 0;
      var mx:Number = 0;
      var my:Number = 0;
      var first:VNPNode_VPP_Vec2 = flowpoly.head;
      var last:VPP_Vec2 = first.elt;
      for (var n:VNPNode_VPP_Vec2 = first; n != null; n = n.next) last = n.elt;
      // The terms for points 1 .. m-1, then the one for point 0.
      var before:VPP_Vec2 = first.elt;
      for (var node:VNPNode_VPP_Vec2 = first.next; node != null; node = node.next) {
        var cur:VPP_Vec2 = node.elt;
        var after:VPP_Vec2 = node.next != null ? node.next.elt : first.elt;
        sum += cur.x * (after.y - before.y);
        var cr:Number = cur.x * after.y - after.x * cur.y;
        mx += (cur.x + after.x) * cr;
        my += (cur.y + after.y) * cr;
        before = cur;
      }
      var p0:VPP_Vec2 = first.elt;
      var p1:VPP_Vec2 = first.next.elt;
      sum += p0.x * (p1.y - last.y);
      var c0:Number = p0.x * p1.y - p1.x * p0.y;
      mx += (p0.x + p1.x) * c0;
      my += (p0.y + p1.y) * c0;
      var area:Number = 0.5 * sum;
      var k:Number = 1 / (6 * area);
      arb.overlap = -area;
      arb.centroidx = mx * k;
      arb.centroidy = my * k;
      return true;
    }

    // Circle and polygon: the ends of the circle's arcs on the shared region's boundary, two at a
    // time (the point where the boundary left the disc, then where it entered again).
    public static var flowsegs:VNPList_VPP_Vec2 = new VNPList_VPP_Vec2();

    // Where the segment q->w meets the circle: the nearer root past q, else the farther.
    private static var meetX:Number = 0;
    private static var meetY:Number = 0;

    private static function meet(qx:Number, qy:Number, w:VPP_Vec2, c:VPP_Circle):void {
      var dx:Number = w.x - qx;
      var dy:Number = w.y - qy;
      var ox:Number = qx - c.worldCOMx;
      var oy:Number = qy - c.worldCOMy;
      var alpha:Number = dx * dx + dy * dy;
      var beta:Number = 2 * (ox * dx + oy * dy);
      var kappa:Number = ox * ox + oy * oy - c.radius * c.radius;
      var root:Number = Math.sqrt(beta * beta - 4 * alpha * kappa);
      var k:Number = 1 / (2 * alpha);
      var t:Number = (-beta - root) * k;
      if (t < Config.epsilon) t = (-beta + root) * k;
      meetX = qx + t * dx;
      meetY = qy + t * dy;
    }

    // The region a disc and a convex polygon share: the polygon's vertices in the disc and the points
    // where its boundary crosses the circle, walked in order, plus one circular segment for every arc
    // of the circle on the region's boundary, the arc back to the start included when the walk met
    // the circle only through edges cutting it as chords. An edge whose end lies in the disc is
    // followed into it even when the disc reaches past its line by no more than epsilon.
    private static function flowCirclePolygon(c:VPP_Circle, p:VPP_Polygon, arb:VPP_FluidArbiter):Boolean {
      var cx:Number = c.worldCOMx;
      var cy:Number = c.worldCOMy;
      var r:Number = c.radius;
      var n:int = p.edgeCnt;
      var edgeIn:Vector.<Boolean> = new Vector.<Boolean>(n);
      var vertexIn:Vector.<Boolean> = new Vector.<Boolean>(n);
      var verts:Vector.<VPP_Vec2> = vertices(p);
      var edges:Vector.<VPP_Edge> = new Vector.<VPP_Edge>();
      var contained:Boolean = true;
      var i:int = 0;
      for (var node:VNPNode_VPP_Edge = p.edges.head; node != null; node = node.next) {
        var e:VPP_Edge = node.elt;
        edges.push(e);
        var d:Number = e.gnormx * cx + e.gnormy * cy;
        if (d > e.gprojection + r) return false;
        if (d + r > e.gprojection + Config.epsilon) {
          edgeIn[i] = true;
          contained = false;
        }
        i++;
      }
      if (contained) return flowWhole(c, arb);
      var face:VPP_Edge = deepestFace(cx, cy, r, p);
      if (face == null) return false;
      if (faceSide != 0) {
        var corner:VPP_Vec2 = faceSide < 0 ? face.gp0 : face.gp1;
        if ((corner.x - cx) * (corner.x - cx) + (corner.y - cy) * (corner.y - cy) > r * r) return false;
      }
      var last:int = -1;
      var count:int = 0;
      for (i = 0; i < n; i++) {
        var v:VPP_Vec2 = verts[i];
        if ((v.x - cx) * (v.x - cx) + (v.y - cy) * (v.y - cy) <= r * r) {
          vertexIn[i] = true;
          last = i;
          count++;
        }
      }
      if (count == n) return flowWholePolygon(p, arb);
      clearFlowpoly();
      flowsegs.clear();
      var start:VPP_Vec2 = null;
      var u:int = 0;
      var inside:Boolean = last >= 0;
      var chordsOnly:Boolean = !inside;
      if (inside) {
        start = verts[last];
        flowpoly.add(start);
        u = last;
      }
      var finished:Boolean = false;
      while (!finished) {
        if (inside) {
          var j:int = (u + 1) % n;
          var w:VPP_Vec2 = verts[j];
          if (vertexIn[j]) {
            if (near(start, w.x, w.y)) {
              finished = true;
            } else {
              flowpoly.add(w);
              u = j;
            }
            continue;
          }
          var g:VPP_Vec2 = flowpoly.head.elt;
          meet(g.x, g.y, w, c);
          if (near(start, meetX, meetY)) {
            finished = true;
            continue;
          }
          flowpoly.add(VPP_Vec2.get(meetX, meetY));
          u = j;
          inside = false;
          continue;
        }
        // Outside the disc: the edges from u on, each once, for one entering or cutting the disc.
        var entered:Boolean = false;
        for (var step:int = 0; step < n && !finished && !entered; step++) {
          var k:int = (u + step) % n;
          var b:int = (k + 1) % n;
          if (!edgeIn[k] && !vertexIn[b]) continue;
          var a0:VPP_Vec2 = verts[k];
          var b0:VPP_Vec2 = verts[b];
          if (vertexIn[b]) {
            meet(a0.x, a0.y, b0, c);
            if (near(start, meetX, meetY)) {
              finished = true;
              continue;
            }
            var x:VPP_Vec2 = VPP_Vec2.get(meetX, meetY);
            flowsegs.add(flowpoly.head.elt);
            flowsegs.add(x);
            flowpoly.add(x);
            u = k;
            inside = true;
            entered = true;
            continue;
          }
          var dx:Number = b0.x - a0.x;
          var dy:Number = b0.y - a0.y;
          var ox:Number = a0.x - cx;
          var oy:Number = a0.y - cy;
          var alpha:Number = dx * dx + dy * dy;
          var beta:Number = 2 * (ox * dx + oy * dy);
          var kappa:Number = ox * ox + oy * oy - r * r;
          var disc:Number = beta * beta - 4 * alpha * kappa;
          var t0:Number = 10;
          var t1:Number = 0;
          var two:Boolean = false;
          // A chord shorter than epsilon of the radius only touches the circle; the test is relative
          // so that small shapes keep their real chords.
          if (disc < 0) {
            t0 = 10;
          } else if (disc < Config.epsilon * Config.epsilon * alpha * r * r) {
            t0 = t1 = -beta / (2 * alpha);
          } else {
            var root:Number = Math.sqrt(disc);
            var h:Number = 1 / (2 * alpha);
            t0 = (-beta - root) * h;
            t1 = (-beta + root) * h;
            two = true;
          }
          if (!(t0 < 1 - Config.epsilon && t1 > Config.epsilon)) continue;
          var x0x:Number = a0.x + t0 * dx;
          var x0y:Number = a0.y + t0 * dy;
          if (near(start, x0x, x0y)) {
            finished = true;
            continue;
          }
          var x0:VPP_Vec2 = VPP_Vec2.get(x0x, x0y);
          if (flowpoly.head != null) {
            flowsegs.add(flowpoly.head.elt);
            flowsegs.add(x0);
          }
          flowpoly.add(x0);
          if (start == null) start = x0;
          if (two) flowpoly.add(VPP_Vec2.get(a0.x + t1 * dx, a0.y + t1 * dy));
        }
        if (!entered) finished = true;
      }
      if (flowpoly.head == null) return false;
      var area:Number = 0;
      var mx:Number = 0;
      var my:Number = 0;
      // One point: the polygon touches the circle there; the disc is shared when its centre lies in
      // the polygon.
      if (flowpoly.length == 1) {
        for each (var f:VPP_Edge in edges) if (f.gnormx * cx + f.gnormy * cy > f.gprojection) return false;
        return flowWhole(c, arb);
      }
      if (flowpoly.length == 2) {
        flowsegs.add(flowpoly.head.elt);
        flowsegs.add(flowpoly.head.next.elt);
      } else {
        flowOutline(arb);
        area = arb.overlap;
        mx = arb.centroidx * area;
        my = arb.centroidy * area;
        if (chordsOnly) {
          flowsegs.add(flowpoly.head.elt);
          flowsegs.add(start);
        }
      }
      while (flowsegs.head != null) {
        var sp:VPP_Vec2 = flowsegs.pop_unsafe();
        var sq:VPP_Vec2 = flowsegs.pop_unsafe();
        var ex:Number = sq.x - sp.x;
        var ey:Number = sq.y - sp.y;
        // An exact length: the fast reciprocal square root's 0.2 % would move the chord and its
        // segment's area by about as much.
        var rho:Number = 1 / Math.sqrt(ex * ex + ey * ey);
        var mxn:Number = -ey * rho;
        var myn:Number = ex * rho;
        var delta:Number = mxn * ((sp.x + sq.x) * 0.5 - cx) + myn * ((sp.y + sq.y) * 0.5 - cy);
        segment(r, delta);
        area += segmentArea;
        mx += (cx + mxn * segmentCentre) * segmentArea;
        my += (cy + myn * segmentCentre) * segmentArea;
      }
      arb.overlap = area;
      arb.centroidx = mx * (1 / area);
      arb.centroidy = my * (1 / area);
      return true;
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
        var face:VPP_Edge = deepestFace(c.worldCOMx, c.worldCOMy, c.radius, s2.polygon);
        if (face == null) return false;
        if (faceSide == 0) return true;
        var v:VPP_Vec2 = faceSide < 0 ? face.gp0 : face.gp1;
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
          if (e.gnormx * s2.worldCOMx + e.gnormy * s2.worldCOMy + s2.radius > e.gprojection) return false;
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

    // Whether the segment from (ax, ay) to (bx, by), or the point when the two ends are one, touches
    // the shape, boundaries included: the query regions without area. A polygon clips the segment
    // against each edge's half-plane; a circle measures its centre's distance to the nearest point.
    public static function segmentTouches(s:VPP_Shape, ax:Number, ay:Number, bx:Number, by:Number):Boolean {
      var dx:Number = bx - ax;
      var dy:Number = by - ay;
      if (s.polygon == null) {
        var c:VPP_Circle = s.circle;
        var len2:Number = dx * dx + dy * dy;
        var t:Number = len2 == 0 ? 0 : ((c.worldCOMx - ax) * dx + (c.worldCOMy - ay) * dy) / len2;
        t = t < 0 ? 0 : t > 1 ? 1 : t;
        var ex:Number = ax + t * dx - c.worldCOMx;
        var ey:Number = ay + t * dy - c.worldCOMy;
        return ex * ex + ey * ey <= c.radius * c.radius;
      }
      var t0:Number = 0;
      var t1:Number = 1;
      for (var node:VNPNode_VPP_Edge = s.polygon.edges.head; node != null; node = node.next) {
        var e:VPP_Edge = node.elt;
        var room:Number = e.gprojection - (e.gnormx * ax + e.gnormy * ay);
        var rate:Number = e.gnormx * dx + e.gnormy * dy;
        if (rate == 0) {
          if (room < 0) return false;
        } else if (rate > 0) {
          if (room / rate < t1) t1 = room / rate;
        } else if (room / rate > t0) {
          t0 = room / rate;
        }
        if (t0 > t1) return false;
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

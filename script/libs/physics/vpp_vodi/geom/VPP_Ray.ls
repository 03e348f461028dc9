// The engine's record of a ray: the origin and direction vectors script code sees, copies of them
// that the cast code reads, and what the cast code derives from the unit direction (its left normal,
// their absolute values, the reciprocals), computed once per change of the direction; and the ray's
// tests against boxes, circles and polygons. The tests read the fields as they are: a cast calls
// `validate_dir()` first. Distances are lengths along the ray from its origin, up to `maxdist`.
// `inner` asks for hits from inside a shape as well (the ray leaving it); a single-hit test reports
// only a hit strictly closer than `mint`, the best distance its caller has so far.
package vpp_vodi.geom {
  import vodi.Config;
  import vodi.geom.RayResult;
  import vodi.geom.RayResultList;
  import vodi.geom.Vec2;

  import vpp_vodi.shape.VPP_Circle;
  import vpp_vodi.shape.VPP_Edge;
  import vpp_vodi.shape.VPP_Polygon;
  import vpp_vodi.util.VNPList_RayResult;
  import vpp_vodi.util.VNPNode_RayResult;
  import vpp_vodi.util.VNPNode_VPP_Edge;

  public final class VPP_Ray {
    // A maximum distance at or above this is unbounded.
    public static const UNBOUNDED:Number = 1.79e308;

    public var origin:Vec2;
    public var direction:Vec2;
    public var originx:Number = 0;
    public var originy:Number = 0;
    public var dirx:Number = 0;
    public var diry:Number = 0;
    public var zip_dir:Boolean = false;
    public var normalx:Number = 0;
    public var normaly:Number = 0;
    public var absnormalx:Number = 0;
    public var absnormaly:Number = 0;
    public var idirx:Number = 0;
    public var idiry:Number = 0;
    public var maxdist:Number = 0;
    public var userData:* = null;

    public function VPP_Ray() {
      origin = Vec2.get(0, 0);
      origin.vpp_inner._invalidate = origin_invalidate;
      direction = Vec2.get(0, 0);
      direction.vpp_inner._invalidate = direction_invalidate;
    }

    public function origin_invalidate(v:VPP_Vec2):void {
      originx = v.x;
      originy = v.y;
    }

    public function direction_invalidate(v:VPP_Vec2):void {
      dirx = v.x;
      diry = v.y;
      zip_dir = true;
    }

    // Makes the direction a unit vector and derives the rest from it. A zero direction stays zero,
    // with a zero normal and infinite reciprocals, so that it reaches nothing and no NaN comes of it.
    public function validate_dir():void {
      if (!zip_dir) return;
      zip_dir = false;
      var len:Number = Math.sqrt(dirx * dirx + diry * diry);
      if (len == 0) {
        dirx = 0;
        diry = 0;
      } else {
        var k:Number = 1 / len;
        diry = k * diry;
        dirx = dirx * k;
      }
      normalx = -diry;
      normaly = dirx;
      idiry = 1 / diry;
      idirx = 1 / dirx;
      absnormalx = Math.abs(normalx);
      absnormaly = Math.abs(normaly);
    }

    // The box from the origin to the far point, the far point of an unbounded ray at the limit of
    // the numbers along each axis it moves on.
    public function rayAABB():VPP_AABB {
      var farx:Number;
      var fary:Number;
      if (maxdist >= UNBOUNDED) {
        farx = dirx > 0 ? UNBOUNDED : dirx < 0 ? -UNBOUNDED : originx;
        fary = diry > 0 ? UNBOUNDED : diry < 0 ? -UNBOUNDED : originy;
      } else {
        farx = originx + maxdist * dirx;
        fary = originy + maxdist * diry;
      }
      return VPP_AABB.get(farx < originx ? farx : originx, fary < originy ? fary : originy,
                          farx < originx ? originx : farx, fary < originy ? originy : fary);
    }

    // Whether the ray's line, both ways from the origin, crosses the box [minx, maxx] x [miny, maxy]:
    // the cheap rejection before `aabbsect`. The boxes come as their coordinates, so that a tree
    // node's box is tested from the node's own fields.
    public function aabbtest(minx:Number, miny:Number, maxx:Number, maxy:Number):Boolean {
      var cx:Number = (minx + maxx) * 0.5;
      var cy:Number = (miny + maxy) * 0.5;
      var hx:Number = (maxx - minx) * 0.5;
      var hy:Number = (maxy - miny) * 0.5;
      return Math.abs(normalx * (originx - cx) + normaly * (originy - cy)) < hx * absnormalx + hy * absnormaly;
    }

    // The distance at which the ray enters the box: 0 from inside, -1 when it misses within `maxdist`.
    // It enters through the near side of the x slab or else of the y slab.
    public function aabbsect(minx:Number, miny:Number, maxx:Number, maxy:Number):Number {
      if (originx >= minx && originx <= maxx && originy >= miny && originy <= maxy) return 0;
      if (dirx >= 0 && originx >= maxx || dirx <= 0 && originx <= minx) return -1;
      if (diry >= 0 && originy >= maxy || diry <= 0 && originy <= miny) return -1;
      var t:Number;
      if (dirx != 0) {
        t = ((dirx > 0 ? minx : maxx) - originx) * idirx;
        if (t >= 0 && t <= maxdist) {
          var y:Number = originy + t * diry;
          if (y >= miny && y <= maxy) return t;
        }
      }
      if (diry == 0) return -1;
      t = ((diry > 0 ? miny : maxy) - originy) * idiry;
      if (t >= 0 && t <= maxdist) {
        var x:Number = originx + t * dirx;
        if (x >= minx && x <= maxx) return t;
      }
      return -1;
    }

    // The roots of |o + t d - c|^2 = r^2 for a circle, its world centre brought up to date: `circleB`
    // and `circleD` the half linear term and discriminant of A t^2 + B t + C, A in `circleA`.
    private var circleA:Number = 0;
    private var circleB:Number = 0;
    private var circleD:Number = 0;

    private function circleRoots(c:VPP_Circle):void {
      c.validate_worldCOM();
      var wx:Number = originx - c.worldCOMx;
      var wy:Number = originy - c.worldCOMy;
      circleA = dirx * dirx + diry * diry;
      circleB = 2 * (wx * dirx + wy * diry);
      circleD = circleB * circleB - 4 * circleA * (wx * wx + wy * wy - c.radius * c.radius);
    }

    // A ray result at distance t on the circle, with the outward normal there, or the inward one for
    // a hit from inside.
    private function circleHit(c:VPP_Circle, t:Number, inner:Boolean):RayResult {
      var nx:Number = originx + t * dirx - c.worldCOMx;
      var ny:Number = originy + t * diry - c.worldCOMy;
      var k:Number = (inner ? -1 : 1) / Math.sqrt(nx * nx + ny * ny);
      return VPP_ConvexRayResult.getRay(Vec2.get(nx * k, ny * k), t, inner, c.outer);
    }

    // The first hit with the circle: where the ray enters it, or, from inside and only when `inner`
    // asks, where it leaves. An entry at or beyond `mint` is no hit, and then the exit is not tried.
    public function circlesect(c:VPP_Circle, inner:Boolean, mint:Number):RayResult {
      circleRoots(c);
      if (circleD < 0) return null;
      var t:Number;
      if (circleD == 0) {
        t = -circleB / (2 * circleA);
        return t > 0 && t < mint && t <= maxdist ? circleHit(c, t, false) : null;
      }
      var q:Number = Math.sqrt(circleD);
      t = (-circleB - q) / (2 * circleA);
      if (t > 0) return t < mint && t <= maxdist ? circleHit(c, t, false) : null;
      t = (q - circleB) / (2 * circleA);
      return inner && t > 0 && t < mint && t <= maxdist ? circleHit(c, t, true) : null;
    }

    // Every hit with the circle into `list`: the entry, and the exit as well when `inner` asks.
    public function circlesect2(c:VPP_Circle, inner:Boolean, list:RayResultList):void {
      circleRoots(c);
      if (circleD < 0) return;
      var t:Number;
      if (circleD == 0) {
        t = -circleB / (2 * circleA);
        if (t > 0 && t <= maxdist) insertHit(list, circleHit(c, t, false));
        return;
      }
      var q:Number = Math.sqrt(circleD);
      t = (-circleB - q) / (2 * circleA);
      if (t > 0 && t <= maxdist) insertHit(list, circleHit(c, t, false));
      t = (q - circleB) / (2 * circleA);
      if (inner && t > 0 && t <= maxdist) insertHit(list, circleHit(c, t, true));
    }

    // The crossing of the ray with one polygon edge from u to v, when the edge is not parallel to it:
    // `edgeT` the distance along the ray and `edgeCounts` whether the crossing lies on the edge, its
    // ends widened by `Config.epsilon`.
    private var edgeT:Number = 0;
    private var edgeCounts:Boolean = false;

    private function edgeCrossing(u:VPP_Vec2, v:VPP_Vec2):Boolean {
      var sx:Number = v.x - u.x;
      var sy:Number = v.y - u.y;
      var den:Number = dirx * sy - diry * sx;
      if (den * den <= Config.epsilon) return false;
      var wx:Number = u.x - originx;
      var wy:Number = u.y - originy;
      edgeT = (sy * wx - sx * wy) / den;
      var along:Number = (diry * wx - dirx * wy) / den;
      edgeCounts = along > -Config.epsilon && along < 1 + Config.epsilon;
      return true;
    }

    // Whether an edge takes part: every edge with `inner`, else only the faces turned to the ray.
    private function faces(e:VPP_Edge, inner:Boolean):Boolean {
      return inner || e.gnormx * dirx + e.gnormy * diry < 0;
    }

    // A ray result at distance t on a polygon's edge: a ray leaving through the edge hits it from
    // inside, with the normal turned inwards.
    private function edgeHit(p:VPP_Polygon, e:VPP_Edge, t:Number):RayResult {
      var leaving:Boolean = e.gnormx * dirx + e.gnormy * diry > 0;
      var k:Number = leaving ? -1 : 1;
      return VPP_ConvexRayResult.getRay(Vec2.get(e.gnormx * k, e.gnormy * k), t, leaving, p.outer);
    }

    // The nearest edge crossing closer than `mint` (the first edge of equal distance wins).
    public function polysect(p:VPP_Polygon, inner:Boolean, mint:Number):RayResult {
      var best:Number = mint;
      var hit:VPP_Edge = null;
      var u:VPP_Vec2 = p.gverts.next;
      for (var node:VNPNode_VPP_Edge = p.edges.head; node != null; node = node.next) {
        var v:VPP_Vec2 = u.next == null ? p.gverts.next : u.next;
        var e:VPP_Edge = node.elt;
        if (faces(e, inner) && edgeCrossing(u, v) && edgeCounts && edgeT > 0 && edgeT < best && edgeT <= maxdist) {
          best = edgeT;
          hit = e;
        }
        u = v;
      }
      return hit == null ? null : edgeHit(p, hit, best);
    }

    // The nearest and the farthest edge crossing into `list`, the farthest only when it is another
    // edge: a ray through the polygon with `inner` gets its entry and its exit.
    public function polysect2(p:VPP_Polygon, inner:Boolean, list:RayResultList):void {
      var tmin:Number = UNBOUNDED;
      var tmax:Number = -1;
      var nearest:VPP_Edge = null;
      var farthest:VPP_Edge = null;
      var u:VPP_Vec2 = p.gverts.next;
      for (var node:VNPNode_VPP_Edge = p.edges.head; node != null; node = node.next) {
        var v:VPP_Vec2 = u.next == null ? p.gverts.next : u.next;
        var e:VPP_Edge = node.elt;
        if (faces(e, inner) && edgeCrossing(u, v) && edgeT > 0 && edgeT <= maxdist && (edgeT < tmin || edgeT > tmax) &&
            edgeCounts) {
          if (edgeT < tmin) {
            tmin = edgeT;
            nearest = e;
          }
          if (edgeT > tmax) {
            tmax = edgeT;
            farthest = e;
          }
        }
        u = v;
      }
      if (nearest == null) return;
      insertHit(list, edgeHit(p, nearest, tmin));
      if (farthest != nearest) insertHit(list, edgeHit(p, farthest, tmax));
    }

    // Puts a hit into the list's nodes in ascending order of distance, after those of equal distance.
    private static function insertHit(list:RayResultList, hit:RayResult):void {
      var nodes:VNPList_RayResult = list.vpp_inner.inner;
      var t:Number = hit.vpp_inner.toiDistance;
      var pre:VNPNode_RayResult = null;
      for (var node:VNPNode_RayResult = nodes.head; node != null && node.elt.vpp_inner.toiDistance <= t; node = node.next) {
        pre = node;
      }
      nodes.insert(pre, hit);
    }
  }
}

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
  import vpp_vodi.shape.VPP_Polygon;
  import vpp_vodi.util.VNPList_RayResult;
  import vpp_vodi.util.VNPNode_RayResult;

  public final class VPP_Ray {
    // A maximum distance at or above this is unbounded.
    public static const UNBOUNDED:Number = 1.79e308;

    // An object's slots lie in declaration order within each kind (4-byte values, references,
    // numbers): the fields a shape cast reads and writes are declared first, so that a cast touches
    // two cache lines of the ray rather than four.
    public var zip_dir:Boolean = false;
    public var origin:Vec2;
    public var direction:Vec2;
    public var userData:* = null;
    public var originx:Number = 0;
    public var originy:Number = 0;
    public var dirx:Number = 0;
    public var diry:Number = 0;
    public var maxdist:Number = 0;

    // What a cast found (`circleCast`, `polyCast`, and the hits the list tests put into their lists):
    // the unit normal at the hit, outward, or inward for a hit from inside (`hitInner`).
    public var hitnx:Number = 0;
    public var hitny:Number = 0;
    public var hitInner:Boolean = false;

    // The last `polyCast`'s farthest crossing: its edge's position in the polygon's flat world data
    // (-1 for none) and its distance.
    private var farEdge:int = -1;
    private var farT:Number = 0;

    public var normalx:Number = 0;
    public var normaly:Number = 0;
    public var absnormalx:Number = 0;
    public var absnormaly:Number = 0;
    public var idirx:Number = 0;
    public var idiry:Number = 0;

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

    // The normal of the hit at distance t on the circle; answers t.
    private function circleNormal(c:VPP_Circle, t:Number, inner:Boolean):Number {
      var nx:Number = originx + t * dirx - c.worldCOMx;
      var ny:Number = originy + t * diry - c.worldCOMy;
      var k:Number = (inner ? -1 : 1) / Math.sqrt(nx * nx + ny * ny);
      hitnx = nx * k;
      hitny = ny * k;
      hitInner = inner;
      return t;
    }

    // The public result of the last hit found, at distance t on `shape`.
    private function hitResult(t:Number, shape:Object):RayResult {
      return VPP_ConvexRayResult.getRay(Vec2.get(hitnx, hitny), t, hitInner, shape);
    }

    // The distance of the first hit with the circle, -1 for none, its normal in `hitnx`, `hitny`: where
    // the ray enters it, or, from inside and only when `inner` asks, where it leaves. An entry at or
    // beyond `mint` is no hit, and then the exit is not tried. The hits are the roots of
    // A t^2 + B t + C = 0, with w = o - c, A = d.d, B = 2 w.d and C = w.w - r^2: A, B and the
    // discriminant stay in locals (`circlesect2` solves the same equation in its own), since fields, or
    // a shared helper's call, would cost each cast more than the few products do. The circle's world
    // centre must be current, as the ray's direction must (its caller validates both): the cast calls
    // nothing, so it runs without a frame, and a compiled caller of another block runs a copy of it.
    public function circleCast(c:VPP_Circle, inner:Boolean, mint:Number):Number {
      var wx:Number = originx - c.worldCOMx;
      var wy:Number = originy - c.worldCOMy;
      var a:Number = dirx * dirx + diry * diry;
      var b:Number = 2 * (wx * dirx + wy * diry);
      var d:Number = b * b - 4 * a * (wx * wx + wy * wy - c.radius * c.radius);
      if (d < 0) return -1;
      var t:Number;
      var leaving:Boolean = false;
      if (d == 0) {
        t = -b / (2 * a);
      } else {
        var q:Number = Math.sqrt(d);
        t = (-b - q) / (2 * a);
        if (!(t > 0)) {
          if (!inner) return -1;
          t = (q - b) / (2 * a);
          leaving = true;
        }
      }
      if (!(t > 0 && t < mint && t <= maxdist)) return -1;
      var nx:Number = originx + t * dirx - c.worldCOMx;
      var ny:Number = originy + t * diry - c.worldCOMy;
      var k:Number = (leaving ? -1 : 1) / Math.sqrt(nx * nx + ny * ny);
      hitnx = nx * k;
      hitny = ny * k;
      hitInner = leaving;
      return t;
    }

    // The first hit with the circle as a ray result, null for none (`circleCast`).
    public function circlesect(c:VPP_Circle, inner:Boolean, mint:Number):RayResult {
      if (c.zip_worldCOM) c.validate_worldCOM();
      var t:Number = circleCast(c, inner, mint);
      return t < 0 ? null : hitResult(t, c.outer);
    }

    // Every hit with the circle into `list`: the entry, and the exit as well when `inner` asks.
    public function circlesect2(c:VPP_Circle, inner:Boolean, list:RayResultList):void {
      if (c.zip_worldCOM) c.validate_worldCOM();
      var wx:Number = originx - c.worldCOMx;
      var wy:Number = originy - c.worldCOMy;
      var a:Number = dirx * dirx + diry * diry;
      var b:Number = 2 * (wx * dirx + wy * diry);
      var d:Number = b * b - 4 * a * (wx * wx + wy * wy - c.radius * c.radius);
      if (d < 0) return;
      var t:Number;
      if (d == 0) {
        t = -b / (2 * a);
        if (t > 0 && t <= maxdist) insertHit(list, hitResult(circleNormal(c, t, false), c.outer));
        return;
      }
      var q:Number = Math.sqrt(d);
      t = (-b - q) / (2 * a);
      if (t > 0 && t <= maxdist) insertHit(list, hitResult(circleNormal(c, t, false), c.outer));
      t = (q - b) / (2 * a);
      if (inner && t > 0 && t <= maxdist) insertHit(list, hitResult(circleNormal(c, t, true), c.outer));
    }

    // The normal of the hit at distance t on the edge of world normal (nx, ny): a ray leaving through
    // the edge hits it from inside, with the normal turned inwards. Answers t. `polysect2` reads the
    // normal of its farthest crossing from the flat world data (`polyCast` turns its nearest one in
    // place, the same way), so that this body reads no vector and runs without a frame.
    private function edgeNormal(nx:Number, ny:Number, t:Number):Number {
      var leaving:Boolean = nx * dirx + ny * diry > 0;
      var k:Number = leaving ? -1 : 1;
      hitnx = nx * k;
      hitny = ny * k;
      hitInner = leaving;
      return t;
    }

    // The distance of the nearest edge crossing closer than `mint` (the first edge of equal distance
    // wins), -1 for none, its normal in `hitnx`, `hitny`; the farthest crossing, whatever `mint`, in
    // `farEdge` and `farT` (the first edge of equal distance again). An edge takes part when `inner`
    // asks, else only when it faces the ray; a crossing counts on the edge, its ends widened by
    // `Config.epsilon`, when the edge is not parallel to the ray. The loop reads the polygon's flat
    // world data and the ray's fields, read once, alone, with the bounds of the widened ends worked
    // out before it; it tests an edge's facing before `inner`, so that an edge facing the ray takes
    // one test; and it carries only the positions of the nearest and farthest edges: the hit's
    // normal is read back from the flat data after it, and turned there as `edgeNormal` turns it,
    // in place, so that the cast calls nothing on its way.
    public function polyCast(p:VPP_Polygon, inner:Boolean, mint:Number):Number {
      var best:Number = mint;
      var hit:int = -1;
      var far:Number = -1;
      var farAt:int = -1;
      var epsilon:Number = Config.epsilon;
      var alongFrom:Number = -epsilon;
      var alongTo:Number = 1 + epsilon;
      var ox:Number = originx;
      var oy:Number = originy;
      var dx:Number = dirx;
      var dy:Number = diry;
      var reach:Number = maxdist;
      if (p.zip_flat) p.writeFlat();
      var lines:Vector.<Number> = p.gflat;
      var end:int = p.edgeCnt * 5;
      for (var at:int = 0; at < end; at += 5) {
        var nx:Number = lines[int(at + 2)];
        var ny:Number = lines[int(at + 3)];
        if (!(nx * dx + ny * dy < 0) && !inner) continue;
        var ux:Number = lines[at];
        var uy:Number = lines[int(at + 1)];
        var sx:Number = lines[int(at + 5)] - ux;
        var sy:Number = lines[int(at + 6)] - uy;
        var den:Number = dx * sy - dy * sx;
        if (den * den <= epsilon) continue;
        var wx:Number = ux - ox;
        var wy:Number = uy - oy;
        var t:Number = (sy * wx - sx * wy) / den;
        if (!(t > 0 && t <= reach)) continue;
        var along:Number = (dy * wx - dx * wy) / den;
        if (!(along > alongFrom && along < alongTo)) continue;
        if (t < best) {
          best = t;
          hit = at;
        }
        if (t > far) {
          far = t;
          farAt = at;
        }
      }
      farEdge = farAt;
      farT = far;
      if (hit < 0) return -1;
      var hitx:Number = lines[int(hit + 2)];
      var hity:Number = lines[int(hit + 3)];
      var leaving:Boolean = hitx * dx + hity * dy > 0;
      var k:Number = leaving ? -1 : 1;
      hitnx = hitx * k;
      hitny = hity * k;
      hitInner = leaving;
      return best;
    }

    // The nearest edge crossing as a ray result, null for none (`polyCast`).
    public function polysect(p:VPP_Polygon, inner:Boolean, mint:Number):RayResult {
      var t:Number = polyCast(p, inner, mint);
      return t < 0 ? null : hitResult(t, p.outer);
    }

    // The nearest and the farthest edge crossing into `list`, the farthest only when it is another
    // edge: a ray through the polygon with `inner` gets its entry and its exit.
    public function polysect2(p:VPP_Polygon, inner:Boolean, list:RayResultList):void {
      var t:Number = polyCast(p, inner, UNBOUNDED);
      if (t < 0) return;
      insertHit(list, hitResult(t, p.outer));
      // The first edge at the largest distance is the nearest one only when every crossing is at `t`.
      if (farT > t) {
        var lines:Vector.<Number> = p.gflat;
        insertHit(list, hitResult(edgeNormal(lines[int(farEdge + 2)], lines[int(farEdge + 3)], farT), p.outer));
      }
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

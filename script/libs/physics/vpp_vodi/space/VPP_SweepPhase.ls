// The sweep-and-prune broad phase: every shape of the space has a record in one doubly linked list,
// kept in ascending order of the left edge (`minx`) of the shapes' own boxes by an insertion sort at
// the start of each step and each query (cheap: the order changes little between them). Pair finding
// sweeps the list once from left to right; the queries walk the stretch of it that can reach their
// region or ray. New records stand at the head until the next sort.
//
// The sort keeps records of equal `minx` in their order, so sorting a list that nothing changed
// since its last sort leaves it as it is: `changes` counts what can disturb the order (a record
// added or removed, a member's box recomputed or synchronised), and a sort that finds the count where
// the last sort left it is skipped.
//
// A list that one query left as the next one finds it gets an index (rebuilt after the next change):
// the records by position, with the largest left and right edges of the records up to each position.
// A query bisects it for where its walk can start instead of walking from the head: the records
// before that start end left of the query's box, so none of them meets it, and none of them would
// have ended the walk. The walks visit the same records that can answer, in the same order.
//
// Invariant: after a sort, `list` is ordered by `aabb.minx`, records of equal `minx` keeping their
// order; every record's shape belongs to a body of the space.
package vpp_vodi.space {
  import vodi.geom.RayResult;
  import vodi.geom.RayResultList;
  import vodi.phys.BodyList;
  import vodi.shape.ShapeList;

  import vpp_vodi.dynamics.VPP_InteractionFilter;
  import vpp_vodi.geom.VPP_AABB;
  import vpp_vodi.geom.VPP_Ray;
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.util.VPP_Flags;

  public class VPP_SweepPhase extends VPP_Broadphase {
    public var list:VPP_SweepData = null;
    public var changes:int = 0;
    private var sortedAt:int = -1;
    // The index: valid while `indexedAt` equals `changes`; `queriedAt` is the count the latest query
    // found. `lefts[i]` and `rights[i]` are the largest `minx` and `maxx` of the records at positions
    // 0 to i, NaN from the first record with a NaN there on.
    private var indexedAt:int = -1;
    private var queriedAt:int = -1;
    private var order:Vector.<VPP_SweepData> = new Vector.<VPP_SweepData>();
    private var lefts:Vector.<Number> = new Vector.<Number>();
    private var rights:Vector.<Number> = new Vector.<Number>();

    public function VPP_SweepPhase(space:VPP_BroadphaseSpace) {
      super();
      this.space = space;
      is_sweep = true;
    }

    // The new record goes to the head; the next sort moves it to its place.
    override public function __insert(shape:VPP_Shape):void {
      var d:VPP_SweepData = VPP_SweepData.take();
      shape.sweep = d;
      d.shape = shape;
      d.aabb = shape.aabb;
      d.phase = this;
      d.next = list;
      if (list != null) list.prev = d;
      list = d;
      changes++;
    }

    override public function __remove(shape:VPP_Shape):void {
      var d:VPP_SweepData = shape.sweep;
      if (d.prev != null) d.prev.next = d.next; else list = d.next;
      if (d.next != null) d.next.prev = d.prev;
      d.release();
      changes++;
    }

    // Every shape leaves the space once, in list order, and its record goes back to the pool.
    override public function clear():void {
      while (list != null) {
        var shape:VPP_Shape = list.shape;
        shape.removedFromSpace();
        __remove(shape);
      }
    }

    override public function sync_broadphase():void {
      space.validation();
      sort();
    }

    // Insertion sort: each record after the first moves back past the records whose `minx` is
    // greater than its own; nothing to do when nothing changed since the last sort.
    private function sort():void {
      if (sortedAt == changes) return;
      sortedAt = changes;
      if (list == null) return;
      var b:VPP_SweepData = list.next;
      while (b != null) {
        var following:VPP_SweepData = b.next;
        var x:Number = b.aabb.minx;
        var d:VPP_SweepData = b.prev;
        if (!(d.aabb.minx > x)) {
          b = following;
          continue;
        }
        while (d.prev != null && d.prev.aabb.minx > x) d = d.prev;
        // Out of its place (it has a predecessor, and a successor unless it was last) ...
        b.prev.next = following;
        if (following != null) following.prev = b.prev;
        // ... and in just in front of d.
        b.prev = d.prev;
        if (d.prev != null) d.prev.next = b; else list = b;
        b.next = d;
        d.prev = b;
        b = following;
      }
    }

    // After the sort, each record meets the following ones up to the first that starts right of its
    // box; pairs of two shapes of one body, of two static bodies or of two sleeping bodies are passed
    // over, and the rest, whose boxes also meet in y (touching counts), go to the narrow phase (or,
    // outside the discrete step, to the continuous stage), the earlier record's shape first.
    override public function broadphase(space:VPP_BroadphaseSpace, discrete:Boolean):void {
      sort();
      for (var a:VPP_SweepData = list; a != null; a = a.next) {
        var s1:VPP_Shape = a.shape;
        var b1:VPP_Body = s1.body as VPP_Body;
        var box:VPP_AABB = a.aabb;
        for (var b:VPP_SweepData = a.next; b != null; b = b.next) {
          var other:VPP_AABB = b.aabb;
          if (other.minx > box.maxx) break;
          var s2:VPP_Shape = b.shape;
          var b2:VPP_Body = s2.body as VPP_Body;
          if (b2 === b1) continue;
          if (b1.type == VPP_Flags.id_BodyType_STATIC && b2.type == VPP_Flags.id_BodyType_STATIC) continue;
          if (b1.component.sleeping && b2.component.sleeping) continue;
          if (other.miny > box.maxy || box.miny > other.maxy) continue;
          var stat:Boolean = b1.type != VPP_Flags.id_BodyType_DYNAMIC || b2.type != VPP_Flags.id_BodyType_DYNAMIC;
          if (discrete) space.narrowPhase(s1, s2, stat, null, false); else space.continuousEvent(s1, s2, stat, null, false);
        }
      }
    }

    // ---- Queries ----

    // Whether the sorted list has an up-to-date index, made now when the previous query found the
    // list as it is.
    private function indexed():Boolean {
      if (indexedAt == changes) return true;
      if (queriedAt != changes) {
        queriedAt = changes;
        return false;
      }
      order.length = 0;
      lefts.length = 0;
      rights.length = 0;
      var left:Number = Number.NEGATIVE_INFINITY;
      var right:Number = Number.NEGATIVE_INFINITY;
      for (var d:VPP_SweepData = list; d != null; d = d.next) {
        left = largest(left, d.aabb.minx);
        right = largest(right, d.aabb.maxx);
        order.push(d);
        lefts.push(left);
        rights.push(right);
      }
      indexedAt = changes;
      return true;
    }

    // The running largest of the index: NaN once a NaN was met.
    private static function largest(m:Number, x:Number):Number {
      if (m != m || x != x) return Number.NaN;
      return x > m ? x : m;
    }

    // The first position from which a record ends at x or right of it (or at NaN), or the length:
    // every record before it ends left of x.
    private function firstReaching(x:Number):int {
      var low:int = 0;
      var high:int = order.length;
      while (low < high) {
        var mid:int = (low + high) >> 1;
        if (rights[mid] < x) low = mid + 1; else high = mid;
      }
      return low;
    }

    // The first position from which a record starts right of x (or at NaN), or the length.
    private function firstBeyond(x:Number):int {
      var low:int = 0;
      var high:int = order.length;
      while (low < high) {
        var mid:int = (low + high) >> 1;
        if (lefts[mid] <= x) low = mid + 1; else high = mid;
      }
      return low;
    }

    private function at(position:int):VPP_SweepData {
      return position < order.length ? order[position] : null;
    }

    // The largest left edge before the position (NaN after a NaN).
    private function leftsBefore(position:int):Number {
      return position == 0 ? Number.NEGATIVE_INFINITY : lefts[position - 1];
    }

    // The records that can meet the query's box, after the leading ones that end left of it, up to
    // the first that starts right of it.
    private function walkWindow():void {
      var bounds:VPP_AABB = region.box;
      var d:VPP_SweepData;
      if (indexed()) {
        d = at(firstReaching(bounds.minx));
      } else {
        d = list;
        while (d != null && d.aabb.maxx < bounds.minx) d = d.next;
      }
      while (d != null && d.aabb.minx <= bounds.maxx) {
        region.candidate(d.shape);
        d = d.next;
      }
      region.finish();
    }

    override public function shapesUnderPoint(x:Number, y:Number, filter:VPP_InteractionFilter, output:ShapeList):ShapeList {
      sync_broadphase();
      if (output == null) output = new ShapeList();
      region.beginPoint(x, y, filter, output, null);
      walkWindow();
      return output;
    }

    override public function bodiesUnderPoint(x:Number, y:Number, filter:VPP_InteractionFilter, output:BodyList):BodyList {
      sync_broadphase();
      if (output == null) output = new BodyList();
      region.beginPoint(x, y, filter, null, output);
      walkWindow();
      return output;
    }

    override public function shapesInAABB(aabb:VPP_AABB, strict:Boolean, containment:Boolean, filter:VPP_InteractionFilter,
                                          output:ShapeList):ShapeList {
      sync_broadphase();
      if (output == null) output = new ShapeList();
      region.beginBox(this, aabb, strict, containment, filter, output, null);
      walkWindow();
      return output;
    }

    override public function bodiesInAABB(aabb:VPP_AABB, strict:Boolean, containment:Boolean, filter:VPP_InteractionFilter,
                                          output:BodyList):BodyList {
      sync_broadphase();
      if (output == null) output = new BodyList();
      region.beginBox(this, aabb, strict, containment, filter, null, output);
      walkWindow();
      return output;
    }

    override public function shapesInCircle(x:Number, y:Number, r:Number, containment:Boolean, filter:VPP_InteractionFilter,
                                            output:ShapeList):ShapeList {
      sync_broadphase();
      if (output == null) output = new ShapeList();
      region.beginCircle(this, x, y, r, containment, filter, output, null);
      walkWindow();
      return output;
    }

    override public function bodiesInCircle(x:Number, y:Number, r:Number, containment:Boolean, filter:VPP_InteractionFilter,
                                            output:BodyList):BodyList {
      sync_broadphase();
      if (output == null) output = new BodyList();
      region.beginCircle(this, x, y, r, containment, filter, null, output);
      walkWindow();
      return output;
    }

    override public function shapesInShape(shape:VPP_Shape, containment:Boolean, filter:VPP_InteractionFilter,
                                           output:ShapeList):ShapeList {
      sync_broadphase();
      if (output == null) output = new ShapeList();
      region.beginShape(this, shape, containment, filter, output, null);
      walkWindow();
      return output;
    }

    override public function bodiesInShape(shape:VPP_Shape, containment:Boolean, filter:VPP_InteractionFilter,
                                           output:BodyList):BodyList {
      sync_broadphase();
      if (output == null) output = new BodyList();
      region.beginShape(this, shape, containment, filter, null, output);
      walkWindow();
      return output;
    }

    // The last record that starts no further right than x, or null when the head already does.
    private function lastStartingBy(x:Number):VPP_SweepData {
      var last:VPP_SweepData = null;
      for (var d:VPP_SweepData = list; d != null && d.aabb.minx <= x; d = d.next) last = d;
      return last;
    }

    // A ray's walk through the index, for the ray's box: `rayFirst` the record it starts at, and
    // `rayEnd` the one a walk leftwards stops at (null: the walk runs off the list). Leftwards it
    // starts at the last record that starts by the box's right edge and stops before the records
    // that all end left of the box. Rightwards, and for a vertical ray, it starts at the first record
    // that can reach the box when no record before it starts beyond `upto` (which would have ended
    // the walk), otherwise at the head. Without an index: the walk of the list from the head.
    private var rayFirst:VPP_SweepData = null;
    private var rayEnd:VPP_SweepData = null;

    private function rayWalk(ray:VPP_Ray, reach:VPP_AABB, upto:Number, strictly:Number):void {
      rayEnd = null;
      if (!indexed()) {
        rayFirst = ray.dirx < 0 ? lastStartingBy(reach.maxx) : list;
        return;
      }
      var first:int = firstReaching(reach.minx);
      if (ray.dirx < 0) {
        var last:int = firstBeyond(reach.maxx) - 1;
        rayFirst = last >= first ? order[last] : null;
        if (first > 0) rayEnd = order[first - 1];
        return;
      }
      var before:Number = leftsBefore(first);
      rayFirst = before <= upto && before < strictly ? at(first) : list;
    }

    // The nearest hit. The walk follows the ray's x direction: rightwards it ends at the records
    // that start beyond the best hit so far, leftwards it runs back from the last record that can
    // reach the ray's box; a vertical ray takes the records that start by its x.
    override public function rayCast(ray:VPP_Ray, inner:Boolean, filter:VPP_InteractionFilter):RayResult {
      sync_broadphase();
      ray.validate_dir();
      var reach:VPP_AABB = ray.rayAABB();
      var best:Number = ray.maxdist;
      var result:RayResult = null;
      if (ray.dirx == 0) {
        rayWalk(ray, reach, reach.minx, Number.POSITIVE_INFINITY);
      } else {
        rayWalk(ray, reach, reach.maxx, ray.originx + best * ray.dirx);
      }
      var d:VPP_SweepData = rayFirst;
      var end:VPP_SweepData = rayEnd;
      while (d != end) {
        if (ray.dirx == 0 && d.aabb.minx > reach.minx) break;
        if (ray.dirx > 0 && (d.aabb.minx > reach.maxx || !(d.aabb.minx < ray.originx + best * ray.dirx))) break;
        var s:VPP_Shape = d.shape;
        d = ray.dirx < 0 ? d.prev : d.next;
        if (!VPP_RegionQuery.overlaps(s.aabb, reach) || !VPP_RegionQuery.passes(filter, s)) continue;
        var t:Number = ray.aabbsect(s.aabb.minx, s.aabb.miny, s.aabb.maxx, s.aabb.maxy);
        if (!(t >= 0 && t < best)) continue;
        var hit:RayResult = rayHit(ray, s, inner, best);
        if (hit == null) continue;
        if (result != null) result.vpp_inner.free();
        result = hit;
        best = hit.vpp_inner.toiDistance;
      }
      reach.release();
      return result;
    }

    override public function rayMultiCast(ray:VPP_Ray, inner:Boolean, filter:VPP_InteractionFilter,
                                          output:RayResultList):RayResultList {
      sync_broadphase();
      ray.validate_dir();
      var reach:VPP_AABB = ray.rayAABB();
      if (output == null) output = new RayResultList();
      rayWalk(ray, reach, ray.dirx == 0 ? reach.minx : reach.maxx, Number.POSITIVE_INFINITY);
      var d:VPP_SweepData = rayFirst;
      var end:VPP_SweepData = rayEnd;
      while (d != end) {
        if (ray.dirx == 0 && d.aabb.minx > reach.minx) break;
        if (ray.dirx > 0 && d.aabb.minx > reach.maxx) break;
        var s:VPP_Shape = d.shape;
        d = ray.dirx < 0 ? d.prev : d.next;
        if (!VPP_RegionQuery.overlaps(s.aabb, reach) || !VPP_RegionQuery.passes(filter, s)) continue;
        if (ray.aabbsect(s.aabb.minx, s.aabb.miny, s.aabb.maxx, s.aabb.maxy) >= 0) rayHits(ray, s, inner, output);
      }
      reach.release();
      return output;
    }
  }
}

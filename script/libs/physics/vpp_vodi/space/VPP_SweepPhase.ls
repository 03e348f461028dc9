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

    // The records that can meet the query's box, after the leading ones that end left of it, up to
    // the first that starts right of it.
    private function walkWindow():void {
      var bounds:VPP_AABB = region.box;
      var d:VPP_SweepData = list;
      while (d != null && d.aabb.maxx < bounds.minx) d = d.next;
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

    // The nearest hit. The walk follows the ray's x direction: rightwards it ends at the records
    // that start beyond the best hit so far, leftwards it runs back from the last record that can
    // reach the ray's box; a vertical ray takes the records that start by its x.
    override public function rayCast(ray:VPP_Ray, inner:Boolean, filter:VPP_InteractionFilter):RayResult {
      sync_broadphase();
      ray.validate_dir();
      var reach:VPP_AABB = ray.rayAABB();
      var best:Number = ray.maxdist;
      var result:RayResult = null;
      var d:VPP_SweepData = ray.dirx < 0 ? lastStartingBy(reach.maxx) : list;
      while (d != null) {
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
      var d:VPP_SweepData = ray.dirx < 0 ? lastStartingBy(reach.maxx) : list;
      while (d != null) {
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

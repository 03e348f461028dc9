// One point or region query of a broad phase as its candidate shapes meet it; both phases hand their
// candidates here, so that the same shapes and bodies answer whichever phase walks them.
//
// A query region is a point, a box, a circle or a shape, with the box B that bounds it. A candidate
// whose own box does not touch B is rejected first (all box tests are inclusive), then the caller's
// filter decides (its collision words against the shape's), then the region's test:
// - a point: the shape holds it;
// - a box: a shape whose box lies in B is in it; otherwise, with `strict` and without `containment`,
//   the shape must touch the rectangle, and without `strict` the shape query takes every shape whose
//   box touches B while the body query takes none;
// - a circle or a shape: containing the candidate, or touching it.
// A box of zero width or height and a circle of radius 0 are tested as the segment or point they are,
// without the phase's shared query shape (which cannot take a region without area).
//
// Shapes report their public `Shape`, bodies their public `Body`. A body query without `containment`
// lists a body once, when a shape of it passes; with `containment` a body is listed only when no
// shape of it that meets the region and passes the filter fails the test: a failing shape takes the
// body out of the output (`failed` remembers it until the query ends).
//
// A shape output that is a plain `ShapeList` no owner watches, in position order over a node list of
// its own, takes its shapes straight into its node list, which is left at the query's end as pushes
// would have left it (no code outside the library runs during a query, so nothing sees the list in
// between).
package vpp_vodi.space {
  import vodi.phys.Body;
  import vodi.phys.BodyList;
  import vodi.shape.ShapeList;
  import vpp_vodi.util.VNPList_VPP_Shape;
  import vpp_vodi.util.VPP_ShapeList;

  import vpp_vodi.dynamics.VPP_InteractionFilter;
  import vpp_vodi.geom.VPP_AABB;
  import vpp_vodi.geom.VPP_Collide;
  import vpp_vodi.geom.VPP_Vec2;
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.shape.VPP_Shape;

  public final class VPP_RegionQuery {
    public static const POINT:int = 0;
    public static const BOX:int = 1;
    public static const ROUND:int = 2;

    public var kind:int = POINT;
    public var strict:Boolean = false;
    public var containment:Boolean = false;
    public var filter:VPP_InteractionFilter = null;
    // The output: exactly one of the two is set during a query.
    public var shapes:ShapeList = null;
    public var bodies:BodyList = null;
    public var failed:BodyList = null;
    // The shape output's node list while shapes go straight into it, else null, and the shapes
    // output so far.
    private var direct:VNPList_VPP_Shape = null;
    private var directRecord:VPP_ShapeList = null;
    private var sent:int = 0;
    // Every candidate whose box touches B is in the answer, which is a shape list: a box query
    // without `strict` and `containment` and without a filter. Its candidates go to the output
    // without a test.
    private var touching:Boolean = false;
    // The region's exact shape, or null for a point, a segment or a box query that needs none.
    public var region:VPP_Shape = null;
    // B, the region's bounding box (owned here for points, segments and boxes).
    public var bounds:VPP_AABB = new VPP_AABB();
    public var box:VPP_AABB = null;
    // The point of a point query, and the ends of a region without area.
    public var point:VPP_Vec2 = new VPP_Vec2();
    public var ax:Number = 0;
    public var ay:Number = 0;
    public var bx:Number = 0;
    public var by:Number = 0;

    public function VPP_RegionQuery() {}

    private function start(k:int, filter:VPP_InteractionFilter, shapes:ShapeList, bodies:BodyList):void {
      kind = k;
      this.filter = filter;
      this.shapes = shapes;
      this.bodies = bodies;
      region = null;
      strict = false;
      containment = false;
      direct = null;
      directRecord = null;
      sent = 0;
      touching = false;
      if (shapes != null && plain(shapes)) {
        var record:VPP_ShapeList = shapes.vpp_inner;
        if (record.unwatched() && !record.reverse_flag && !record.shared) {
          direct = record.inner;
          directRecord = record;
        }
      }
    }

    // Whether the list is a `ShapeList` itself rather than a subclass's. A list's class never changes,
    // so the constructor, found by a lookup by name, is asked once for the latest plain list, which is
    // held until another plain list is asked about.
    private var lastPlain:ShapeList = null;

    private function plain(list:ShapeList):Boolean {
      if (list === lastPlain) return true;
      if (Object(list).constructor !== ShapeList) return false;
      lastPlain = list;
      return true;
    }

    private function segment(minx:Number, miny:Number, maxx:Number, maxy:Number):void {
      ax = minx;
      ay = miny;
      bx = maxx;
      by = maxy;
      bounds.minx = minx;
      bounds.miny = miny;
      bounds.maxx = maxx;
      bounds.maxy = maxy;
      box = bounds;
    }

    public function beginPoint(x:Number, y:Number, filter:VPP_InteractionFilter, shapes:ShapeList,
                               bodies:BodyList):void {
      start(POINT, filter, shapes, bodies);
      point.x = x;
      point.y = y;
      segment(x, y, x, y);
    }

    // The phase's rectangle takes the box only when a test needs it.
    public function beginBox(phase:VPP_Broadphase, aabb:VPP_AABB, strict:Boolean, containment:Boolean,
                             filter:VPP_InteractionFilter, shapes:ShapeList, bodies:BodyList):void {
      start(BOX, filter, shapes, bodies);
      this.strict = strict;
      this.containment = containment;
      segment(aabb.minx, aabb.miny, aabb.maxx, aabb.maxy);
      touching = shapes != null && !strict && !containment && filter == null;
      if (strict && !containment && aabb.maxx - aabb.minx > 0 && aabb.maxy - aabb.miny > 0) {
        phase.updateAABBShape(aabb);
        region = phase.aabbShape.vpp_inner;
      }
    }

    public function beginCircle(phase:VPP_Broadphase, x:Number, y:Number, r:Number, containment:Boolean,
                                filter:VPP_InteractionFilter, shapes:ShapeList, bodies:BodyList):void {
      start(ROUND, filter, shapes, bodies);
      this.containment = containment;
      if (r > 0) {
        phase.updateCircShape(x, y, r);
        region = phase.circShape.vpp_inner;
        box = region.aabb;
      } else if (r == 0) {
        segment(x, y, x, y);
      } else {
        // A negative or NaN radius is an empty region, whose NaN box meets nothing.
        segment(Number.NaN, Number.NaN, Number.NaN, Number.NaN);
      }
    }

    public function beginShape(phase:VPP_Broadphase, shape:VPP_Shape, containment:Boolean,
                               filter:VPP_InteractionFilter, shapes:ShapeList, bodies:BodyList):void {
      start(ROUND, filter, shapes, bodies);
      this.containment = containment;
      phase.validateShape(shape);
      region = shape;
      box = shape.aabb;
    }

    // The bodies rejected so far are forgotten; the output list is the query's answer.
    public function finish():void {
      if (failed != null) failed.clear();
      if (direct != null && sent > 0) settle();
      direct = null;
      directRecord = null;
      filter = null;
      region = null;
      box = null;
    }

    // A shape into the shape output. Before the first, what a push does before its insertion: the
    // caches of an earlier change dropped and the list's last node found.
    private function output(s:VPP_Shape):void {
      if (direct == null) {
        shapes.push(s.outer);
        return;
      }
      var record:VPP_ShapeList = directRecord;
      if (sent++ == 0) {
        record.valmod();
        if (record.push_ite == null) record.push_ite = direct.head == null ? null : direct.iterator_at(shapes.length - 1);
      }
      record.push_ite = direct.insert(record.push_ite, s);
    }

    // The caches and flags pushes leave on a list of their own: each clears the mark of a change to
    // its node list, and every push after the first finds the node list changed and drops the caches.
    private function settle():void {
      var record:VPP_ShapeList = shapes.vpp_inner;
      direct.pushmod = false;
      record._invalidated = true;
      if (sent == 1) return;
      record.at_ite = null;
      record.zip_length = true;
    }

    public static function passes(filter:VPP_InteractionFilter, s:VPP_Shape):Boolean {
      return filter == null || s.filter.shouldCollide(filter);
    }

    // Touching counts; a box with a NaN coordinate meets nothing and lies in nothing.
    public static function overlaps(s:VPP_AABB, b:VPP_AABB):Boolean {
      return s.miny <= b.maxy && b.miny <= s.maxy && s.minx <= b.maxx && b.minx <= s.maxx;
    }

    public static function inside(s:VPP_AABB, b:VPP_AABB):Boolean {
      return s.minx >= b.minx && s.miny >= b.miny && s.maxx <= b.maxx && s.maxy <= b.maxy;
    }

    // A shape the phase found somewhere near the region (the box test written out: it runs for
    // every candidate).
    public function candidate(s:VPP_Shape):void {
      var a:VPP_AABB = s.aabb;
      var b:VPP_AABB = box;
      if (a.miny <= b.maxy && b.miny <= a.maxy && a.minx <= b.maxx && b.minx <= a.maxx) candidateTouching(s);
    }

    // A shape whose box the phase found touching B.
    public function candidateTouching(s:VPP_Shape):void {
      if (touching) output(s); else decide(s, false);
    }

    // A shape the phase knows to lie inside B (a whole subtree of a box query).
    public function candidateInside(s:VPP_Shape):void {
      if (touching) output(s); else decide(s, true);
    }

    private function decide(s:VPP_Shape, known:Boolean):void {
      if (shapes != null) {
        if (passes(filter, s) && (known || test(s))) output(s);
        return;
      }
      var b:Body = (s.body as VPP_Body).outer;
      if (!containment) {
        if (bodies.has(b) || !passes(filter, s)) return;
        if (known || test(s)) bodies.push(b);
        return;
      }
      if (!passes(filter, s)) return;
      if (failed == null) failed = new BodyList();
      if (failed.has(b)) return;
      if (known || test(s)) {
        if (!bodies.has(b)) bodies.push(b);
      } else {
        bodies.remove(b);
        failed.push(b);
      }
    }

    // The region's test of a shape whose box touches B.
    private function test(s:VPP_Shape):Boolean {
      if (kind == POINT) return VPP_Collide.shapeContains(s, point);
      if (kind == BOX) {
        if (inside(s.aabb, box)) return true;
        if (containment) return false;
        if (!strict) return shapes != null;
        return region != null ? VPP_Collide.testCollide_safe(s, region) : VPP_Collide.segmentTouches(s, ax, ay, bx, by);
      }
      if (region == null) return !containment && VPP_Collide.segmentTouches(s, ax, ay, bx, by);
      return containment ? VPP_Collide.containTest(region, s) : VPP_Collide.testCollide_safe(s, region);
    }
  }
}

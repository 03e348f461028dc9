// A space's broad phase: it knows where the space's shapes are and finds the pairs of shapes whose
// boxes overlap. The tree phase (`VPP_DynAABBPhase`) and the sweep-and-prune phase derive from it.
// The base keeps shapes' boxes up to date as their bodies move (`sync`), brings a query shape's
// derived data up to date (`validateShape`) and reshapes one reusable rectangle and one reusable
// circle to the region of each box or circle query; its queries answer null and its `broadphase` and
// `clear` do nothing until a phase overrides them. Both phases decide their query candidates through
// one `VPP_RegionQuery` and their ray hits through `rayHit` and `rayHits`. Membership goes to the
// phase's own `__insert` and `__remove`. Everything runs on the space's thread, inside its step or a
// script's query.
package vpp_vodi.space {
  import vodi.geom.RayResult;
  import vodi.geom.RayResultList;
  import vodi.geom.Vec2;
  import vodi.phys.BodyList;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.shape.Shape;
  import vodi.shape.ShapeList;

  import vpp_vodi.dynamics.VPP_InteractionFilter;
  import vpp_vodi.geom.VPP_AABB;
  import vpp_vodi.geom.VPP_Geom;
  import vpp_vodi.geom.VPP_Ray;
  import vpp_vodi.geom.VPP_Vec2;
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.shape.VPP_Circle;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.util.VPP_Flags;

  public class VPP_Broadphase {
    public var is_sweep:Boolean = false;
    // This object when it is the tree phase.
    public var dynab:VPP_DynAABBPhase = null;
    public var space:VPP_BroadphaseSpace = null;
    // The region of the latest box and circle query, made on first use; their bodies are static and
    // never join a space, so they are never found and never collide.
    public var aabbShape:Shape = null;
    public var circShape:Shape = null;
    // The state of the point or region query running on this phase.
    public var region:VPP_RegionQuery = new VPP_RegionQuery();

    public function VPP_Broadphase() {}

    public function insert(shape:VPP_Shape):void {
      __insert(shape);
    }

    public function remove(shape:VPP_Shape):void {
      __remove(shape);
    }

    // A shape's position or geometry may have changed. The sweep phase brings its box up to date
    // (outside the continuous stage) and counts a change of its list's order (the step's sweeps
    // write the boxes they widen directly, before this call); the tree phase queues its leaf for
    // re-placement when the box has left the leaf's box (a coordinate that is NaN counts as outside)
    // or the body's state no longer matches the leaf's tree, and a snapshot of the leaf's tree that
    // holds another box of the shape is stale (the step's sweeps write boxes directly). During the
    // continuous stage no box is recomputed.
    public function sync(shape:VPP_Shape):void {
      if (is_sweep) {
        if (shape.zip_aabb && !space.continuousStage()) shape.aabb_validate();
        shape.sweep.phase.changes++;
        return;
      }
      var node:VPP_AABBNode = shape.node;
      if (node.synced) return;
      // A box validated here is compared with the snapshot's copy by its validation; only a leaf in
      // a snapshot has a copy to compare.
      if (shape.zip_aabb && !space.continuousStage()) shape.aabb_validate();
      else if (node.laid != null) node.shapeBoxWritten(shape.aabb);
      var dyn:Boolean = !node.component.sleeping && node.body.type != VPP_Flags.id_BodyType_STATIC;
      if (node.dyn == dyn) {
        var s:VPP_AABB = shape.aabb;
        if (s.minx >= node.minx && s.miny >= node.miny && s.maxx <= node.maxx && s.maxy <= node.maxy) return;
        // A shape out at NaN or infinite coordinates keeps the empty leaf it was given.
        if (VPP_DynAABBPhase.isEmpty(node) && !VPP_DynAABBPhase.isFinite(s)) return;
      }
      node.synced = true;
      node.snext = dynab.syncs;
      dynab.syncs = node;
    }

    // A query shape's world edge data, box and world centre, each only when stale.
    public function validateShape(s:VPP_Shape):void {
      VPP_Geom.validateShape(s);
    }

    // `circShape` becomes the circle of radius r about (x, y), with its box up to date. The radius
    // and centre are written directly, so a zero radius leaves nothing for the next query to divide.
    public function updateCircShape(x:Number, y:Number, r:Number):void {
      if (circShape == null) {
        circShape = new Circle(r, Vec2.get(x, y, false));
        staticBody().wrap_shapes.add(circShape);
      }
      var c:VPP_Circle = circShape.vpp_inner.circle;
      c.radius = r;
      c.localCOMx = x;
      c.localCOMy = y;
      c.invalidate_radius();
      c.invalidate_localCOM();
      c.aabb_validate();
    }

    // `aabbShape` becomes the rectangle of the box, its corners written directly (counter-clockwise
    // from the least corner), with its box and edge data up to date; a box of zero width or height
    // leaves nothing for the next query to divide.
    public function updateAABBShape(aabb:VPP_AABB):void {
      if (aabbShape == null) {
        aabbShape = new Polygon(Polygon.rect(aabb.minx, aabb.miny, aabb.maxx - aabb.minx, aabb.maxy - aabb.miny));
        staticBody().wrap_shapes.add(aabbShape);
      }
      var p:VPP_Shape = aabbShape.vpp_inner;
      var v:VPP_Vec2 = p.polygon.lverts.next;
      v.x = aabb.minx;
      v.y = aabb.miny;
      v = v.next;
      v.x = aabb.maxx;
      v.y = aabb.miny;
      v = v.next;
      v.x = aabb.maxx;
      v.y = aabb.maxy;
      v = v.next;
      v.x = aabb.minx;
      v.y = aabb.maxy;
      p.polygon.invalidate_lverts();
      p.aabb_validate();
      p.polygon.validate_gaxi();
    }

    private static function staticBody():VPP_Body {
      var body:VPP_Body = new VPP_Body();
      body.type = VPP_Flags.id_BodyType_STATIC;
      return body;
    }

    // A ray's nearest hit with one shape closer than `best`, and its every hit into `output`; a
    // polygon is tried only when the ray's line crosses its box.
    public static function rayHit(ray:VPP_Ray, s:VPP_Shape, inner:Boolean, best:Number):RayResult {
      var b:VPP_AABB = s.aabb;
      return rayHitBoxed(ray, s, b.minx, b.miny, b.maxx, b.maxy, inner, best);
    }

    // `rayHit` with the shape's box given (as a tree snapshot's copy of it).
    public static function rayHitBoxed(ray:VPP_Ray, s:VPP_Shape, minx:Number, miny:Number, maxx:Number, maxy:Number,
                                       inner:Boolean, best:Number):RayResult {
      if (s.polygon == null) return ray.circlesect(s.circle, inner, best);
      return ray.aabbtest(minx, miny, maxx, maxy) ? ray.polysect(s.polygon, inner, best) : null;
    }

    public static function rayHits(ray:VPP_Ray, s:VPP_Shape, inner:Boolean, output:RayResultList):void {
      if (s.polygon == null) {
        ray.circlesect2(s.circle, inner, output);
      } else if (ray.aabbtest(s.aabb.minx, s.aabb.miny, s.aabb.maxx, s.aabb.maxy)) {
        ray.polysect2(s.polygon, inner, output);
      }
    }

    // The queries and pair finding of a phase; the base finds nothing.
    public function shapesUnderPoint(x:Number, y:Number, filter:VPP_InteractionFilter, output:ShapeList):ShapeList {
      return null;
    }

    public function shapesInShape(shape:VPP_Shape, containment:Boolean, filter:VPP_InteractionFilter,
                                  output:ShapeList):ShapeList {
      return null;
    }

    public function shapesInCircle(x:Number, y:Number, r:Number, containment:Boolean, filter:VPP_InteractionFilter,
                                   output:ShapeList):ShapeList {
      return null;
    }

    public function shapesInAABB(aabb:VPP_AABB, strict:Boolean, containment:Boolean, filter:VPP_InteractionFilter,
                                 output:ShapeList):ShapeList {
      return null;
    }

    public function rayMultiCast(ray:VPP_Ray, inner:Boolean, filter:VPP_InteractionFilter,
                                 output:RayResultList):RayResultList {
      return null;
    }

    public function rayCast(ray:VPP_Ray, inner:Boolean, filter:VPP_InteractionFilter):RayResult {
      return null;
    }

    public function clear():void {}

    public function broadphase(space:VPP_BroadphaseSpace, discrete:Boolean):void {}

    public function bodiesUnderPoint(x:Number, y:Number, filter:VPP_InteractionFilter, output:BodyList):BodyList {
      return null;
    }

    public function bodiesInShape(shape:VPP_Shape, containment:Boolean, filter:VPP_InteractionFilter,
                                  output:BodyList):BodyList {
      return null;
    }

    public function bodiesInCircle(x:Number, y:Number, r:Number, containment:Boolean, filter:VPP_InteractionFilter,
                                   output:BodyList):BodyList {
      return null;
    }

    public function bodiesInAABB(aabb:VPP_AABB, strict:Boolean, containment:Boolean, filter:VPP_InteractionFilter,
                                 output:BodyList):BodyList {
      return null;
    }

    // A phase's own structure brought up to date before pair finding or a query, and its membership;
    // the base holds no shapes.
    public function sync_broadphase():void {}

    public function __remove(shape:VPP_Shape):void {}

    public function __insert(shape:VPP_Shape):void {}
  }
}

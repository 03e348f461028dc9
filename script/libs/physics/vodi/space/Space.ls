// The public physics world over a VPP_Space: its member lists (adding to them adds to the space),
// the awake bodies and constraints, the step and its counters, gravity and the world drags, the world
// body, the walks over every body, compound and constraint at any depth, the interaction two shapes
// would have, and the shape, body, ray and convex queries. The arbiter list raises the
// not-implemented error until it is built.
package vodi.space {
  import vodi.callbacks.InteractionType;
  import vodi.dynamics.InteractionFilter;
  import vodi.callbacks.ListenerList;
  import vodi.constraint.ConstraintList;
  import vodi.dynamics.ArbiterList;
  import vodi.geom.AABB;
  import vodi.geom.ConvexResult;
  import vodi.geom.ConvexResultList;
  import vodi.geom.Ray;
  import vodi.geom.RayResult;
  import vodi.geom.RayResultList;
  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyList;
  import vodi.phys.CompoundList;
  import vodi.shape.Shape;
  import vodi.shape.ShapeIterator;
  import vodi.shape.ShapeList;

  import vpp_vodi.dynamics.VPP_InteractionFilter;
  import vpp_vodi.dynamics.VPP_SpaceArbiterList;
  import vpp_vodi.dynamics.VPP_InteractionGroup;
  import vpp_vodi.geom.VPP_AABB;
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.space.VPP_ConvexCast;
  import vpp_vodi.space.VPP_Space;
  import vpp_vodi.util.VNPNode_VPP_Body;
  import vpp_vodi.util.VNPNode_VPP_Compound;
  import vpp_vodi.util.VNPNode_VPP_Constraint;
  import vpp_vodi.util.VPP_Flags;
  import vpp_vodi.util.assignView;

  public final class Space {
    public var vpp_inner:VPP_Space = null;
    private var wrap_arbiters:ArbiterList = null;

    public function Space(gravity:Vec2 = null, broadphase:Broadphase = null) {
      vpp_inner = new VPP_Space(gravity == null ? null : gravity.vpp_inner, broadphase);
      vpp_inner.outer = this;
      if (gravity != null && gravity.vpp_inner.weak) gravity.dispose();
    }

    public function get bodies():BodyList {
      return vpp_inner.wrap_bodies;
    }

    public function get listeners():ListenerList {
      return vpp_inner.wrap_listeners;
    }

    public function get compounds():CompoundList {
      return vpp_inner.wrap_compounds;
    }

    public function get constraints():ConstraintList {
      return vpp_inner.wrap_constraints;
    }

    public function get liveBodies():BodyList {
      return vpp_inner.wrap_live;
    }

    public function get liveConstraints():ConstraintList {
      return vpp_inner.wrap_livecon;
    }

    public function get elapsedTime():Number {
      return vpp_inner.time;
    }

    public function get timeStamp():int {
      return vpp_inner.stamp;
    }

    // Made empty on first read; every read gives the same object.
    public function get userData():* {
      if (vpp_inner.userData == null) vpp_inner.userData = {};
      return vpp_inner.userData;
    }

    public function get world():Body {
      return vpp_inner.__static;
    }

    public function get broadphase():Broadphase {
      return vpp_inner.bphase.is_sweep ? Broadphase.SWEEP_AND_PRUNE : Broadphase.DYNAMIC_AABB_TREE;
    }

    // The space's own vector: reading it shows the gravity, writing it sets the gravity and wakes every
    // body of the space.
    public function get gravity():Vec2 {
      if (vpp_inner.wrap_gravity == null) vpp_inner.setupGravity();
      return vpp_inner.wrap_gravity;
    }

    public function set gravity(gravity:Vec2):void {
      assignView(this.gravity, gravity);
    }

    public function get sortContacts():Boolean {
      return vpp_inner.sortcontacts;
    }

    public function set sortContacts(sortContacts:Boolean):void {
      vpp_inner.sortcontacts = sortContacts;
    }

    public function get worldLinearDrag():Number {
      return vpp_inner.global_lin_drag;
    }

    public function set worldLinearDrag(worldLinearDrag:Number):void {
      vpp_inner.global_lin_drag = worldLinearDrag;
    }

    public function get worldAngularDrag():Number {
      return vpp_inner.global_ang_drag;
    }

    public function set worldAngularDrag(worldAngularDrag:Number):void {
      vpp_inner.global_ang_drag = worldAngularDrag;
    }

    // A time step that is not positive and finite, or a call from inside a step of this space, is
    // refused and leaves the space as it was.
    public function step(deltaTime:Number, velocityIterations:int = 10, positionIterations:int = 10):void {
      vpp_inner.step(deltaTime, velocityIterations, positionIterations);
    }

    // Every member leaves, without the lists' hooks; the step counter and the time return to 0.
    public function clear():void {
      vpp_inner.clear();
    }

    // The space's own bodies, then each compound's, depth first.
    public function visitBodies(lambda:Function):void {
      for (var node:VNPNode_VPP_Body = vpp_inner.bodies.head; node != null; node = node.next) lambda(node.elt.outer);
      for (var c:VNPNode_VPP_Compound = vpp_inner.compounds.head; c != null; c = c.next) c.elt.visitBodies(lambda);
    }

    // Every compound, pre-order.
    public function visitCompounds(lambda:Function):void {
      for (var c:VNPNode_VPP_Compound = vpp_inner.compounds.head; c != null; c = c.next) {
        lambda(c.elt.outer);
        c.elt.visitCompounds(lambda);
      }
    }

    public function visitConstraints(lambda:Function):void {
      for (var node:VNPNode_VPP_Constraint = vpp_inner.constraints.head; node != null; node = node.next) {
        lambda(node.elt.outer);
      }
      for (var c:VNPNode_VPP_Compound = vpp_inner.compounds.head; c != null; c = c.next) c.elt.visitConstraints(lambda);
    }

    // The kind of interaction two shapes would have here, or null: none between two static bodies or
    // within one body, none where their nearest common interaction group ignores; then sensing before
    // flowing before colliding, by their filters, the last two only when a body can move or turn (its
    // mass and inertia brought up to date first: a body not yet stepped has them stale).
    public function interactionType(shape1:Shape, shape2:Shape):InteractionType {
      var s1:VPP_Shape = shape1.vpp_inner;
      var s2:VPP_Shape = shape2.vpp_inner;
      var b1:VPP_Body = s1.body as VPP_Body;
      var b2:VPP_Body = s2.body as VPP_Body;
      if (b1.type == VPP_Flags.id_BodyType_STATIC && b2.type == VPP_Flags.id_BodyType_STATIC) return null;
      if (b1 === b2) return null;
      if (VPP_InteractionGroup.pair_ignored(s1, s2)) return null;
      var f1:VPP_InteractionFilter = s1.filter;
      var f2:VPP_InteractionFilter = s2.filter;
      if ((s1.sensorEnabled || s2.sensorEnabled) && f1.shouldSense(f2)) return InteractionType.SENSOR;
      for each (var b:VPP_Body in [b1, b2]) {
        b.validate_mass();
        b.validate_inertia();
      }
      var immovable:Boolean = b1.imass == 0 && b1.iinertia == 0 && b2.imass == 0 && b2.iinertia == 0;
      if ((s1.fluidEnabled || s2.fluidEnabled) && f1.shouldFlow(f2) && !immovable) return InteractionType.FLUID;
      if (f1.shouldCollide(f2) && !immovable) return InteractionType.COLLISION;
      return null;
    }

    // The queries hand their region to the broad phase, which appends what it finds to `output` (a
    // new list when null) and answers it. A weak point or position is disposed afterwards.
    public function shapesInAABB(aabb:AABB, containment:Boolean = false, strict:Boolean = true, filter:InteractionFilter = null,
                                 output:ShapeList = null):ShapeList {
      return vpp_inner.bphase.shapesInAABB(boxOf(aabb), strict, containment, innerFilter(filter), output);
    }

    public function shapesInCircle(position:Vec2, radius:Number, containment:Boolean = false,
                                   filter:InteractionFilter = null, output:ShapeList = null):ShapeList {
      var found:ShapeList = vpp_inner.bphase.shapesInCircle(position.x, position.y, radius, containment, innerFilter(filter),
                                                            output);
      disposeWeak(position);
      return found;
    }

    public function shapesInShape(shape:Shape, containment:Boolean = false, filter:InteractionFilter = null,
                                  output:ShapeList = null):ShapeList {
      return vpp_inner.bphase.shapesInShape(shape.vpp_inner, containment, innerFilter(filter), output);
    }

    public function shapesUnderPoint(point:Vec2, filter:InteractionFilter = null, output:ShapeList = null):ShapeList {
      var found:ShapeList = vpp_inner.bphase.shapesUnderPoint(point.x, point.y, innerFilter(filter), output);
      disposeWeak(point);
      return found;
    }

    public function bodiesInAABB(aabb:AABB, containment:Boolean = false, strict:Boolean = true, filter:InteractionFilter = null,
                                 output:BodyList = null):BodyList {
      return vpp_inner.bphase.bodiesInAABB(boxOf(aabb), strict, containment, innerFilter(filter), output);
    }

    public function bodiesUnderPoint(point:Vec2, filter:InteractionFilter = null, output:BodyList = null):BodyList {
      var found:BodyList = vpp_inner.bphase.bodiesUnderPoint(point.x, point.y, innerFilter(filter), output);
      disposeWeak(point);
      return found;
    }

    public function bodiesInCircle(position:Vec2, radius:Number, containment:Boolean = false,
                                   filter:InteractionFilter = null, output:BodyList = null):BodyList {
      var found:BodyList = vpp_inner.bphase.bodiesInCircle(position.x, position.y, radius, containment, innerFilter(filter),
                                                           output);
      disposeWeak(position);
      return found;
    }

    public function bodiesInShape(shape:Shape, containment:Boolean = false, filter:InteractionFilter = null,
                                  output:BodyList = null):BodyList {
      return vpp_inner.bphase.bodiesInShape(shape.vpp_inner, containment, innerFilter(filter), output);
    }

    // The bodies touching any shape of the body, each once.
    public function bodiesInBody(body:Body, filter:InteractionFilter = null, output:BodyList = null):BodyList {
      if (output == null) output = new BodyList();
      for (var it:ShapeIterator = body.shapes.iterator(); it.hasNext();) bodiesInShape(it.next(), false, filter, output);
      return output;
    }

    public function shapesInBody(body:Body, filter:InteractionFilter = null, output:ShapeList = null):ShapeList {
      if (output == null) output = new ShapeList();
      for (var it:ShapeIterator = body.shapes.iterator(); it.hasNext();) shapesInShape(it.next(), false, filter, output);
      return output;
    }

    public function rayCast(ray:Ray, inner:Boolean = false, filter:InteractionFilter = null):RayResult {
      return vpp_inner.bphase.rayCast(ray.vpp_inner, inner, innerFilter(filter));
    }

    public function rayMultiCast(ray:Ray, inner:Boolean = false, filter:InteractionFilter = null,
                                 output:RayResultList = null):RayResultList {
      return vpp_inner.bphase.rayMultiCast(ray.vpp_inner, inner, innerFilter(filter), output);
    }

    // Where the shape, carried by its body's velocities for `deltaTime`, first touches another shape;
    // `liveSweep` moves the other shapes with their bodies too.
    public function convexCast(shape:Shape, deltaTime:Number, liveSweep:Boolean = false,
                               filter:InteractionFilter = null):ConvexResult {
      return VPP_ConvexCast.first(vpp_inner, shape.vpp_inner, deltaTime, filter, liveSweep);
    }

    public function convexMultiCast(shape:Shape, deltaTime:Number, liveSweep:Boolean = false,
                                    filter:InteractionFilter = null, output:ConvexResultList = null):ConvexResultList {
      return VPP_ConvexCast.all(vpp_inner, shape.vpp_inner, deltaTime, filter, liveSweep, output);
    }

    // The box's record, brought up to date when the box is a view of something else's bounds.
    private static function boxOf(aabb:AABB):VPP_AABB {
      if (aabb.vpp_inner._validate != null) aabb.vpp_inner._validate();
      return aabb.vpp_inner;
    }

    private static function innerFilter(filter:InteractionFilter):VPP_InteractionFilter {
      return filter == null ? null : filter.vpp_inner;
    }

    private static function disposeWeak(v:Vec2):void {
      if (v.vpp_inner.weak) v.dispose();
    }

    // Every going-on interaction of the space, a read-only view made once.
    public function get arbiters():ArbiterList {
      if (wrap_arbiters == null) wrap_arbiters = new VPP_SpaceArbiterList(vpp_inner);
      return wrap_arbiters;
    }

    public function toString():String {
      return "Space(" + vpp_inner.stamp + ", " + vpp_inner.time + ")";
    }
  }
}

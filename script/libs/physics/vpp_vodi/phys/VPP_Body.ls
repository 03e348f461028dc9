// The engine's rigid body: its shapes, its kinematic state (position, rotation, velocities, forces),
// the mass, inertia, gravitational mass, centres of mass and world box it derives from its shapes,
// and its membership of a space, where it owns a sleep component. The derived values are lazy: each
// has a `zip_` flag meaning "stale" that an invalidation sets and a validation clears after
// recomputing; a change that makes the body behave differently also wakes it.
//
// Invariants: a shape is in `shapes` exactly when its `body` is this body; `component` is present
// exactly while `space` is, and then names this body.
package vpp_vodi.phys {
  import vodi.Config;
  import vodi.constraint.ConstraintList;
  import vodi.dynamics.ArbiterList;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.geom.Vec2;
  import vodi.geom.Vec3;
  import vodi.shape.Shape;
  import vodi.shape.ShapeList;

  import vpp_vodi.geom.VPP_AABB;
  import vpp_vodi.geom.VPP_Mat23;
  import vpp_vodi.geom.VPP_Vec2;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.shape.VPP_ShapeBody;
  import vpp_vodi.space.VPP_CbSetManager;
  import vpp_vodi.space.VPP_Component;
  import vpp_vodi.util.VNPList_VPP_Arbiter;
  import vpp_vodi.util.VNPNode_VPP_Arbiter;
  import vpp_vodi.util.VNPList_VPP_Shape;
  import vpp_vodi.util.VNPNode_VPP_Shape;
  import vpp_vodi.util.VNPList_VPP_Constraint;
  import vpp_vodi.util.VPP_Const;
  import vpp_vodi.util.VPP_Flags;
  import vpp_vodi.util.VPP_ShapeList;

  public class VPP_Body extends VPP_Interactor implements VPP_ShapeBody {
    // The public body types at the indices of their ids.
    public static var types:Array = [null, BodyType.STATIC, BodyType.DYNAMIC, BodyType.KINEMATIC];

    public var type:int = 0;
    // A space's own static world body.
    public var world:Boolean = false;
    public var outer:Body = null;
    public var compound:VPP_Compound = null;
    // The constraints that act on the body, listed by them while they are in its space.
    public var constraints:VNPList_VPP_Constraint = new VNPList_VPP_Constraint();
    // The public view of `constraints`, made on first read.
    public var wrap_constraints:ConstraintList = null;

    // What the solver reads of a body at every contact, declared first and together: number slots
    // are laid out in the order of their declarations, so these share one or two cache lines. The
    // velocity, the inverse mass and inertia (the velocity iterations); the position, the sine and
    // cosine of `rot`, the inverse mass and inertia of the position iterations, and `rot`. Then the
    // sweeps' time within the step and angular velocity (continuous collision, below), which every
    // trial of a sweep reads with the velocity and the placement.
    public var velx:Number = 0;
    public var vely:Number = 0;
    public var angvel:Number = 0;
    public var imass:Number = 0;
    public var iinertia:Number = 0;
    public var posx:Number = 0;
    public var posy:Number = 0;
    public var axisx:Number = 0;
    public var axisy:Number = 1;
    public var smass:Number = 0;
    public var sinertia:Number = 0;
    public var rot:Number = 0;
    public var sweepTime:Number = 0;
    public var sweep_angvel:Number = 0;
    public var zip_axis:Boolean = false;
    // The placement at the previous step, kept by the space and read by the sleep test.
    public var pre_posx:Number = VPP_Const.POSINF();
    public var pre_posy:Number = VPP_Const.POSINF();
    public var pre_rot:Number = VPP_Const.POSINF();

    public var forcex:Number = 0;
    public var forcey:Number = 0;
    public var torque:Number = 0;
    public var kinvelx:Number = 0;
    public var kinvely:Number = 0;
    public var kinangvel:Number = 0;
    public var svelx:Number = 0;
    public var svely:Number = 0;

    // `cmass` and `cinertia` come from the shapes or are set (mode FIXED); `mass` and `inertia` are
    // the effective values, 1.79e308 standing for infinity when the body cannot move or turn; the
    // inverses (`imass`, `iinertia`, and `smass`, `sinertia` of the position iterations, above) are 0
    // then.
    public var massMode:int = VPP_Flags.id_MassMode_DEFAULT;
    public var cmass:Number = 0;
    public var mass:Number = 0;
    public var zip_mass:Boolean = false;
    public var inertiaMode:int = VPP_Flags.id_InertiaMode_DEFAULT;
    public var cinertia:Number = 0;
    public var inertia:Number = 0;
    public var zip_inertia:Boolean = false;
    public var gravMassMode:int = VPP_Flags.id_GravMassMode_DEFAULT;
    public var gravMass:Number = 0;
    public var gravMassScale:Number = 1;
    public var zip_gravMass:Boolean = false;
    public var zip_gravMassScale:Boolean = false;
    public var nomove:Boolean = false;
    public var norotate:Boolean = false;
    public var localCOMx:Number = 0;
    public var localCOMy:Number = 0;
    public var worldCOMx:Number = 0;
    public var worldCOMy:Number = 0;
    public var zip_localCOM:Boolean = false;
    public var zip_worldCOM:Boolean = false;
    public var aabb:VPP_AABB = null;
    public var zip_aabb:Boolean = true;

    // Continuous collision: kept by the space, read by the sweeps (with `sweepTime` and
    // `sweep_angvel`, declared above).
    public var sweepRadius:Number = 0;
    public var sweepFrozen:Boolean = false;
    public var bullet:Boolean = false;
    public var bulletEnabled:Boolean = false;
    public var disableCCD:Boolean = false;

    public var component:VPP_Component = null;
    public var kinematicDelaySleep:Boolean = false;
    public var graph_depth:int = 0;

    public var shapes:VNPList_VPP_Shape = null;
    // The arbiters of the body's shapes with other bodies' shapes, newest first.
    public var arbiters:VNPList_VPP_Arbiter = new VNPList_VPP_Arbiter();
    // The public view of the going-on ones, made on first read.
    public var wrap_arbiters:ArbiterList = null;
    public var wrap_shapes:ShapeList = null;
    public var space:VPP_BodySpace = null;
    // The public vectors of the position, velocity, force, kinematic and surface velocity, made on
    // first use and kept.
    public var wrap_pos:Vec2 = null;
    public var wrap_vel:Vec2 = null;
    public var wrap_force:Vec2 = null;
    public var wrap_kinvel:Vec2 = null;
    public var wrap_svel:Vec2 = null;
    // Read-only views of the centres of mass and of the velocity constraints see, made on first read.
    public var wrap_localCOM:Vec2 = null;
    public var wrap_worldCOM:Vec2 = null;
    public var wrapcvel:Vec3 = null;

    // The local-to-world transform handed to the shapes, refreshed on each request.
    private var pose:VPP_Mat23 = new VPP_Mat23();

    public function VPP_Body() {
      super();
      aabb = VPP_AABB.get(0, 0, 0, 0);
      aabb._immutable = true;
      aabb._validate = aabb_validate;
      shapes = new VNPList_VPP_Shape();
      wrap_shapes = VPP_ShapeList.get(shapes, false);
      wrap_shapes.vpp_inner.adder = shapes_adder;
      wrap_shapes.vpp_inner.subber = shapes_subber;
      wrap_shapes.vpp_inner._invalidate = shapes_invalidate;
      ibody = this;
    }

    // A space's static world body.
    public static function __static():Body {
      var ret:Body = new Body(BodyType.STATIC);
      ret.vpp_inner.world = true;
      return ret;
    }

    override public function inSpace():Boolean {
      return space != null;
    }

    // A vector bound to the body: reads copy the body's values into it, writes copy them back through
    // `invalidate`. The world body's vectors are immutable views.
    private function bound(x:Number, y:Number, validate:Function, invalidate:Function):Vec2 {
      var v:Vec2 = Vec2.get(x, y);
      v.vpp_inner.weak = false;
      v.vpp_inner._inuse = true;
      if (world) {
        v.vpp_inner._immutable = true;
      } else {
        v.vpp_inner._validate = validate;
        v.vpp_inner._invalidate = invalidate;
      }
      return v;
    }

    public function setupPosition():void {
      wrap_pos = bound(posx, posy, pos_validate, pos_invalidate);
    }

    public function setupVelocity():void {
      wrap_vel = bound(velx, vely, vel_validate, vel_invalidate);
    }

    public function setupForce():void {
      wrap_force = bound(forcex, forcey, force_validate, force_invalidate);
    }

    public function setupkinvel():void {
      wrap_kinvel = bound(kinvelx, kinvely, kinvel_validate, kinvel_invalidate);
    }

    public function setupsvel():void {
      wrap_svel = bound(svelx, svely, svel_validate, svel_invalidate);
    }

    // A view no write reaches the body through: it has no write hook and the body never reads it.
    private static function view(x:Number, y:Number, validate:Function):Vec2 {
      var v:Vec2 = Vec2.get(x, y);
      v.vpp_inner.weak = false;
      v.vpp_inner._inuse = true;
      v.vpp_inner._immutable = true;
      v.vpp_inner._validate = validate;
      return v;
    }

    public function setupLocalCOM():void {
      wrap_localCOM = view(localCOMx, localCOMy, getlocalCOM);
    }

    public function setupWorldCOM():void {
      wrap_worldCOM = view(worldCOMx, worldCOMy, getworldCOM);
    }

    public function setupConstraintVelocity():void {
      wrapcvel = Vec3.get(0, 0, 0);
      wrapcvel.vpp_inner.immutable = true;
      wrapcvel.vpp_inner._validate = cvel_validate;
    }

    private function getlocalCOM():void {
      validate_localCOM();
      wrap_localCOM.vpp_inner.x = localCOMx;
      wrap_localCOM.vpp_inner.y = localCOMy;
    }

    private function getworldCOM():void {
      validate_worldCOM();
      wrap_worldCOM.vpp_inner.x = worldCOMx;
      wrap_worldCOM.vpp_inner.y = worldCOMy;
    }

    private function cvel_validate():void {
      wrapcvel.vpp_inner.x = velx + kinvelx;
      wrapcvel.vpp_inner.y = vely + kinvely;
      wrapcvel.vpp_inner.z = angvel + kinangvel;
    }

    private function pos_validate():void {
      wrap_pos.vpp_inner.x = posx;
      wrap_pos.vpp_inner.y = posy;
    }

    private function pos_invalidate(v:VPP_Vec2):void {
      immutable_midstep("Body::position");
      if (v.x == posx && v.y == posy) return;
      posx = v.x;
      posy = v.y;
      invalidate_pos();
    }

    private function vel_validate():void {
      wrap_vel.vpp_inner.x = velx;
      wrap_vel.vpp_inner.y = vely;
    }

    private function vel_invalidate(v:VPP_Vec2):void {
      velx = v.x;
      vely = v.y;
      wake();
    }

    private function force_validate():void {
      wrap_force.vpp_inner.x = forcex;
      wrap_force.vpp_inner.y = forcey;
    }

    private function force_invalidate(v:VPP_Vec2):void {
      forcex = v.x;
      forcey = v.y;
      wake();
    }

    private function kinvel_validate():void {
      wrap_kinvel.vpp_inner.x = kinvelx;
      wrap_kinvel.vpp_inner.y = kinvely;
    }

    private function kinvel_invalidate(v:VPP_Vec2):void {
      kinvelx = v.x;
      kinvely = v.y;
      wake();
    }

    private function svel_validate():void {
      wrap_svel.vpp_inner.x = svelx;
      wrap_svel.vpp_inner.y = svely;
    }

    private function svel_invalidate(v:VPP_Vec2):void {
      svelx = v.x;
      svely = v.y;
      wake();
    }

    // A new public body out of any space with copies of the shapes and the same state; each derived
    // value stale here is stale there, the others are copied.
    public function copy():Body {
      var copied:Body = new Body();
      var ret:VPP_Body = copied.vpp_inner;
      ret.type = type;
      ret.bulletEnabled = bulletEnabled;
      ret.disableCCD = disableCCD;
      for (var node:VNPNode_VPP_Shape = shapes.head; node != null; node = node.next) {
        copied.shapes.push(node.elt.outer.copy());
      }
      ret.posx = posx;
      ret.posy = posy;
      ret.velx = velx;
      ret.vely = vely;
      ret.forcex = forcex;
      ret.forcey = forcey;
      ret.rot = rot;
      ret.angvel = angvel;
      ret.torque = torque;
      ret.kinvelx = kinvelx;
      ret.kinvely = kinvely;
      ret.kinangvel = kinangvel;
      ret.svelx = svelx;
      ret.svely = svely;
      if (zip_axis) {
        ret.zip_axis = true;
        ret.invalidate_placed();
      } else {
        ret.axisx = axisx;
        ret.axisy = axisy;
      }
      ret.massMode = massMode;
      ret.gravMassMode = gravMassMode;
      ret.inertiaMode = inertiaMode;
      ret.norotate = norotate;
      ret.nomove = nomove;
      ret.cmass = cmass;
      ret.cinertia = cinertia;
      if (zip_mass) ret.invalidate_mass(); else ret.mass = mass;
      if (zip_gravMass) ret.invalidate_gravMass(); else ret.gravMass = gravMass;
      if (zip_gravMassScale) ret.invalidate_gravMassScale(); else ret.gravMassScale = gravMassScale;
      if (zip_inertia) ret.invalidate_inertia(); else ret.inertia = inertia;
      if (zip_aabb) {
        ret.zip_aabb = true;
      } else {
        ret.aabb.minx = aabb.minx;
        ret.aabb.miny = aabb.miny;
        ret.aabb.maxx = aabb.maxx;
        ret.aabb.maxy = aabb.maxy;
      }
      if (zip_localCOM) {
        ret.zip_localCOM = ret.zip_worldCOM = true;
      } else {
        ret.localCOMx = localCOMx;
        ret.localCOMy = localCOMy;
      }
      if (zip_worldCOM) {
        ret.zip_worldCOM = true;
      } else {
        ret.worldCOMx = worldCOMx;
        ret.worldCOMy = worldCOMy;
      }
      copyto(copied);
      return copied;
    }

    override public function wake():void {
      if (space != null) space.wakeBody(this);
    }

    override public function container():VPP_Interactor {
      return compound;
    }

    override public function cbSetManager():VPP_CbSetManager {
      return space == null ? null : space.cbSetManager();
    }

    public function isDynamic():Boolean {
      return type == VPP_Flags.id_BodyType_DYNAMIC;
    }

    // The public list asks before it takes a shape in: false when the shape is already here. A shape
    // of another body leaves that body first.
    public function shapes_adder(s:Shape):Boolean {
      var inner:VPP_Shape = s.vpp_inner;
      if (inner.body === this) return false;
      if (inner.body != null) (inner.body as VPP_Body).wrap_shapes.remove(s);
      inner.body = this;
      inner.addedToBody();
      if (space != null) space.added_shape(inner);
      if (inner.polygon != null) {
        inner.polygon.invalidate_gaxi();
        inner.polygon.invalidate_gverts();
      }
      return true;
    }

    public function shapes_subber(s:Shape):void {
      var inner:VPP_Shape = s.vpp_inner;
      if (space != null) space.removed_shape(inner);
      inner.body = null;
    }

    public function shapes_invalidate(_:*):void {
      invalidate_shapes();
    }

    public function invalidate_shapes():void {
      zip_aabb = true;
      zip_localCOM = true;
      zip_worldCOM = true;
      invalidate_mass();
      invalidate_inertia();
    }

    // Before a new type takes effect: static and kinematic bodies have infinite mass and inertia.
    public function invalidate_type():void {
      invalidate_mass();
      invalidate_inertia();
    }

    // A material change reaches the collisions: their mixed coefficients are recomputed at their next
    // pre-step.
    public function refreshArbiters():void {
      for (var node:VNPNode_VPP_Arbiter = arbiters.head; node != null; node = node.next) {
        if (node.elt.colarb != null) node.elt.colarb.invalidated = true;
      }
    }

    public function shapeMassChanged():void {
      zip_worldCOM = true;
      zip_localCOM = true;
      invalidate_mass();
      invalidate_inertia();
    }

    public function shapeCentreChanged():void {
      zip_localCOM = true;
      zip_worldCOM = true;
    }

    public function shapeBoundsChanged():void {
      zip_aabb = true;
    }

    public function placement():VPP_Mat23 {
      validate_axis();
      pose.setas(axisy, -axisx, axisx, axisy, posx, posy);
      return pose;
    }

    // A move: every shape's world data is stale, and the world centre; the body wakes.
    public function invalidate_pos():void {
      invalidate_moved();
      wake();
    }

    // A move that leaves the body's sleep state alone: the world data stale, and a static body in a
    // space placed there again, since the space placed it once, when it entered.
    public function invalidate_moved():void {
      invalidate_placed();
      if (type == VPP_Flags.id_BodyType_STATIC && space != null) space.staticMoved(this);
    }

    // A turn: as a move, and the axis is stale too.
    public function invalidate_rot():void {
      zip_axis = true;
      invalidate_pos();
    }

    // The world data that follows the body's placement is stale: each shape's, and the world centre.
    // What the shapes' invalidate_gverts, invalidate_gaxi and invalidate_worldCOM mark, marked here
    // (a step does this for every moving body): their calls back to the body through its interface
    // become calls of its own shapeBoundsChanged, as many and in the same order.
    public function invalidate_placed():void {
      for (var node:VNPNode_VPP_Shape = shapes.head; node != null; node = node.next) {
        var s:VPP_Shape = node.elt;
        if (s.polygon != null) {
          s.zip_aabb = true;
          shapeBoundsChanged();
          s.polygon.zip_gverts = true;
          s.polygon.zip_gaxi = true;
        }
        s.zip_worldCOM = true;
        s.zip_aabb = true;
        shapeBoundsChanged();
      }
      zip_worldCOM = true;
    }

    public function addedToSpace():void {
      component = VPP_Component.take();
      component.isBody = true;
      component.body = this;
      __iaddedToSpace();
    }

    public function removedFromSpace():void {
      component.release();
      component = null;
      __iremovedFromSpace();
    }

    // Back to an empty body at rest at the origin with default modes; the shapes leave directly,
    // without the space's hooks.
    public function clear():void {
      while (shapes.head != null) {
        shapes.pop_unsafe().body = null;
      }
      invalidate_shapes();
      pre_posx = pre_posy = posx = posy = 0;
      velx = vely = forcex = forcey = 0;
      kinvelx = kinvely = svelx = svely = 0;
      rot = pre_rot = kinangvel = torque = angvel = 0;
      zip_worldCOM = true;
      axisx = 0;
      axisy = 1;
      zip_axis = false;
      massMode = VPP_Flags.id_MassMode_DEFAULT;
      gravMassScale = 1;
      gravMassMode = VPP_Flags.id_GravMassMode_DEFAULT;
      norotate = false;
      nomove = false;
      inertiaMode = VPP_Flags.id_InertiaMode_DEFAULT;
    }

    public function invalidate_mass():void {
      zip_mass = true;
      invalidate_gravMass();
    }

    public function invalidate_gravMass():void {
      if (gravMassMode != VPP_Flags.id_GravMassMode_FIXED) zip_gravMass = true;
      if (gravMassMode != VPP_Flags.id_GravMassMode_SCALED) zip_gravMassScale = true;
      wake();
    }

    public function invalidate_gravMassScale():void {
      if (gravMassMode == VPP_Flags.id_GravMassMode_SCALED) {
        invalidate_gravMass();
      } else {
        zip_gravMassScale = true;
      }
    }

    public function invalidate_inertia():void {
      zip_inertia = true;
      wake();
    }

    // A shape's mass weight, its material's density recorded as the one last used.
    private static function weight(s:VPP_Shape):Number {
      if (s.refmaterial == null) s.refmaterial = new VPP_Material();
      s.refmaterial.density = s.material.density;
      s.validate_area_inertia();
      return s.area * s.material.density;
    }

    // The effective mass from `cmass`: finite only for a dynamic body free to move.
    private function settleMass():void {
      if (isDynamic() && !nomove) {
        mass = cmass;
        imass = smass = 1 / mass;
      } else {
        mass = VPP_Const.POSINF();
        imass = smass = 0;
      }
    }

    public function validate_mass():void {
      if (!zip_mass) return;
      zip_mass = false;
      if (massMode == VPP_Flags.id_MassMode_DEFAULT) {
        cmass = 0;
        for (var node:VNPNode_VPP_Shape = shapes.head; node != null; node = node.next) cmass += weight(node.elt);
      }
      settleMass();
    }

    public function validate_inertia():void {
      if (!zip_inertia) return;
      zip_inertia = false;
      if (inertiaMode == VPP_Flags.id_InertiaMode_DEFAULT) {
        cinertia = 0;
        for (var node:VNPNode_VPP_Shape = shapes.head; node != null; node = node.next) {
          var w:Number = weight(node.elt);
          cinertia += node.elt.inertia * w;
        }
      }
      if (!isDynamic() || norotate) {
        inertia = VPP_Const.POSINF();
        iinertia = sinertia = 0;
      } else {
        inertia = cinertia;
        iinertia = sinertia = 1 / inertia;
      }
    }

    public function validate_gravMass():void {
      if (!zip_gravMass) return;
      zip_gravMass = false;
      validate_mass();
      if (gravMassMode == VPP_Flags.id_GravMassMode_DEFAULT) {
        gravMass = cmass;
      } else if (gravMassMode == VPP_Flags.id_GravMassMode_SCALED) {
        gravMass = cmass * gravMassScale;
      }
    }

    public function validate_gravMassScale():void {
      if (!zip_gravMassScale) return;
      zip_gravMassScale = false;
      if (gravMassMode == VPP_Flags.id_GravMassMode_DEFAULT) {
        gravMassScale = 1;
      } else if (gravMassMode == VPP_Flags.id_GravMassMode_FIXED) {
        validate_mass();
        gravMassScale = gravMass / cmass;
      }
    }

    // The shapes' centres weighted by their masses; with no mass the centre stays where it was. The
    // same sums settle a stale mass in mode DEFAULT.
    public function validate_localCOM():void {
      if (!zip_localCOM) return;
      zip_localCOM = false;
      var tx:Number = 0;
      var ty:Number = 0;
      var m:Number = 0;
      for (var node:VNPNode_VPP_Shape = shapes.head; node != null; node = node.next) {
        var s:VPP_Shape = node.elt;
        s.validate_localCOM();
        s.validate_area_inertia();
        var w:Number = s.area * s.material.density;
        tx += s.localCOMx * w;
        ty += s.localCOMy * w;
        m += w;
      }
      if (m != 0) {
        var im:Number = 1 / m;
        localCOMx = tx * im;
        localCOMy = ty * im;
      }
      if (zip_mass && massMode == VPP_Flags.id_MassMode_DEFAULT) {
        zip_mass = false;
        cmass = m;
        settleMass();
      }
    }

    public function validate_axis():void {
      if (!zip_axis) return;
      zip_axis = false;
      axisx = Math.sin(rot);
      axisy = Math.cos(rot);
    }

    public function validate_worldCOM():void {
      if (!zip_worldCOM) return;
      zip_worldCOM = false;
      validate_localCOM();
      validate_axis();
      worldCOMx = posx + (axisy * localCOMx - axisx * localCOMy);
      worldCOMy = posy + (localCOMx * axisx + localCOMy * axisy);
    }

    // The union of the shapes' world boxes; inverted (1.79e308 to -1.79e308) with no shapes.
    public function validate_aabb():void {
      if (!zip_aabb) return;
      zip_aabb = false;
      aabb.minx = aabb.miny = VPP_Const.POSINF();
      aabb.maxx = aabb.maxy = -VPP_Const.POSINF();
      for (var node:VNPNode_VPP_Shape = shapes.head; node != null; node = node.next) {
        var s:VPP_Shape = node.elt;
        s.aabb_validate();
        var b:VPP_AABB = s.aabb;
        if (aabb.minx > b.minx) aabb.minx = b.minx;
        if (aabb.maxx < b.maxx) aabb.maxx = b.maxx;
        if (aabb.miny > b.miny) aabb.miny = b.miny;
        if (aabb.maxy < b.maxy) aabb.maxy = b.maxy;
      }
    }

    // The box's read hook.
    public function aabb_validate():void {
      validate_aabb();
    }

    // Whether the body may sleep this step: a dynamic body that has stayed below the linear and
    // angular thresholds for more than `Config.sleepDelay` stamps by the step stamp `stamp`; other
    // bodies follow their component. The tests read the box as it stands.
    public function atRest(dt:Number, stamp:int):Boolean {
      if (type != VPP_Flags.id_BodyType_DYNAMIC) return component.sleeping;
      var lin:Number = Config.linearSleepThreshold * Config.linearSleepThreshold;
      var ang:Number = Config.angularSleepThreshold * Config.angularSleepThreshold;
      var dx:Number = posx - pre_posx;
      var dy:Number = posy - pre_posy;
      var still:Boolean = false;
      if (velx * velx + vely * vely <= lin && dx * dx + dy * dy <= lin * 0.25 * dt * dt) {
        var w:Number = aabb.maxx - aabb.minx;
        var h:Number = aabb.maxy - aabb.miny;
        var d:Number = w * w + h * h;
        var turn:Number = rot - pre_rot;
        still = d * (angvel * (angvel * 4)) <= ang && turn * turn * d <= ang * dt * dt;
      }
      if (!still) component.waket = stamp;
      return component.waket + Config.sleepDelay < stamp;
    }
  }
}

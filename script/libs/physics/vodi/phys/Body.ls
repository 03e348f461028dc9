// The public rigid body over a VPP_Body: its type, its space and compound (shorthands for their
// lists), its placement and motion, its freedoms, its shapes and box. A change of type inside a space
// goes through the space, which moves the body between its lists.
package vodi.phys {
  import vodi.callbacks.InteractionType;
  import vodi.constraint.ConstraintList;
  import vodi.dynamics.ArbiterList;
  import vodi.dynamics.CollisionArbiter;
  import vodi.dynamics.FluidArbiter;
  import vodi.dynamics.InteractionFilter;
  import vodi.geom.AABB;
  import vodi.geom.Mat23;
  import vodi.geom.Vec2;
  import vodi.geom.Vec3;
  import vodi.shape.ShapeList;
  import vodi.space.Space;

  import vpp_vodi.callbacks.VPP_CbType;
  import vpp_vodi.dynamics.VPP_Arbiter;
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.phys.VPP_BodyGraph;
  import vpp_vodi.space.VPP_Space;
  import vpp_vodi.util.VNPNode_VPP_Arbiter;
  import vpp_vodi.util.VNPNode_VPP_Constraint;
  import vpp_vodi.util.VNPNode_VPP_Shape;
  import vpp_vodi.util.VPP_ArbiterList;
  import vpp_vodi.util.VPP_Const;
  import vpp_vodi.util.VPP_ConstraintList;
  import vpp_vodi.util.VPP_Flags;
  import vpp_vodi.util.assignView;

  public final class Body extends Interactor {
    public var debugDraw:Boolean = true;
    public var vpp_inner:VPP_Body = null;

    public function Body(type:BodyType = null, position:Vec2 = null) {
      vpp_inner = new VPP_Body();
      vpp_inner.outer = this;
      vpp_inner.outer_i = this;
      vpp_inner_i = vpp_inner;
      if (position != null) {
        vpp_inner.posx = position.x;
        vpp_inner.posy = position.y;
      }
      this.type = type == null ? BodyType.DYNAMIC : type;
      if (position != null && position.vpp_inner.weak) position.dispose();
      vpp_inner.insert_cbtype(VPP_CbType.ANY_BODY.vpp_inner);
    }

    public function get type():BodyType {
      return VPP_Body.types[vpp_inner.type];
    }

    // Anything but DYNAMIC and KINEMATIC (null included) makes the body static.
    public function set type(type:BodyType):void {
      vpp_inner.immutable_midstep("Body::type");
      if (type === this.type) return;
      var id:int = VPP_Flags.id_BodyType_STATIC;
      if (type === BodyType.DYNAMIC) id = VPP_Flags.id_BodyType_DYNAMIC;
      else if (type === BodyType.KINEMATIC) id = VPP_Flags.id_BodyType_KINEMATIC;
      var inner:VPP_Space = vpp_inner.space as VPP_Space;
      if (id == VPP_Flags.id_BodyType_STATIC && inner != null) vpp_inner.velx = vpp_inner.vely = vpp_inner.angvel = 0;
      vpp_inner.invalidate_type();
      if (inner != null) inner.transmitType(vpp_inner, id);
      else vpp_inner.type = id;
    }

    public function isStatic():Boolean {
      return vpp_inner.type == VPP_Flags.id_BodyType_STATIC;
    }

    public function isDynamic():Boolean {
      return vpp_inner.type == VPP_Flags.id_BodyType_DYNAMIC;
    }

    public function isKinematic():Boolean {
      return vpp_inner.type == VPP_Flags.id_BodyType_KINEMATIC;
    }

    public function get space():Space {
      var inner:VPP_Space = vpp_inner.space as VPP_Space;
      return inner == null ? null : inner.outer;
    }

    public function set space(space:Space):void {
      vpp_inner.immutable_midstep("Body::space");
      var current:Space = this.space;
      if (space === current) return;
      if (current != null) {
        vpp_inner.component.woken = false;
        current.bodies.remove(this);
      }
      if (space != null) space.bodies.add(this);
    }

    public function get compound():Compound {
      return vpp_inner.compound == null ? null : vpp_inner.compound.outer;
    }

    public function set compound(compound:Compound):void {
      var current:Compound = this.compound;
      if (compound === current) return;
      if (current != null) current.bodies.remove(this);
      if (compound != null) compound.bodies.add(this);
    }

    public function get position():Vec2 {
      if (vpp_inner.wrap_pos == null) vpp_inner.setupPosition();
      return vpp_inner.wrap_pos;
    }

    public function set position(position:Vec2):void {
      assignView(this.position, position);
    }

    public function get velocity():Vec2 {
      if (vpp_inner.wrap_vel == null) vpp_inner.setupVelocity();
      return vpp_inner.wrap_vel;
    }

    public function set velocity(velocity:Vec2):void {
      assignView(this.velocity, velocity);
    }

    public function get force():Vec2 {
      if (vpp_inner.wrap_force == null) vpp_inner.setupForce();
      return vpp_inner.wrap_force;
    }

    public function set force(force:Vec2):void {
      assignView(this.force, force);
    }

    public function get kinematicVel():Vec2 {
      if (vpp_inner.wrap_kinvel == null) vpp_inner.setupkinvel();
      return vpp_inner.wrap_kinvel;
    }

    public function set kinematicVel(kinematicVel:Vec2):void {
      assignView(this.kinematicVel, kinematicVel);
    }

    public function get surfaceVel():Vec2 {
      if (vpp_inner.wrap_svel == null) vpp_inner.setupsvel();
      return vpp_inner.wrap_svel;
    }

    public function set surfaceVel(surfaceVel:Vec2):void {
      assignView(this.surfaceVel, surfaceVel);
    }

    public function get rotation():Number {
      return vpp_inner.rot;
    }

    public function set rotation(rotation:Number):void {
      vpp_inner.immutable_midstep("Body::rotation");
      if (rotation == vpp_inner.rot) return;
      vpp_inner.rot = rotation;
      vpp_inner.invalidate_rot();
    }

    public function get angularVel():Number {
      return vpp_inner.angvel;
    }

    // NaN always differs, so it is stored and wakes the body every time.
    public function set angularVel(angularVel:Number):void {
      if (angularVel == vpp_inner.angvel) return;
      vpp_inner.angvel = angularVel;
      vpp_inner.wake();
    }

    public function get kinAngVel():Number {
      return vpp_inner.kinangvel;
    }

    public function set kinAngVel(kinAngVel:Number):void {
      if (kinAngVel == vpp_inner.kinangvel) return;
      vpp_inner.kinangvel = kinAngVel;
      vpp_inner.wake();
    }

    public function get torque():Number {
      return vpp_inner.torque;
    }

    public function set torque(torque:Number):void {
      if (torque == vpp_inner.torque) return;
      vpp_inner.torque = torque;
      vpp_inner.wake();
    }

    public function get allowMovement():Boolean {
      return !vpp_inner.nomove;
    }

    public function set allowMovement(allowMovement:Boolean):void {
      vpp_inner.immutable_midstep("Body::" + allowMovement);
      if (allowMovement == !vpp_inner.nomove) return;
      vpp_inner.nomove = !allowMovement;
      vpp_inner.invalidate_mass();
    }

    public function get allowRotation():Boolean {
      return !vpp_inner.norotate;
    }

    public function set allowRotation(allowRotation:Boolean):void {
      vpp_inner.immutable_midstep("Body::" + allowRotation);
      if (allowRotation == !vpp_inner.norotate) return;
      vpp_inner.norotate = !allowRotation;
      vpp_inner.invalidate_inertia();
    }

    // Mass, inertia and gravity mass: derived from the shapes (mode DEFAULT) or fixed by a write, which
    // selects mode FIXED; gravity mass may also follow the mass through `gravMassScale` (mode SCALED).
    // No write compares with the value it replaces: each invalidates and wakes the body.
    public function get mass():Number {
      vpp_inner.validate_mass();
      return vpp_inner.cmass;
    }

    public function set mass(mass:Number):void {
      vpp_inner.immutable_midstep("Body::mass");
      vpp_inner.massMode = VPP_Flags.id_MassMode_FIXED;
      vpp_inner.cmass = mass;
      vpp_inner.invalidate_mass();
      vpp_inner.validate_mass();
    }

    public function get massMode():MassMode {
      return vpp_inner.massMode == VPP_Flags.id_MassMode_DEFAULT ? MassMode.DEFAULT : MassMode.FIXED;
    }

    // Anything but DEFAULT (null included) fixes the mass at its last derived value.
    public function set massMode(massMode:MassMode):void {
      vpp_inner.immutable_midstep("Body::massMode");
      vpp_inner.massMode = massMode === MassMode.DEFAULT ? VPP_Flags.id_MassMode_DEFAULT : VPP_Flags.id_MassMode_FIXED;
      vpp_inner.invalidate_mass();
    }

    public function get inertia():Number {
      vpp_inner.validate_inertia();
      return vpp_inner.cinertia;
    }

    public function set inertia(inertia:Number):void {
      vpp_inner.immutable_midstep("Body::inertia");
      vpp_inner.inertiaMode = VPP_Flags.id_InertiaMode_FIXED;
      vpp_inner.cinertia = inertia;
      vpp_inner.invalidate_inertia();
      vpp_inner.validate_inertia();
    }

    public function get inertiaMode():InertiaMode {
      return vpp_inner.inertiaMode == VPP_Flags.id_InertiaMode_DEFAULT ? InertiaMode.DEFAULT : InertiaMode.FIXED;
    }

    // Only FIXED fixes the inertia; anything else (null included) derives it again.
    public function set inertiaMode(inertiaMode:InertiaMode):void {
      vpp_inner.immutable_midstep("Body::inertiaMode");
      vpp_inner.inertiaMode = inertiaMode === InertiaMode.FIXED ? VPP_Flags.id_InertiaMode_FIXED : VPP_Flags.id_InertiaMode_DEFAULT;
      vpp_inner.invalidate_inertia();
    }

    public function get gravMass():Number {
      vpp_inner.validate_gravMass();
      return vpp_inner.gravMass;
    }

    public function set gravMass(gravMass:Number):void {
      vpp_inner.immutable_midstep("Body::gravMass");
      vpp_inner.gravMassMode = VPP_Flags.id_GravMassMode_FIXED;
      vpp_inner.gravMass = gravMass;
      vpp_inner.invalidate_gravMass();
      vpp_inner.validate_gravMass();
    }

    public function get gravMassMode():GravMassMode {
      if (vpp_inner.gravMassMode == VPP_Flags.id_GravMassMode_DEFAULT) return GravMassMode.DEFAULT;
      return vpp_inner.gravMassMode == VPP_Flags.id_GravMassMode_SCALED ? GravMassMode.SCALED : GravMassMode.FIXED;
    }

    // SCALED and DEFAULT select themselves; anything else (null included) fixes the gravity mass.
    public function set gravMassMode(gravMassMode:GravMassMode):void {
      vpp_inner.immutable_midstep("Body::gravMassMode");
      var id:int = VPP_Flags.id_GravMassMode_FIXED;
      if (gravMassMode === GravMassMode.SCALED) id = VPP_Flags.id_GravMassMode_SCALED;
      else if (gravMassMode === GravMassMode.DEFAULT) id = VPP_Flags.id_GravMassMode_DEFAULT;
      vpp_inner.gravMassMode = id;
      vpp_inner.invalidate_gravMass();
    }

    public function get gravMassScale():Number {
      vpp_inner.validate_gravMassScale();
      return vpp_inner.gravMassScale;
    }

    public function set gravMassScale(gravMassScale:Number):void {
      vpp_inner.immutable_midstep("Body::gravMassScale");
      vpp_inner.gravMassMode = VPP_Flags.id_GravMassMode_SCALED;
      vpp_inner.gravMassScale = gravMassScale;
      vpp_inner.invalidate_gravMassScale();
      vpp_inner.validate_gravMassScale();
    }

    // Read-only views of the centres of mass, made on first read; with no mass the centre stays
    // where it was.
    public function get localCOM():Vec2 {
      if (vpp_inner.wrap_localCOM == null) vpp_inner.setupLocalCOM();
      return vpp_inner.wrap_localCOM;
    }

    public function get worldCOM():Vec2 {
      if (vpp_inner.wrap_worldCOM == null) vpp_inner.setupWorldCOM();
      return vpp_inner.wrap_worldCOM;
    }

    // What constraints take: the inverse mass and inertia, 0 for a body that cannot move or turn.
    public function get constraintMass():Number {
      if (!vpp_inner.world) vpp_inner.validate_mass();
      return vpp_inner.smass;
    }

    public function get constraintInertia():Number {
      if (!vpp_inner.world) vpp_inner.validate_inertia();
      return vpp_inner.sinertia;
    }

    // The velocity constraints see: the body's own plus its kinematic velocity, read afresh each time.
    public function get constraintVelocity():Vec3 {
      if (vpp_inner.wrapcvel == null) vpp_inner.setupConstraintVelocity();
      return vpp_inner.wrapcvel;
    }

    public function get isBullet():Boolean {
      return vpp_inner.bulletEnabled;
    }

    public function set isBullet(isBullet:Boolean):void {
      vpp_inner.bulletEnabled = isBullet;
    }

    public function get disableCCD():Boolean {
      return vpp_inner.disableCCD;
    }

    public function set disableCCD(disableCCD:Boolean):void {
      vpp_inner.disableCCD = disableCCD;
    }

    // Out of a space the body has no sleep state: the null-reference error.
    public function get isSleeping():Boolean {
      return vpp_inner.component.sleeping;
    }

    public function get shapes():ShapeList {
      return vpp_inner.wrap_shapes;
    }

    public function get bounds():AABB {
      return vpp_inner.aabb.wrapper();
    }

    // A body out of any space with copies of the shapes and the same state.
    // An impulse at the body's origin, or at the world point `pos` (turning the body about its
    // origin too). A sleepable impulse leaves a sleeping body alone and wakes none; any other wakes a
    // dynamic body. Weak arguments are disposed.
    public function applyImpulse(impulse:Vec2, pos:Vec2 = null, sleepable:Boolean = false):Body {
      var ix:Number = impulse.x;
      var iy:Number = impulse.y;
      if (!(sleepable && vpp_inner.component.sleeping)) {
        vpp_inner.validate_mass();
        vpp_inner.velx += vpp_inner.imass * ix;
        vpp_inner.vely += vpp_inner.imass * iy;
        if (pos != null) {
          vpp_inner.validate_inertia();
          vpp_inner.angvel += vpp_inner.iinertia * ((pos.x - vpp_inner.posx) * iy - (pos.y - vpp_inner.posy) * ix);
        }
        if (!sleepable && vpp_inner.type == VPP_Flags.id_BodyType_DYNAMIC) vpp_inner.wake();
      }
      if (pos != null && pos.vpp_inner.weak) pos.dispose();
      if (impulse.vpp_inner.weak) impulse.dispose();
      return this;
    }

    public function applyAngularImpulse(impulse:Number, sleepable:Boolean = false):Body {
      if (sleepable && vpp_inner.component.sleeping) return this;
      vpp_inner.validate_inertia();
      vpp_inner.angvel += vpp_inner.iinertia * impulse;
      if (!sleepable && vpp_inner.type == VPP_Flags.id_BodyType_DYNAMIC) vpp_inner.wake();
      return this;
    }

    // The body's going-on interactions, a read-only view made once.
    public function get arbiters():ArbiterList {
      if (vpp_inner.wrap_arbiters == null) vpp_inner.wrap_arbiters = VPP_ArbiterList.get(vpp_inner.arbiters, true);
      return vpp_inner.wrap_arbiters;
    }

    // The constraints attached to the body, a read-only view made once.
    public function get constraints():ConstraintList {
      if (vpp_inner.wrap_constraints == null) vpp_inner.wrap_constraints = VPP_ConstraintList.get(vpp_inner.constraints, true);
      return vpp_inner.wrap_constraints;
    }

    // The impulses of the latest step on this body through its going-on arbiters of one kind (only
    // those with `body` when it is given), summed.
    public function normalImpulse(body:Body = null, freshOnly:Boolean = false):Vec3 {
      return arbitersImpulse(NORMAL, body, freshOnly);
    }

    public function tangentImpulse(body:Body = null, freshOnly:Boolean = false):Vec3 {
      return arbitersImpulse(TANGENT, body, freshOnly);
    }

    public function totalContactsImpulse(body:Body = null, freshOnly:Boolean = false):Vec3 {
      return arbitersImpulse(CONTACTS, body, freshOnly);
    }

    public function buoyancyImpulse(body:Body = null):Vec3 {
      return arbitersImpulse(BUOYANCY, body, false);
    }

    public function dragImpulse(body:Body = null):Vec3 {
      return arbitersImpulse(DRAG, body, false);
    }

    public function totalFluidImpulse(body:Body = null):Vec3 {
      return arbitersImpulse(FLUID, body, false);
    }

    // Collision and fluid arbiters together (sensors move nothing), and every active constraint
    // whatever `body` and `freshOnly` say.
    public function totalImpulse(body:Body = null, freshOnly:Boolean = false):Vec3 {
      var ret:Vec3 = arbitersImpulse(TOTAL, body, freshOnly);
      addConstraintsImpulse(ret, true);
      return ret;
    }

    // The impulses of every constraint attached to the body, active or not.
    public function constraintsImpulse():Vec3 {
      var ret:Vec3 = Vec3.get(0, 0, 0);
      addConstraintsImpulse(ret, false);
      return ret;
    }

    private function addConstraintsImpulse(sum:Vec3, activeOnly:Boolean):void {
      for (var node:VNPNode_VPP_Constraint = vpp_inner.constraints.head; node != null; node = node.next) {
        if (activeOnly && !node.elt.active) continue;
        var v:Vec3 = node.elt.outer.bodyImpulse(this);
        sum.x += v.x;
        sum.y += v.y;
        sum.z += v.z;
        v.dispose();
      }
    }

    public function rollingImpulse(body:Body = null, freshOnly:Boolean = false):Number {
      var sum:Number = 0;
      for (var node:VNPNode_VPP_Arbiter = vpp_inner.arbiters.head; node != null; node = node.next) {
        var arb:VPP_Arbiter = node.elt;
        if (!concerns(arb, VPP_Arbiter.COL, body)) continue;
        sum += (arb.wrapper() as CollisionArbiter).rollingImpulse(this, freshOnly);
      }
      return sum;
    }

    // How hard the body is squeezed: the summed sizes of the linear impulses of its going-on arbiters
    // and its constraints less the size of their sum, over its mass and the space's latest step. 0 when every impulse
    // points one way.
    public function crushFactor():Number {
      var ax:Number = 0;
      var ay:Number = 0;
      var sum:Number = 0;
      for (var node:VNPNode_VPP_Arbiter = vpp_inner.arbiters.head; node != null; node = node.next) {
        var arb:VPP_Arbiter = node.elt;
        if (!arb.active) continue;
        var v:Vec3 = arb.wrapper().totalImpulse(this, false);
        var x:Number = v.x;
        var y:Number = v.y;
        v.dispose();
        ax += x;
        ay += y;
        sum += Math.sqrt(x * x + y * y);
      }
      for (var c:VNPNode_VPP_Constraint = vpp_inner.constraints.head; c != null; c = c.next) {
        v = c.elt.outer.bodyImpulse(this);
        x = v.x;
        y = v.y;
        v.dispose();
        ax += x;
        ay += y;
        sum += Math.sqrt(x * x + y * y);
      }
      vpp_inner.validate_mass();
      return (sum - Math.sqrt(ax * ax + ay * ay)) / (vpp_inner.cmass * space.vpp_inner.pre_dt);
    }

    // The bodies reached through arbiters of a kind (all kinds for null), `depth` steps out at most
    // (-1: no limit), added to `output` or a new list; never the body itself.
    public function interactingBodies(type:InteractionType = null, depth:int = -1, output:BodyList = null):BodyList {
      var mask:int = type == null ? VPP_Arbiter.COL | VPP_Arbiter.SENSOR | VPP_Arbiter.FLUID :
                     type == InteractionType.COLLISION ? VPP_Arbiter.COL :
                     type == InteractionType.SENSOR ? VPP_Arbiter.SENSOR : VPP_Arbiter.FLUID;
      return VPP_BodyGraph.interacting(vpp_inner, mask, depth, output);
    }

    // The bodies reached through constraints, `depth` steps out at most (-1: no limit), added to
    // `output` or a new list; never the body itself.
    public function connectedBodies(depth:int = -1, output:BodyList = null):BodyList {
      return VPP_BodyGraph.connected(vpp_inner, depth, output);
    }

    private static const NORMAL:int = 0;
    private static const TANGENT:int = 1;
    private static const CONTACTS:int = 2;
    private static const BUOYANCY:int = 3;
    private static const DRAG:int = 4;
    private static const FLUID:int = 5;
    private static const TOTAL:int = 6;

    // A going-on arbiter of one of the kinds, with `body` when it is given.
    private function concerns(arb:VPP_Arbiter, kinds:int, body:Body):Boolean {
      if (!arb.active || (arb.type & kinds) == 0) return false;
      return body == null || arb.b1 === body.vpp_inner || arb.b2 === body.vpp_inner;
    }

    private function arbitersImpulse(query:int, body:Body, freshOnly:Boolean):Vec3 {
      var kinds:int = query <= CONTACTS ? VPP_Arbiter.COL : query <= FLUID ? VPP_Arbiter.FLUID :
                      VPP_Arbiter.COL | VPP_Arbiter.FLUID;
      var x:Number = 0;
      var y:Number = 0;
      var z:Number = 0;
      for (var node:VNPNode_VPP_Arbiter = vpp_inner.arbiters.head; node != null; node = node.next) {
        var arb:VPP_Arbiter = node.elt;
        if (!concerns(arb, kinds, body)) continue;
        var v:Vec3;
        if (query == TOTAL) {
          v = arb.wrapper().totalImpulse(this, freshOnly);
        } else if (query <= CONTACTS) {
          var col:CollisionArbiter = arb.wrapper() as CollisionArbiter;
          v = query == NORMAL ? col.normalImpulse(this, freshOnly) : query == TANGENT ? col.tangentImpulse(this, freshOnly) :
              col.totalImpulse(this, freshOnly);
        } else {
          var fluid:FluidArbiter = arb.wrapper() as FluidArbiter;
          v = query == BUOYANCY ? fluid.buoyancyImpulse(this) : query == DRAG ? fluid.dragImpulse(this) :
              fluid.totalImpulse(this, false);
        }
        x += v.x;
        y += v.y;
        z += v.z;
        v.dispose();
      }
      return Vec3.get(x, y, z);
    }

    // The frame transforms: a point or vector of the body's own frame in the world's, and back. A weak
    // argument is disposed; the answer is new, weak when asked.
    public function localPointToWorld(point:Vec2, weak:Boolean = false):Vec2 {
      return transformed(point, weak, true, true);
    }

    public function localVectorToWorld(vector:Vec2, weak:Boolean = false):Vec2 {
      return transformed(vector, weak, true, false);
    }

    public function worldPointToLocal(point:Vec2, weak:Boolean = false):Vec2 {
      return transformed(point, weak, false, true);
    }

    public function worldVectorToLocal(vector:Vec2, weak:Boolean = false):Vec2 {
      return transformed(vector, weak, false, false);
    }

    private function transformed(v:Vec2, weak:Boolean, toWorld:Boolean, isPoint:Boolean):Vec2 {
      vpp_inner.validate_axis();
      var x:Number = v.x;
      var y:Number = v.y;
      if (v.vpp_inner.weak) v.dispose();
      var c:Number = vpp_inner.axisy;
      var s:Number = vpp_inner.axisx;
      if (toWorld) {
        var wx:Number = c * x - s * y;
        var wy:Number = s * x + c * y;
        return isPoint ? Vec2.get(vpp_inner.posx + wx, vpp_inner.posy + wy, weak) : Vec2.get(wx, wy, weak);
      }
      if (isPoint) {
        x -= vpp_inner.posx;
        y -= vpp_inner.posy;
      }
      return Vec2.get(c * x + s * y, c * y - s * x, weak);
    }

    // Turns the body as a rigid whole about the world point `centre`: the origin moves on a circle
    // about it and the rotation grows by `angle`; the velocities stay.
    public function rotate(centre:Vec2, angle:Number):Body {
      var wasWeak:Boolean = centre.vpp_inner.weak;
      centre.vpp_inner.weak = false;
      var d:Vec2 = position.sub(centre, false);
      d.rotate(angle);
      position = centre.add(d, true);
      d.dispose();
      rotation = vpp_inner.rot + angle;
      centre.vpp_inner.weak = wasWeak;
      if (wasWeak) centre.dispose();
      return this;
    }

    // Moves the origin to the centre of mass, the shapes the other way: nothing moves in the world.
    public function align():Body {
      vpp_inner.immutable_midstep("Body::align()");
      vpp_inner.validate_localCOM();
      var d:Vec2 = Vec2.get(-vpp_inner.localCOMx, -vpp_inner.localCOMy);
      translateShapes(d);
      var w:Vec2 = localVectorToWorld(d, false);
      position.subeq(w);
      if (vpp_inner.pre_posx < VPP_Const.POSINF()) {
        vpp_inner.pre_posx -= w.x;
        vpp_inner.pre_posy -= w.y;
      }
      d.dispose();
      w.dispose();
      return this;
    }

    // A free flight over `deltaTime` at the body's velocities, without forces, contacts or waking;
    // a small turn updates the axis to second order, a larger one from the rotation.
    public function integrate(deltaTime:Number):Body {
      vpp_inner.immutable_midstep("Body::space");
      if (deltaTime == 0) return this;
      var b:VPP_Body = vpp_inner;
      b.sweepTime = 0;
      b.sweep_angvel = b.angvel;
      var delta:Number = deltaTime - b.sweepTime;
      if (delta != 0) {
        b.sweepTime = deltaTime;
        b.posx += b.velx * delta;
        b.posy += b.vely * delta;
        if (b.angvel != 0) {
          var dr:Number = b.sweep_angvel * delta;
          b.rot += dr;
          if (dr * dr > 0.0001) {
            b.axisx = Math.sin(b.rot);
            b.axisy = Math.cos(b.rot);
          } else {
            var d2:Number = dr * dr;
            var p:Number = 1 - d2 / 2;
            var m:Number = 1 - d2 * d2 / 8;
            var ax:Number = b.axisx;
            var ay:Number = b.axisy;
            b.axisx = m * (p * ax + dr * ay);
            b.axisy = m * (p * ay - dr * ax);
          }
        }
      }
      b.zip_axis = true;
      b.invalidate_moved();
      b.sweepTime = 0;
      return this;
    }

    // The velocities that bring the body to the target position and rotation in `deltaTime`.
    public function setVelocityFromTarget(targetPosition:Vec2, targetRotation:Number, deltaTime:Number):Body {
      var d:Vec2 = targetPosition.sub(position, true);
      d.muleq(1 / deltaTime);
      velocity = d;
      var w:Number = (targetRotation - vpp_inner.rot) * (1 / deltaTime);
      if (w != vpp_inner.angvel) {
        vpp_inner.angvel = w;
        vpp_inner.wake();
      }
      if (targetPosition.vpp_inner.weak) targetPosition.dispose();
      return this;
    }

    // One operation on every shape, in list order; the body itself does not move.
    public function translateShapes(translation:Vec2):Body {
      vpp_inner.immutable_midstep("Body::translateShapes()");
      var wasWeak:Boolean = translation.vpp_inner.weak;
      translation.vpp_inner.weak = false;
      for (var node:VNPNode_VPP_Shape = vpp_inner.shapes.head; node != null; node = node.next) {
        node.elt.outer.translate(translation);
      }
      translation.vpp_inner.weak = wasWeak;
      if (wasWeak) translation.dispose();
      return this;
    }

    public function rotateShapes(angle:Number):Body {
      vpp_inner.immutable_midstep("Body::rotateShapes()");
      for (var node:VNPNode_VPP_Shape = vpp_inner.shapes.head; node != null; node = node.next) node.elt.outer.rotate(angle);
      return this;
    }

    public function scaleShapes(scaleX:Number, scaleY:Number):Body {
      vpp_inner.immutable_midstep("Body::scaleShapes()");
      for (var node:VNPNode_VPP_Shape = vpp_inner.shapes.head; node != null; node = node.next) node.elt.outer.scale(scaleX, scaleY);
      return this;
    }

    public function transformShapes(matrix:Mat23):Body {
      vpp_inner.immutable_midstep("Body::transformShapes()");
      for (var node:VNPNode_VPP_Shape = vpp_inner.shapes.head; node != null; node = node.next) node.elt.outer.transform(matrix);
      return this;
    }

    // The shapes share the one object given.
    public function setShapeMaterials(material:Material):Body {
      vpp_inner.immutable_midstep("Body::setShapeMaterials()");
      for (var node:VNPNode_VPP_Shape = vpp_inner.shapes.head; node != null; node = node.next) node.elt.outer.material = material;
      return this;
    }

    public function setShapeFluidProperties(fluidProperties:FluidProperties):Body {
      vpp_inner.immutable_midstep("Body::setShapeFluidProperties()");
      for (var node:VNPNode_VPP_Shape = vpp_inner.shapes.head; node != null; node = node.next) {
        node.elt.outer.fluidProperties = fluidProperties;
      }
      return this;
    }

    public function setShapeFilters(filter:InteractionFilter):Body {
      vpp_inner.immutable_midstep("Body::setShapeFilters()");
      for (var node:VNPNode_VPP_Shape = vpp_inner.shapes.head; node != null; node = node.next) node.elt.outer.filter = filter;
      return this;
    }

    // Whether one of the shapes holds the world point.
    public function contains(point:Vec2):Boolean {
      var wasWeak:Boolean = point.vpp_inner.weak;
      point.vpp_inner.weak = false;
      var inside:Boolean = false;
      for (var i:int = 0; i < shapes.length && !inside; i++) inside = shapes.at(i).contains(point);
      point.vpp_inner.weak = wasWeak;
      if (wasWeak) point.dispose();
      return inside;
    }

    public function copy():Body {
      return vpp_inner.copy();
    }

    override public function toString():String {
      var kind:String;
      if (vpp_inner.world) kind = "space::world";
      else if (vpp_inner.type == VPP_Flags.id_BodyType_DYNAMIC) kind = "dynamic";
      else if (vpp_inner.type == VPP_Flags.id_BodyType_STATIC) kind = "static";
      else kind = "kinematic";
      return "(" + kind + ")#" + vpp_inner.id;
    }
  }
}

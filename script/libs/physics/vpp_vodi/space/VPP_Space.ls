// The engine's physics world: its members (bodies, compounds, constraints), the lists the step works
// on (awake dynamic bodies in `live`, kinematic bodies, static and kinematic bodies waiting to sleep
// in `staticsleep`, awake constraints), its broad phase, its shared callback-type sets, the queue of
// callbacks for delivery, simulated time and the step counter `stamp`.
//
// `step` runs one step as a fixed sequence of phases: validation, pair finding with the narrow phase,
// the pre-step of constraints and arbiters, the velocity update, warm start and iterations, the
// position update, the continuous collisions of fast bodies, the position iterations, islands and
// sleep, then the callbacks. A step refuses a time step that is not positive and finite (a zero one
// would poison the ratios of later steps) and a call from inside a step of the same space (it would
// re-enter every phase), leaving the space unchanged.
//
// Invariants between steps: every member's `space` is this space; an awake dynamic body is in `live`
// exactly when its component is not sleeping; a sleeping member's component is in its island.
package vpp_vodi.space {
  import vodi.constraint.ConstraintList;
  import vodi.geom.Vec2;
  import vodi.callbacks.Listener;
  import vodi.callbacks.ListenerList;
  import vodi.callbacks.PreCallback;
  import vodi.phys.Body;
  import vodi.phys.BodyList;
  import vodi.phys.Compound;
  import vodi.phys.CompoundList;
  import vodi.space.Broadphase;
  import vodi.space.Space;

  import vpp_vodi.callbacks.VPP_Callback;
  import vpp_vodi.callbacks.VPP_CbSet;
  import vpp_vodi.callbacks.VPP_CbSetPair;
  import vpp_vodi.callbacks.VPP_InteractionListener;
  import vpp_vodi.callbacks.VPP_Listener;
  import vpp_vodi.constraint.VPP_Constraint;
  import vpp_vodi.dynamics.VPP_Arbiter;
  import vpp_vodi.geom.VPP_Vec2;
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.phys.VPP_BodySpace;
  import vpp_vodi.phys.VPP_Compound;
  import vpp_vodi.shape.VPP_Polygon;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.util.VNPList_VPP_Body;
  import vpp_vodi.util.VNPList_VPP_ColArbiter;
  import vpp_vodi.util.VNPList_VPP_Compound;
  import vpp_vodi.util.VNPList_VPP_Constraint;
  import vpp_vodi.util.VNPList_VPP_FluidArbiter;
  import vpp_vodi.util.VNPList_VPP_Interactor;
  import vpp_vodi.util.VNPList_VPP_Listener;
  import vpp_vodi.util.VNPList_VPP_SensorArbiter;
  import vpp_vodi.util.VNPList_VPP_ToiEvent;
  import vpp_vodi.util.VNPNode_VPP_Arbiter;
  import vpp_vodi.util.VNPNode_VPP_Body;
  import vpp_vodi.util.VNPNode_VPP_ColArbiter;
  import vpp_vodi.util.VNPNode_VPP_Component;
  import vpp_vodi.util.VNPNode_VPP_Compound;
  import vpp_vodi.util.VNPNode_VPP_Constraint;
  import vpp_vodi.util.VNPNode_VPP_FluidArbiter;
  import vpp_vodi.util.VNPNode_VPP_InteractionListener;
  import vpp_vodi.util.VNPNode_VPP_SensorArbiter;
  import vpp_vodi.util.VNPNode_VPP_Shape;
  import vpp_vodi.util.VPP_BodyList;
  import vpp_vodi.util.VPP_CompoundList;
  import vpp_vodi.util.VPP_ConstraintList;
  import vpp_vodi.util.VPP_Flags;
  import vpp_vodi.util.VPP_ListenerList;

  public class VPP_Space implements VPP_BodySpace, VPP_BroadphaseSpace {
    public var stamp:int = 0;
    public var sortcontacts:Boolean = true;
    // From the start of a step to the sleeping of its arbiters: members woken then count from this
    // stamp, not the next.
    public var midstep:Boolean = false;
    public var continuous:Boolean = false;
    // From the start of a step to the end of its delivery.
    public var stepping:Boolean = false;
    // A body fell asleep (or entered asleep, to be woken) since the arbiters' last sleep pass: only
    // then can an arbiter in the awake lists have both bodies asleep (the pass and the pre-step ask).
    public var bodySlept:Boolean = true;
    public var wrap_livecon:ConstraintList = null;
    public var wrap_live:BodyList = null;
    public var wrap_constraints:ConstraintList = null;
    public var wrap_compounds:CompoundList = null;
    public var wrap_bodies:BodyList = null;
    public var userData:* = null;
    // The public gravity vector, made on first use.
    public var wrap_gravity:Vec2 = null;
    public var staticsleep:VNPList_VPP_Body = new VNPList_VPP_Body();
    public var outer:Space = null;
    public var live_constraints:VNPList_VPP_Constraint = new VNPList_VPP_Constraint();
    public var live:VNPList_VPP_Body = new VNPList_VPP_Body();
    public var kinematics:VNPList_VPP_Body = new VNPList_VPP_Body();
    public var islands:VPP_Island = new VPP_Island();
    public var constraints:VNPList_VPP_Constraint = new VNPList_VPP_Constraint();
    public var compounds:VNPList_VPP_Compound = new VNPList_VPP_Compound();
    public var cbsets:VPP_CbSetManager = null;
    public var listeners:VNPList_VPP_Listener = new VNPList_VPP_Listener();
    public var wrap_listeners:ListenerList = null;
    // The interaction listeners in the space waiting for PRE: without one no arbiter has a pre-listener
    // to ask (VPP_NarrowPhase).
    public var preListeners:int = 0;
    public var callbackset_list:VPP_CallbackSet = new VPP_CallbackSet();
    public var callbacks:VPP_Callback = new VPP_Callback();
    // The one callback object every pre-handler of the space is given.
    public var precb:PreCallback = new PreCallback();
    public var bphase:VPP_Broadphase = null;
    public var bodies:VNPList_VPP_Body = new VNPList_VPP_Body();
    // The arbiters the narrow phase files: collisions with a static or kinematic body, collisions
    // between dynamic bodies, fluids and sensors.
    public var c_arbiters_true:VNPList_VPP_ColArbiter = new VNPList_VPP_ColArbiter();
    public var c_arbiters_false:VNPList_VPP_ColArbiter = new VNPList_VPP_ColArbiter();
    public var f_arbiters:VNPList_VPP_FluidArbiter = new VNPList_VPP_FluidArbiter();
    public var s_arbiters:VNPList_VPP_SensorArbiter = new VNPList_VPP_SensorArbiter();
    // The two sides' interactor chains while an arbiter's begin or end is told.
    public var mrca1:VNPList_VPP_Interactor = new VNPList_VPP_Interactor();
    public var mrca2:VNPList_VPP_Interactor = new VNPList_VPP_Interactor();
    // The impacts of the continuous stage, empty outside it.
    public var toiEvents:VNPList_VPP_ToiEvent = new VNPList_VPP_ToiEvent();
    public var __static:Body = null;
    public var time:Number = 0;
    public var pre_dt:Number = 0;
    public var gravityx:Number = 0;
    public var gravityy:Number = 0;
    public var global_lin_drag:Number = 0.015;
    public var global_ang_drag:Number = 0.015;

    // The tree phase unless the sweep is asked for.
    public function VPP_Space(gravity:VPP_Vec2, broadphase:Broadphase) {
      if (broadphase === Broadphase.SWEEP_AND_PRUNE) {
        bphase = new VPP_SweepPhase(this);
      } else {
        bphase = new VPP_DynAABBPhase(this);
      }
      if (gravity != null) {
        gravityx = gravity.x;
        gravityy = gravity.y;
      }
      wrap_bodies = VPP_BodyList.get(bodies, false);
      wrap_bodies.vpp_inner.adder = bodies_adder;
      wrap_bodies.vpp_inner.subber = bodies_subber;
      wrap_compounds = VPP_CompoundList.get(compounds, false);
      wrap_compounds.vpp_inner.adder = compounds_adder;
      wrap_compounds.vpp_inner.subber = compounds_subber;
      wrap_live = VPP_BodyList.get(live, true);
      wrap_constraints = VPP_ConstraintList.get(constraints, false);
      wrap_constraints.vpp_inner.adder = constraints_adder;
      wrap_constraints.vpp_inner.subber = constraints_subber;
      wrap_livecon = VPP_ConstraintList.get(live_constraints, true);
      wrap_listeners = VPP_ListenerList.get(listeners, false);
      wrap_listeners.vpp_inner.adder = listeners_adder;
      wrap_listeners.vpp_inner.subber = listeners_subber;
      __static = VPP_Body.__static();
      __static.vpp_inner.space = this;
      cbsets = new VPP_CbSetManager(this);
      precb.vpp_inner = new VPP_Callback();
    }

    // The stamp a member woken now counts from: this step's during a step, else the next one's.
    private function waketime():int {
      return midstep ? stamp : stamp + 1;
    }

    // ---- One step ----

    public function step(deltaTime:Number, velocityIterations:int, positionIterations:int):void {
      if (!(deltaTime > 0) || deltaTime == Number.POSITIVE_INFINITY) {
        throw new ArgumentError("Error: Space::step needs a positive, finite time step, not " + deltaTime);
      }
      if (stepping) throw new Error("Error: Space::step cannot be called while this space is stepping");
      stepping = true;
      time += deltaTime;
      pre_dt = deltaTime;
      guardedPhases(velocityIterations, positionIterations);
    }

    // The step's phases, the step's flags put down however they end. The handler stands in a method of
    // its own, which takes no Number, and the phases in another below it, so that the time step travels
    // as a native Number: a method with a handler keeps its parameters and locals boxed.
    private function guardedPhases(velocityIterations:int, positionIterations:int):void {
      try {
        phases(velocityIterations, positionIterations);
      } finally {
        midstep = false;
        continuous = false;
        stepping = false;
      }
    }

    // The step's phases over pre_dt, the time step.
    private function phases(velocityIterations:int, positionIterations:int):void {
      var deltaTime:Number = pre_dt;
      midstep = true;
      stamp++;
      validation();
      bphase.broadphase(this, true);
      prestep(deltaTime);
      if (sortcontacts) sortContacts();
      updateVel(deltaTime);
      warmStart();
      iterateVel(velocityIterations);
      updatePos(deltaTime);
      continuous = true;
      var impacts:Boolean = continuousCollisions(deltaTime);
      continuous = false;
      iteratePos(positionIterations, impacts);
      invalidateMoved(kinematics);
      invalidateMoved(live);
      sweepStaticSleep();
      doForests(deltaTime);
      sleepArbiters();
      midstep = false;
      callbackPass();
      deliver();
    }

    // Before a step: the lazily derived data of every awake and kinematic body is brought up to date
    // and its shapes take their places in the broad phase; the wakes marked outside a step raise their
    // callbacks now.
    public function validation():void {
      for (var node:VNPNode_VPP_Body = live.head; node != null; node = node.next) {
        var b:VPP_Body = node.elt;
        validateMoving(b);
        if (b.component.woken && b.cbSet != null) queueEvent(b.cbSet, VPP_Flags.id_CbEvent_WAKE, b, null);
        b.component.woken = false;
        syncShapes(b);
      }
      for (var k:VNPNode_VPP_Body = kinematics.head; k != null; k = k.next) {
        validateMoving(k.elt);
        syncShapes(k.elt);
      }
      for (var c:VNPNode_VPP_Constraint = live_constraints.head; c != null; c = c.next) {
        var con:VPP_Constraint = c.elt;
        if (!con.active) continue;
        if (con.component.woken && con.cbSet != null) {
          queueEvent(con.cbSet, VPP_Flags.id_CbEvent_WAKE, null, con);
        }
        con.component.woken = false;
      }
    }

    // A moving body's polygons cleaned and placed, its sweep radius, mass, inertia, box, centres and
    // axis. The stale flags of the values that a steady step leaves current (sweep radius, mass,
    // inertia, gravitational mass) are tested here, so that those cost no call.
    private static function validateMoving(b:VPP_Body):void {
      b.sweepRadius = 0;
      for (var node:VNPNode_VPP_Shape = b.shapes.head; node != null; node = node.next) {
        var s:VPP_Shape = node.elt;
        if (s.polygon != null) placePolygon(s.polygon, b);
        if (s.zip_sweepRadius) s.validate_sweepRadius();
        if (s.sweepRadius > b.sweepRadius) b.sweepRadius = s.sweepRadius;
      }
      if (b.zip_mass) b.validate_mass();
      if (b.zip_inertia) b.validate_inertia();
      solverInverses(b);
      if (b.shapes.head != null) {
        b.validate_aabb();
        b.validate_worldCOM();
      }
      if (b.zip_gravMass) b.validate_gravMass();
      b.validate_axis();
    }

    // A dynamic body of no mass or no inertia (no shapes, no density, a mass of 0) has an infinite
    // inverse, which would turn every velocity it touches into NaN: the solver takes it as 0, so
    // the body neither falls nor takes impulses until it has a mass.
    private static function solverInverses(b:VPP_Body):void {
      if (b.imass == Number.POSITIVE_INFINITY) b.imass = b.smass = 0;
      if (b.iinertia == Number.POSITIVE_INFINITY) b.iinertia = b.sinertia = 0;
    }

    // The polygon cleaned and its world axes placed under its body b's placement, asked of b directly
    // rather than through the shape's body interface.
    private static function placePolygon(p:VPP_Polygon, b:VPP_Body):void {
      if (p.zip_sanitation) {
        p.zip_sanitation = false;
        p.splice_collinear_real();
      }
      if (p.zip_gaxi) p.placeAxes(b.placement());
    }

    // A static body's box, mass, inertia and polygon axes, computed once; the sweeps leave it be.
    public function static_validation(body:VPP_Body):void {
      if (body.shapes.head != null) body.validate_aabb();
      body.validate_mass();
      body.validate_inertia();
      for (var node:VNPNode_VPP_Shape = body.shapes.head; node != null; node = node.next) {
        if (node.elt.polygon != null) placePolygon(node.elt.polygon, body);
      }
      body.sweepFrozen = true;
    }

    // A static body moved or turned inside the space: its box and polygon axes computed again, its
    // shapes' broad-phase entries re-placed before the next step's pair finding (static bodies are
    // not validated by the step), and the bodies it touches woken, since the ground under them moved.
    public function staticMoved(body:VPP_Body):void {
      static_validation(body);
      for (var node:VNPNode_VPP_Shape = body.shapes.head; node != null; node = node.next) bphase.sync(node.elt);
      for (var arb:VNPNode_VPP_Arbiter = body.arbiters.head; arb != null; arb = arb.next) {
        var other:VPP_Body = arb.elt.b1 == body ? arb.elt.b2 : arb.elt.b1;
        if (other.type == VPP_Flags.id_BodyType_DYNAMIC) non_inlined_wake(other, false);
      }
    }

    // The solver's phases (VPP_SpaceSolver).
    private function prestep(dt:Number):void {
      VPP_SpaceSolver.prestep(this, dt);
    }

    private function sortContacts():void {
      VPP_SpaceSolver.sortContacts(c_arbiters_false);
    }

    private function updateVel(dt:Number):void {
      VPP_SpaceSolver.updateVel(this, dt);
    }

    private function warmStart():void {
      VPP_SpaceSolver.warmStart(this);
    }

    private function iterateVel(count:int):void {
      VPP_SpaceSolver.iterateVel(this, count);
    }

    private function updatePos(dt:Number):void {
      VPP_SpaceSolver.updatePos(this, dt);
    }

    // impacts: the continuous pass resolved an impact.
    private function iteratePos(count:int, impacts:Boolean):void {
      VPP_SpaceSolver.iteratePos(this, count, impacts);
    }

    // The sweeps of fast bodies to their time of impact (VPP_ContinuousPass); whether an impact was
    // resolved.
    private function continuousCollisions(dt:Number):Boolean {
      return VPP_ContinuousPass.run(this, dt);
    }

    // The broad phase's pair during the continuous stage: its impact filed, its arbiter unchanged.
    public function continuousEvent(s1:VPP_Shape, s2:VPP_Shape, stat:Boolean, in_arb:VPP_Arbiter,
                                    continuous:Boolean):VPP_Arbiter {
      return VPP_ContinuousPass.event(this, s1, s2, stat, in_arb);
    }

    // The pair's arbiter after its exact test (VPP_NarrowPhase), or null when the shapes do not
    // interact.
    public function narrowPhase(s1:VPP_Shape, s2:VPP_Shape, stat:Boolean, in_arb:VPP_Arbiter,
                                continuous:Boolean):VPP_Arbiter {
      return VPP_NarrowPhase.run(this, s1, s2, stat, in_arb, continuous);
    }

    // The arbiter's pre-step (VPP_ArbiterPreStep); true when it leaves its space list.
    public function presteparb(arb:VPP_Arbiter, dt:Number, cont:Boolean = false):Boolean {
      return VPP_ArbiterPreStep.run(this, arb, dt, cont);
    }

    // A constraint that broke in the solver (already out of `live_constraints`): told, its break
    // queued, then out of the space through its public list (with `midstep` down meanwhile) or left
    // inactive.
    public function breakConstraint(con:VPP_Constraint):void {
      con.broken();
      constraintCbBreak(con);
      if (con.removeOnBreak) {
        con.component.sleeping = true;
        midstep = false;
        (con.compound != null ? con.compound.wrap_constraints : wrap_constraints).remove(con.outer);
        midstep = true;
      } else {
        con.active = false;
      }
      con.clearcache();
    }

    // Before delivery: the callback sets left without arbiters go back to their pool, and each other
    // set queues an ONGOING callback for every listener of its interactors' type sets waiting for one
    // on the kinds of arbiters it holds (not while they all sleep, unless the listener asks).
    private function callbackPass():void {
      var pre:VPP_CallbackSet = null;
      var set:VPP_CallbackSet = callbackset_list.next;
      while (set != null) {
        var following:VPP_CallbackSet = set.next;
        if (set.arbiters.head == null) {
          if (pre == null) callbackset_list.next = following; else pre.next = following;
          set._inuse = false;
          callbackset_list.modified = callbackset_list.pushmod = true;
          callbackset_list.length--;
          set.release();
          set = following;
          continue;
        }
        ongoing(set);
        pre = set;
        set = following;
      }
    }

    private function ongoing(set:VPP_CallbackSet):void {
      var asleep:Boolean = true;
      for (var a:VNPNode_VPP_Arbiter = set.arbiters.head; a != null; a = a.next) {
        if (!a.elt.sleeping) asleep = false;
      }
      var pair:VPP_CbSetPair = set.cbPair();
      var index:int = 0;
      for (var node:VNPNode_VPP_InteractionListener = pair.listeners.head; node != null; node = node.next) {
        var x:VPP_InteractionListener = node.elt;
        if (x.event == VPP_Flags.id_CbEvent_ONGOING && (!asleep || x.allowSleepingCallbacks) && !set.empty_arb(x.itype)) {
          queueInteraction(x, VPP_Flags.id_CbEvent_ONGOING, set, pair.inOrder(index, set.int1));
        }
        index++;
      }
    }

    // An interaction callback for the listener about the set's pair, its interactors in the order
    // the listener's two option types accept: the set's own order when `inOrder`
    // (VPP_CbSetPair.inOrder), else the other.
    public function queueInteraction(x:VPP_InteractionListener, event:int, set:VPP_CallbackSet, inOrder:Boolean):void {
      var cb:VPP_Callback = push_callback(x);
      cb.event = event;
      cb.int1 = inOrder ? set.int1 : set.int2;
      cb.int2 = inOrder ? set.int2 : set.int1;
      cb.set = set;
    }

    // Hands each queued callback, earliest first, to its listener's handler with the public callback
    // of its kind until the queue is empty (records queued meanwhile too), each record released after
    // its call; a pre-listener's record calls nothing here. The handlers are called in this loop, so
    // that each kind's call site, prepared once a delivery, serves every record of it. A handler that
    // throws ends the delivery with its error; the records left stay queued for the next step's
    // delivery.
    private function deliver():void {
      while (!callbacks.empty()) {
        var cb:VPP_Callback = callbacks.pop();
        try {
          var x:VPP_Listener = cb.listener;
          if (x.type == VPP_Flags.id_ListenerType_INTERACTION) {
            if (x.interaction.handleri != null) x.interaction.handleri(cb.wrapper_int());
          } else if (x.type == VPP_Flags.id_ListenerType_BODY) {
            if (x.body.handler != null) x.body.handler(cb.wrapper_body());
          } else if (x.type == VPP_Flags.id_ListenerType_CONSTRAINT) {
            if (x.constraint.handler != null) x.constraint.handler(cb.wrapper_con());
          }
        } finally {
          cb.release();
        }
      }
    }

    // A body that moved or turned in the step has stale world data, marked once (the marks are flags:
    // a second marking changes nothing), and one that turned a stale axis.
    private static function invalidateMoved(list:VNPList_VPP_Body):void {
      for (var node:VNPNode_VPP_Body = list.head; node != null; node = node.next) {
        var b:VPP_Body = node.elt;
        var turned:Boolean = b.rot != b.pre_rot;
        if (turned) b.zip_axis = true;
        if (turned || b.posx != b.pre_posx || b.posy != b.pre_posy) b.invalidate_placed();
      }
    }

    // Static bodies and kinematic bodies at rest fall asleep, one step later when they were woken.
    private function sweepStaticSleep():void {
      var pre:VNPNode_VPP_Body = null;
      var node:VNPNode_VPP_Body = staticsleep.head;
      while (node != null) {
        var b:VPP_Body = node.elt;
        var moving:Boolean = b.type == VPP_Flags.id_BodyType_KINEMATIC && (b.velx != 0 || b.vely != 0 || b.angvel != 0);
        if (moving || b.kinematicDelaySleep) {
          b.kinematicDelaySleep = false;
          pre = node;
          node = node.next;
          continue;
        }
        b.component.sleeping = true;
        bodySlept = true;
        node = staticsleep.erase(pre);
      }
    }

    // Gathers the awake bodies and constraints into islands (bodies joined by this step's contacts and
    // by constraints), puts to sleep each island whose bodies are all at rest and returns the members
    // of the others to the awake lists. Returned bodies stand in `live` island by island, the island
    // made first in front, each in its entry order: when every body's island is the one before it or a
    // new one, no island sleeps and no constraint is awake, that is the order `live` has already, and
    // the islands are dissolved in place.
    private function doForests(dt:Number):void {
      for (var ca:VNPNode_VPP_ColArbiter = c_arbiters_false.head; ca != null; ca = ca.next) joinBodies(ca.elt, stamp);
      for (var fa:VNPNode_VPP_FluidArbiter = f_arbiters.head; fa != null; fa = fa.next) joinBodies(fa.elt, stamp);
      for (var con:VNPNode_VPP_Constraint = live_constraints.head; con != null; con = con.next) con.elt.forest();
      var inPlace:Boolean = live_constraints.head == null;
      var last:VPP_Island = null;
      for (var node:VNPNode_VPP_Body = live.head; node != null; node = node.next) {
        var b:VPP_Body = node.elt;
        var c:VPP_Component = b.component;
        var newest:VPP_Island = islands.next;
        var island:VPP_Island = islandOf(islands, c, true);
        if (island !== last && islands.next === newest) inPlace = false;
        last = island;
        var still:Boolean = b.atRest(dt, stamp);
        island.sleep = island.sleep && still;
        if (c.waket > island.waket) island.waket = c.waket;
      }
      for (var i:VPP_Island = islands.next; inPlace && i != null; i = i.next) inPlace = !i.sleep;
      if (inPlace) {
        dissolveInPlace();
        return;
      }
      for (node = live.head; node != null; node = node.next) node.elt.component.island.comps.add(node.elt.component);
      // Walked, then emptied at once: popping each body would move every node through the pool.
      live.clearChain();
      while (live_constraints.head != null) {
        var cc:VPP_Component = live_constraints.pop_unsafe().component;
        var ci:VPP_Island = islandOf(islands, cc, false);
        ci.comps.add(cc);
        if (cc.waket > ci.waket) ci.waket = cc.waket;
      }
      while (islands.next != null) {
        i = islands.pop_unsafe();
        if (i.sleep) sleepIsland(i); else returnIsland(i);
      }
    }

    // Every awake body's component takes its island's wake time and is alone again, `live` keeps its
    // nodes (its flags set as emptying and refilling it would) and the islands go back to their pool.
    private function dissolveInPlace():void {
      if (live.head != null) live.modified = true;
      live.pushmod = true;
      for (var node:VNPNode_VPP_Body = live.head; node != null; node = node.next) {
        var c:VPP_Component = node.elt.component;
        c.waket = c.island.waket;
        c.reset();
      }
      while (islands.next != null) islands.pop_unsafe().release();
    }

    // Two dynamic bodies that touched in this step (an accepted arbiter updated at the step's stamp and
    // not retired) are in one tree of the forest, so that they share an island. Static, reading the
    // bodies' types, so that the walk over the arbiters dispatches no call but the union.
    private static function joinBodies(arb:VPP_Arbiter, stamp:int):void {
      if (arb.cleared || arb.up_stamp != stamp || (arb.immState & VPP_Flags.id_ImmState_ACCEPT) == 0) return;
      var b1:VPP_Body = arb.b1;
      var b2:VPP_Body = arb.b2;
      if (b1.type == VPP_Flags.id_BodyType_DYNAMIC && b2.type == VPP_Flags.id_BodyType_DYNAMIC) {
        VPP_Component.union(b1.component, b2.component);
      }
    }

    // The island of the component's tree, made for its root when there is none yet and listed in
    // `islands`. An island first met through a constraint holds no awake body and stays awake.
    private static function islandOf(islands:VPP_Island, c:VPP_Component, restful:Boolean):VPP_Island {
      var r:VPP_Component = c.find();
      if (r.island == null) {
        r.island = VPP_Island.take();
        r.island.waket = 0;
        islands.add(r.island);
        r.island.sleep = restful;
      }
      c.island = r.island;
      return r.island;
    }

    // A constraint's sleep is told before it sleeps, a body's after it is still and filed.
    private function sleepIsland(i:VPP_Island):void {
      for (var node:VNPNode_VPP_Component = i.comps.head; node != null; node = node.next) {
        var c:VPP_Component = node.elt;
        if (c.isBody) {
          var b:VPP_Body = c.body;
          b.velx = b.vely = b.angvel = 0;
          c.sleeping = true;
          bodySlept = true;
          syncShapes(b);
          bodyCbSleep(b);
        } else {
          constraintCbSleep(c.constraint);
          c.sleeping = true;
        }
      }
    }

    private function returnIsland(i:VPP_Island):void {
      for (var node:VNPNode_VPP_Component = i.comps.head; node != null; node = node.next) {
        var c:VPP_Component = node.elt;
        c.waket = i.waket;
        if (c.isBody) live.add(c.body); else live_constraints.add(c.constraint);
        c.reset();
      }
      i.comps.clearChain();
      i.release();
    }

    // Every arbiter whose two bodies sleep now leaves the awake lists; it stays in its bodies' lists
    // and remembers the stamp it fell asleep at. The lists are walked only when a body fell asleep
    // since the last walk: an arbiter joins them with an awake body (the narrow phase pairs an awake
    // body's shapes, a wake lists the woken body's arbiters), so none has both bodies asleep before.
    private function sleepArbiters():void {
      if (!bodySlept) return;
      bodySlept = false;
      var pc:VNPNode_VPP_ColArbiter = null;
      var c:VNPNode_VPP_ColArbiter = c_arbiters_true.head;
      while (c != null) {
        if (asleep(c.elt)) c = c_arbiters_true.erase(pc); else { pc = c; c = c.next; }
      }
      pc = null;
      c = c_arbiters_false.head;
      while (c != null) {
        if (asleep(c.elt)) c = c_arbiters_false.erase(pc); else { pc = c; c = c.next; }
      }
      var pf:VNPNode_VPP_FluidArbiter = null;
      var f:VNPNode_VPP_FluidArbiter = f_arbiters.head;
      while (f != null) {
        if (asleep(f.elt)) f = f_arbiters.erase(pf); else { pf = f; f = f.next; }
      }
      var ps:VNPNode_VPP_SensorArbiter = null;
      var n:VNPNode_VPP_SensorArbiter = s_arbiters.head;
      while (n != null) {
        if (asleep(n.elt)) n = s_arbiters.erase(ps); else { ps = n; n = n.next; }
      }
    }

    // Marks an arbiter asleep when both its bodies sleep.
    private function asleep(arb:VPP_Arbiter):Boolean {
      if (!arb.b1.component.sleeping || !arb.b2.component.sleeping) return false;
      arb.sleeping = true;
      arb.sleep_stamp = stamp;
      return true;
    }

    // ---- Waking ----

    public function wakeBody(b:VPP_Body):void {
      non_inlined_wake(b, false);
    }

    // The wake rule with the broad phase's filing chosen by `fst`; the world body is never woken.
    public function non_inlined_wake(o:VPP_Body, fst:Boolean = false):void {
      if (o.world) return;
      o.component.waket = waketime();
      if (o.type == VPP_Flags.id_BodyType_KINEMATIC) o.kinematicDelaySleep = true;
      if (o.component.sleeping) really_wake(o, fst);
    }

    // A sleeping body wakes with its island, or alone into the list of its type together with its
    // constraints, its sleeping arbiters and, through its current accepted contacts, the sleeping
    // bodies it touches. `fst` leaves the callback and the broad phase to the caller.
    public function really_wake(o:VPP_Body, fst:Boolean):void {
      if (o.component.island != null) {
        wakeIsland(o.component.island);
        return;
      }
      o.component.sleeping = false;
      if (o.type == VPP_Flags.id_BodyType_DYNAMIC) live.add(o); else staticsleep.add(o);
      for (var c:VNPNode_VPP_Constraint = o.constraints.head; c != null; c = c.next) {
        if (c.elt.space === this) wake_constraint(c.elt, false);
      }
      for (var node:VNPNode_VPP_Arbiter = o.arbiters.head; node != null; node = node.next) {
        var arb:VPP_Arbiter = node.elt;
        if (arb.sleeping) wakeArbiter(arb, waketime());
        if (arb.type != VPP_Flags.id_InteractionType_SENSOR && !arb.cleared && arb.up_stamp >= stamp &&
            (arb.immState & VPP_Flags.id_ImmState_ACCEPT) != 0) {
          wakeTouched(arb.b1);
          wakeTouched(arb.b2);
        }
      }
      if (fst) return;
      bodyCbWake(o);
      if (!bphase.is_sweep && o.type != VPP_Flags.id_BodyType_STATIC) syncShapes(o);
    }

    // A sleeping dynamic body on the far side of a current contact wakes too.
    private function wakeTouched(b:VPP_Body):void {
      if (b.type != VPP_Flags.id_BodyType_DYNAMIC || !b.component.sleeping || b.world) return;
      b.component.waket = waketime();
      really_wake(b, false);
    }

    // Back in the awake list of its kind, its update stamp moved on by the time it slept, so that an
    // arbiter current when it fell asleep is current again.
    private function wakeArbiter(arb:VPP_Arbiter, now:int):void {
      arb.sleeping = false;
      arb.up_stamp += now - arb.sleep_stamp;
      if (arb.type == VPP_Flags.id_InteractionType_COLLISION) {
        if (arb.colarb.stat) c_arbiters_true.add(arb.colarb); else c_arbiters_false.add(arb.colarb);
      } else if (arb.type == VPP_Flags.id_InteractionType_FLUID) {
        f_arbiters.add(arb.fluidarb);
      } else {
        s_arbiters.add(arb.sensorarb);
      }
    }

    // Every member wakes, each body with its sleeping arbiters (no cascade: the island holds every
    // body they touch), and the island goes back to its pool.
    public function wakeIsland(i:VPP_Island):void {
      while (i.comps.head != null) {
        var c:VPP_Component = i.comps.pop_unsafe();
        c.waket = waketime();
        if (c.isBody) {
          var b:VPP_Body = c.body;
          live.add(b);
          for (var node:VNPNode_VPP_Arbiter = b.arbiters.head; node != null; node = node.next) {
            if (node.elt.sleeping) wakeArbiter(node.elt, stamp);
          }
          bodyCbWake(b);
          c.reset();
          if (b.type != VPP_Flags.id_BodyType_STATIC) syncShapes(b);
        } else {
          live_constraints.add(c.constraint);
          constraintCbWake(c.constraint);
          c.reset();
        }
      }
      i.release();
    }

    // True when the constraint was asleep and has been woken.
    public function wake_constraint(con:VPP_Constraint, fst:Boolean):Boolean {
      if (!con.active) return false;
      con.component.waket = waketime();
      if (!con.component.sleeping) return false;
      if (con.component.island != null) {
        wakeIsland(con.component.island);
        return true;
      }
      con.component.sleeping = false;
      live_constraints.add(con);
      con.wake_connected();
      if (!fst) constraintCbWake(con);
      return true;
    }

    // ---- Sleep, wake and break callbacks ----

    // A record from the pool (or a new one) at the end of the queue, for the listener.
    public function push_callback(l:VPP_Listener):VPP_Callback {
      var cb:VPP_Callback = VPP_Callback.vpp_pool;
      if (cb == null) {
        cb = new VPP_Callback();
      } else {
        VPP_Callback.vpp_pool = cb.next;
      }
      callbacks.push(cb);
      cb.listener = l;
      return cb;
    }

    // One callback per listener of the set waiting for the event, in the listeners' order.
    private function queueEvent(set:VPP_CbSet, event:int, b:VPP_Body, con:VPP_Constraint):void {
      set.validate();
      var listeners:* = b != null ? set.bodylisteners : set.conlisteners;
      for (var node:* = listeners.head; node != null; node = node.next) {
        if (node.elt.event != event) continue;
        var cb:VPP_Callback = push_callback(node.elt);
        cb.event = event;
        cb.body = b;
        cb.constraint = con;
      }
    }

    // Only dynamic bodies with callback types raise body events.
    public function bodyCbSleep(b:VPP_Body):void {
      if (b.type != VPP_Flags.id_BodyType_DYNAMIC || b.cbSet == null) return;
      queueEvent(b.cbSet, VPP_Flags.id_CbEvent_SLEEP, b, null);
    }

    // Outside a step the wake is only marked; the next step raises it.
    public function bodyCbWake(b:VPP_Body):void {
      if (b.type != VPP_Flags.id_BodyType_DYNAMIC || b.cbSet == null) return;
      if (midstep) queueEvent(b.cbSet, VPP_Flags.id_CbEvent_WAKE, b, null);
      else b.component.woken = true;
    }

    public function constraintCbSleep(con:VPP_Constraint):void {
      if (con.cbSet != null) queueEvent(con.cbSet, VPP_Flags.id_CbEvent_SLEEP, null, con);
    }

    public function constraintCbBreak(con:VPP_Constraint):void {
      if (con.cbSet != null) queueEvent(con.cbSet, VPP_Flags.id_CbEvent_BREAK, null, con);
    }

    public function constraintCbWake(con:VPP_Constraint):void {
      if (con.cbSet == null) return;
      if (midstep) queueEvent(con.cbSet, VPP_Flags.id_CbEvent_WAKE, null, con);
      else con.component.woken = true;
    }

    // Every body of the compound, at any depth, and its constraints.
    public function wakeCompound(x:VPP_Compound):void {
      for (var b:VNPNode_VPP_Body = x.bodies.head; b != null; b = b.next) wakeBody(b.elt);
      for (var c:VNPNode_VPP_Constraint = x.constraints.head; c != null; c = c.next) wake_constraint(c.elt, false);
      for (var sub:VNPNode_VPP_Compound = x.compounds.head; sub != null; sub = sub.next) wakeCompound(sub.elt);
    }

    private function syncShapes(b:VPP_Body):void {
      for (var s:VNPNode_VPP_Shape = b.shapes.head; s != null; s = s.next) bphase.sync(s.elt);
    }

    public function setupGravity():void {
      wrap_gravity = Vec2.get(gravityx, gravityy);
      wrap_gravity.vpp_inner._inuse = true;
      wrap_gravity.vpp_inner._validate = gravity_validate;
      wrap_gravity.vpp_inner._invalidate = gravity_invalidate;
    }

    private function gravity_validate():void {
      wrap_gravity.vpp_inner.x = gravityx;
      wrap_gravity.vpp_inner.y = gravityy;
    }

    // New gravity wakes every body of the space, in compounds at any depth too.
    private function gravity_invalidate(v:VPP_Vec2):void {
      gravityx = v.x;
      gravityy = v.y;
      outer.visitBodies(wakePublicBody);
    }

    private function wakePublicBody(b:Body):void {
      wakeBody(b.vpp_inner);
    }

    // ---- Membership ----

    // A listener of another space leaves it first.
    public function listeners_adder(x:Listener):Boolean {
      var inner:VPP_Listener = x.vpp_inner;
      if (inner.space === this) return false;
      if (inner.space != null) inner.space.wrap_listeners.remove(x);
      addListener(inner);
      return true;
    }

    public function listeners_subber(x:Listener):void {
      remListener(x.vpp_inner);
    }

    public function addListener(x:VPP_Listener):void {
      x.space = this;
      x.addedToSpace();
    }

    public function remListener(x:VPP_Listener):void {
      x.removedFromSpace();
      x.space = null;
    }

    // Each adder answers false for a member of this space (at the top level or in a compound) and
    // takes anything else out of the list that holds it now: its compound's, else its other space's,
    // so that a compound's member never sits in a second space.
    public function bodies_adder(x:Body):Boolean {
      var inner:VPP_Body = x.vpp_inner;
      var other:VPP_Space = inner.space as VPP_Space;
      if (other === this) return false;
      if (inner.compound != null) inner.compound.wrap_bodies.remove(x);
      else if (other != null) other.wrap_bodies.remove(x);
      addBody(inner, -1);
      return true;
    }

    public function bodies_subber(x:Body):void {
      remBody(x.vpp_inner, -1);
    }

    public function compounds_adder(x:Compound):Boolean {
      var inner:VPP_Compound = x.vpp_inner;
      if (inner.space === this) return false;
      if (inner.compound != null) inner.compound.wrap_compounds.remove(x);
      else if (inner.space != null) inner.space.wrap_compounds.remove(x);
      addCompound(inner);
      return true;
    }

    public function compounds_subber(x:Compound):void {
      remCompound(x.vpp_inner);
    }

    public function constraints_adder(x:Object):Boolean {
      var con:VPP_Constraint = x.vpp_inner;
      if (con.space === this) return false;
      if (con.compound != null) con.compound.wrap_constraints.remove(x);
      else if (con.space != null) con.space.wrap_constraints.remove(x);
      addConstraint(con);
      return true;
    }

    public function constraints_subber(x:Object):void {
      remConstraint(x.vpp_inner);
    }

    // Files a body that has just become a member: awake from the next stamp, its shapes in the broad
    // phase, a kinematic one listed (unless `flag` says it is listed already).
    public function addBody(body:VPP_Body, flag:int):void {
      body.space = this;
      body.addedToSpace();
      body.component.sleeping = true;
      bodySlept = true;
      if (!body.world) {
        body.component.waket = waketime();
        if (body.type == VPP_Flags.id_BodyType_KINEMATIC) body.kinematicDelaySleep = true;
        really_wake(body, true);
      }
      for (var s:VNPNode_VPP_Shape = body.shapes.head; s != null; s = s.next) {
        bphase.insert(s.elt);
        s.elt.addedToSpace();
      }
      if (body.type == VPP_Flags.id_BodyType_STATIC) static_validation(body);
      else if (body.type == VPP_Flags.id_BodyType_KINEMATIC && flag != VPP_Flags.id_BodyType_KINEMATIC) kinematics.add(body);
    }

    // Takes a body out: awake first (with its island, so that every arbiter is back in the lists and
    // every neighbour awake), then out of its lists; its shapes leave with their arbiters.
    public function remBody(body:VPP_Body, flag:int):void {
      if (body.type == VPP_Flags.id_BodyType_DYNAMIC) {
        non_inlined_wake(body, true);
        live.remove(body);
      } else {
        if (body.type == VPP_Flags.id_BodyType_KINEMATIC && flag != VPP_Flags.id_BodyType_KINEMATIC) kinematics.remove(body);
        non_inlined_wake(body, true);
        staticsleep.remove(body);
      }
      for (var s:VNPNode_VPP_Shape = body.shapes.head; s != null; s = s.next) detachShape(s.elt);
      body.removedFromSpace();
      body.space = null;
    }

    // Files a compound and, depth first, its bodies, constraints and sub-compounds.
    public function addCompound(x:VPP_Compound):void {
      x.space = this;
      x.addedToSpace();
      for (var b:VNPNode_VPP_Body = x.bodies.head; b != null; b = b.next) addBody(b.elt, -1);
      for (var c:VNPNode_VPP_Constraint = x.constraints.head; c != null; c = c.next) addConstraint(c.elt);
      for (var sub:VNPNode_VPP_Compound = x.compounds.head; sub != null; sub = sub.next) addCompound(sub.elt);
    }

    public function remCompound(x:VPP_Compound):void {
      for (var b:VNPNode_VPP_Body = x.bodies.head; b != null; b = b.next) remBody(b.elt, -1);
      for (var c:VNPNode_VPP_Constraint = x.constraints.head; c != null; c = c.next) remConstraint(c.elt);
      for (var sub:VNPNode_VPP_Compound = x.compounds.head; sub != null; sub = sub.next) remCompound(sub.elt);
      x.removedFromSpace();
      x.space = null;
    }

    public function addConstraint(con:VPP_Constraint):void {
      con.space = this;
      con.addedToSpace();
      if (con.active) {
        con.component.sleeping = true;
        wake_constraint(con, true);
      }
    }

    public function remConstraint(con:VPP_Constraint):void {
      if (con.active) {
        wake_constraint(con, true);
        live_constraints.remove(con);
      }
      con.removedFromSpace();
      con.space = null;
    }

    // A shape added to a member body: the body wakes (raising its wake) and the shape is filed.
    public function added_shape(s:VPP_Shape):void {
      var body:VPP_Body = s.body as VPP_Body;
      if (!body.world) {
        body.component.waket = waketime();
        if (body.type == VPP_Flags.id_BodyType_KINEMATIC) body.kinematicDelaySleep = true;
        if (body.component.sleeping) really_wake(body, false);
      }
      bphase.insert(s);
      s.addedToSpace();
    }

    // A shape taken off a member body: the body wakes, then the shape leaves.
    public function removed_shape(s:VPP_Shape):void {
      wakeBody(s.body as VPP_Body);
      detachShape(s);
    }

    // The shape's arbiters end: each listed in callback sets tells their END while its shape is
    // still on its body, wakes the dynamic bodies it joined, leaves the other body and its
    // broad-phase pair and stays, cleared and inactive, in its space list until the next set-up
    // retires it. Then the shape leaves the broad phase.
    private function detachShape(s:VPP_Shape):void {
      var b:VPP_Body = s.body as VPP_Body;
      var pre:VNPNode_VPP_Arbiter = null;
      var node:VNPNode_VPP_Arbiter = b.arbiters.head;
      while (node != null) {
        var arb:VPP_Arbiter = node.elt;
        if (arb.ws1 !== s && arb.ws2 !== s) {
          pre = node;
          node = node.next;
          continue;
        }
        if (arb.present != 0) VPP_ArbiterPreStep.interactionEvents(this, arb, false);
        if (arb.b1 !== b && arb.b1.type == VPP_Flags.id_BodyType_DYNAMIC) wakeBody(arb.b1);
        if (arb.b2 !== b && arb.b2.type == VPP_Flags.id_BodyType_DYNAMIC) wakeBody(arb.b2);
        arb.cleared = true;
        if (arb.b2 === b) arb.b1.arbiters.remove(arb);
        if (arb.b1 === b) arb.b2.arbiters.remove(arb);
        if (arb.pair != null) {
          arb.pair.arb = null;
          arb.pair = null;
        }
        arb.active = false;
        f_arbiters.modified = true;
        node = b.arbiters.erase(pre);
      }
      bphase.remove(s);
      s.removedFromSpace();
    }

    // A new pair's callback state joins both interactors' lists and the space's live sets.
    public function add_callbackset(cb:VPP_CallbackSet):void {
      cb.int1.cbsets.add(cb);
      cb.int2.cbsets.add(cb);
      callbackset_list.add(cb);
    }

    // A pair's callback state no longer wanted: it leaves both interactors' lists and waits in the
    // live list, marked, until the callback pass finds it without arbiters.
    public function remove_callbackset(cb:VPP_CallbackSet):void {
      cb.lazydel = true;
      cb.int1.cbsets.remove(cb);
      cb.int2.cbsets.remove(cb);
    }

    public function fluidArbitersModified():void {}

    public function continuousStage():Boolean {
      return continuous;
    }

    public function cbSetManager():VPP_CbSetManager {
      return cbsets;
    }

    // A body's change of type while it is a member: it wakes, moves between the lists of its old and
    // new type, and wakes again as a fresh member.
    public function transmitType(p:VPP_Body, new_type:int):void {
      wakeBody(p);
      if (p.type == VPP_Flags.id_BodyType_DYNAMIC) {
        live.remove(p);
      } else if (p.type == VPP_Flags.id_BodyType_KINEMATIC) {
        kinematics.remove(p);
        staticsleep.remove(p);
      } else {
        staticsleep.remove(p);
      }
      p.type = new_type;
      if (new_type == VPP_Flags.id_BodyType_KINEMATIC) kinematics.add(p);
      if (new_type == VPP_Flags.id_BodyType_STATIC) static_validation(p);
      p.component.sleeping = true;
      bodySlept = true;
      if (p.world) return;
      p.component.waket = waketime();
      if (p.type == VPP_Flags.id_BodyType_KINEMATIC) p.kinematicDelaySleep = true;
      really_wake(p, true);
    }

    // Empties the space in one pass, without the lists' hooks: every member leaves (a sleeping one
    // with its island dissolved, unwoken), the callback sets go back to their pool, and the step
    // counter and time return to 0.
    public function clear():void {
      while (callbackset_list.next != null) callbackset_list.pop_unsafe().release();
      bphase.clear();
      while (bodies.head != null) leaveWhole(bodies.pop_unsafe());
      while (constraints.head != null) leaveConstraint(constraints.pop_unsafe());
      kinematics.clear();
      var pending:VNPList_VPP_Compound = new VNPList_VPP_Compound();
      while (compounds.head != null) pending.add(compounds.pop_unsafe());
      while (pending.head != null) {
        var x:VPP_Compound = pending.pop_unsafe();
        x.removedFromSpace();
        x.space = null;
        for (var b:VNPNode_VPP_Body = x.bodies.head; b != null; b = b.next) leaveWhole(b.elt);
        for (var c:VNPNode_VPP_Constraint = x.constraints.head; c != null; c = c.next) leaveConstraint(c.elt);
        for (var sub:VNPNode_VPP_Compound = x.compounds.head; sub != null; sub = sub.next) pending.add(sub.elt);
      }
      staticsleep.clear();
      live.clear();
      live_constraints.clear();
      stamp = 0;
      time = 0;
    }

    private static function leaveWhole(body:VPP_Body):void {
      if (body.component.island != null) body.component.island.dissolve();
      for (var s:VNPNode_VPP_Shape = body.shapes.head; s != null; s = s.next) s.elt.removedFromSpace();
      body.removedFromSpace();
      body.space = null;
    }

    private static function leaveConstraint(con:VPP_Constraint):void {
      if (con.component != null && con.component.island != null) con.component.island.dissolve();
      con.removedFromSpace();
      con.space = null;
    }
  }
}

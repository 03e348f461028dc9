// The space as script code makes and steps it: the defaults of a new space, the step's counters, the
// refused time steps (zero, negative, NaN, infinite) and a step called from inside a step, each
// leaving the space as it was; `clear` of a populated space; a query after it, a null ray (the
// null-object error) and the arbiter list still to come; the texts of spaces and bodies; and every
// public enumeration's values with their ids and texts.
package {
  import doubles.ReenteringPhase;

  import lumio.display.Sprite;

  import testsupport.attempt;
  import testsupport.errorText;

  import vodi.callbacks.CbEvent;
  import vodi.callbacks.InteractionType;
  import vodi.callbacks.ListenerType;
  import vodi.callbacks.PreFlag;
  import vodi.dynamics.InteractionGroup;
  import vodi.dynamics.ArbiterType;
  import vodi.geom.AABB;
  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.phys.Compound;
  import vodi.phys.GravMassMode;
  import vodi.phys.InertiaMode;
  import vodi.phys.MassMode;
  import vodi.shape.Circle;
  import vodi.space.Broadphase;
  import vodi.space.Space;

  import vpp_vodi.util.VPP_Flags;

  public class space extends Sprite {
    private static function counters(s:Space):String {
      return "timeStamp " + s.timeStamp + " elapsedTime " + s.elapsedTime;
    }

    public function space() {
      var s:Space = new Space();
      var g:Vec2 = s.gravity;
      trace("new space: gravity", g.x, g.y, "broadphase", s.broadphase, "sortContacts", s.sortContacts, "drags",
            s.worldLinearDrag, s.worldAngularDrag, counters(s), "bodies", s.bodies.length, "compounds",
            s.compounds.length, "live", s.liveBodies.length, "userData kept", s.userData === s.userData);
      var weak:Vec2 = Vec2.weak(0, 600);
      var swept:Space = new Space(weak, Broadphase.SWEEP_AND_PRUNE);
      var disposed:Boolean = weak.vpp_inner == null;
      trace("with gravity and sweep: gravity", swept.gravity.x, swept.gravity.y, "broadphase", swept.broadphase,
            "weak gravity disposed", disposed);

      s.step(1 / 60);
      trace("one step:", counters(s));
      s.step(0.5, 0, 0);
      trace("a step without iterations:", counters(s));

      // Refused steps change nothing, and later steps run as before.
      for each (var dt:Number in [0, -1 / 60, NaN, Infinity, -Infinity]) {
        attempt("step(" + dt + ")", function():* { s.step(dt); return counters(s); });
      }
      s.step(0.25);
      trace("after the refusals:", counters(s));

      // A step called from inside a step of the same space: the inner call is refused, the outer one
      // finishes; afterwards steps run again.
      var inner:Space = new Space();
      var reentering:ReenteringPhase = new ReenteringPhase();
      reentering.space = inner.vpp_inner;
      inner.vpp_inner.bphase = reentering;
      inner.step(1 / 60);
      trace("step inside a step:", errorText(reentering.heard[0]), "; outer", counters(inner));
      inner.vpp_inner.bphase = new ReenteringPhase();
      inner.vpp_inner.bphase.space = inner.vpp_inner;
      inner.step(1 / 60);
      trace("and again:", counters(inner), "stepping", inner.vpp_inner.stepping);

      // `clear` of a space with bodies of each kind, a nested compound and steps behind it.
      var full:Space = new Space();
      var c:Compound = new Compound();
      var sub:Compound = new Compound();
      sub.compound = c;
      for each (var t:BodyType in [BodyType.STATIC, BodyType.DYNAMIC, BodyType.KINEMATIC]) {
        var b:Body = new Body(t);
        b.shapes.add(new Circle(1));
        b.space = full;
        var nested:Body = new Body(t);
        nested.compound = sub;
      }
      c.space = full;
      for (var i:int = 0; i < 70; i++) full.step(1 / 60);
      var inFull:Array = [];
      full.visitBodies(function(x:Body):void { inFull.push(x.isSleeping); });
      trace("before clear:", counters(full), "bodies", full.bodies.length, "sleeping", inFull.join(" "));
      var first:Body = full.bodies.at(0);
      full.clear();
      trace("after clear:", counters(full), "bodies", full.bodies.length, "compounds", full.compounds.length, "live",
            full.liveBodies.length, "a body's space", first.space, "component", first.vpp_inner.component,
            "compound keeps its members", c.compounds.length, sub.bodies.length, "their space", sub.space,
            sub.bodies.at(0).space);
      full.step(1 / 60);
      trace("stepping after clear:", counters(full));

      attempt("shapesInAABB", function():* { return s.shapesInAABB(new AABB(0, 0, 1, 1)); });
      attempt("rayCast", function():* { return s.rayCast(null); });
      attempt("arbiters", function():* { return s.arbiters; });

      // The interaction two shapes would have.
      var pairs:Array = [];
      function shapeOn(type:BodyType, sensor:Boolean = false, fluid:Boolean = false):Circle {
        var body:Body = new Body(type);
        var shape:Circle = new Circle(1);
        shape.sensorEnabled = sensor;
        shape.fluidEnabled = fluid;
        body.shapes.add(shape);
        body.vpp_inner.validate_mass();
        body.vpp_inner.validate_inertia();
        return shape;
      }
      var twoOnOne:Body = new Body();
      twoOnOne.shapes.add(new Circle(1));
      twoOnOne.shapes.add(new Circle(2));
      var grouped1:Circle = shapeOn(BodyType.DYNAMIC);
      var grouped2:Circle = shapeOn(BodyType.DYNAMIC);
      var ignoring:InteractionGroup = new InteractionGroup(true);
      grouped1.body.group = ignoring;
      var nestedGroup:InteractionGroup = new InteractionGroup();
      nestedGroup.group = ignoring;
      grouped2.group = nestedGroup;
      var cases:Array = [
        ["two static bodies", shapeOn(BodyType.STATIC), shapeOn(BodyType.STATIC)],
        ["one body", twoOnOne.shapes.at(0), twoOnOne.shapes.at(1)],
        ["an ignoring common group", grouped1, grouped2],
        ["dynamic and static", shapeOn(BodyType.DYNAMIC), shapeOn(BodyType.STATIC)],
        ["a sensor on immovable bodies", shapeOn(BodyType.KINEMATIC, true), shapeOn(BodyType.STATIC)],
        ["a fluid and a dynamic body", shapeOn(BodyType.DYNAMIC, false, true), shapeOn(BodyType.DYNAMIC)],
        ["a fluid on immovable bodies", shapeOn(BodyType.KINEMATIC, false, true), shapeOn(BodyType.STATIC)],
        ["a sensor beats a fluid", shapeOn(BodyType.DYNAMIC, true, true), shapeOn(BodyType.DYNAMIC)]];
      for each (var row:Array in cases) pairs.push(row[0] + ": " + s.interactionType(row[1], row[2]));
      var masked:Circle = shapeOn(BodyType.DYNAMIC);
      masked.filter.collisionMask = 0;
      pairs.push("collision masked out: " + s.interactionType(masked, shapeOn(BodyType.DYNAMIC)));
      trace("interactionType:", pairs.join("; "));

      var d:Body = new Body();
      var st:Body = new Body(BodyType.STATIC, Vec2.weak(3, 4));
      var k:Body = new Body(BodyType.KINEMATIC);
      trace("texts:", d.toString() == "(dynamic)#" + d.id, st.toString() == "(static)#" + st.id,
            k.toString() == "(kinematic)#" + k.id, s.world.toString() == "(space::world)#" + s.world.id,
            "compound", c.toString() == "Compound" + c.id, "space", s, "static at", st.position.x, st.position.y);

      var table:Array = [
        ["BodyType", VPP_Flags.id_BodyType_STATIC, BodyType.STATIC, VPP_Flags.id_BodyType_DYNAMIC, BodyType.DYNAMIC,
         VPP_Flags.id_BodyType_KINEMATIC, BodyType.KINEMATIC],
        ["GravMassMode", VPP_Flags.id_GravMassMode_DEFAULT, GravMassMode.DEFAULT, VPP_Flags.id_GravMassMode_FIXED,
         GravMassMode.FIXED, VPP_Flags.id_GravMassMode_SCALED, GravMassMode.SCALED],
        ["InertiaMode", VPP_Flags.id_InertiaMode_DEFAULT, InertiaMode.DEFAULT, VPP_Flags.id_InertiaMode_FIXED,
         InertiaMode.FIXED],
        ["MassMode", VPP_Flags.id_MassMode_DEFAULT, MassMode.DEFAULT, VPP_Flags.id_MassMode_FIXED, MassMode.FIXED],
        ["Broadphase", VPP_Flags.id_Broadphase_DYNAMIC_AABB_TREE, Broadphase.DYNAMIC_AABB_TREE,
         VPP_Flags.id_Broadphase_SWEEP_AND_PRUNE, Broadphase.SWEEP_AND_PRUNE],
        ["CbEvent", VPP_Flags.id_CbEvent_PRE, CbEvent.PRE, VPP_Flags.id_CbEvent_BEGIN, CbEvent.BEGIN,
         VPP_Flags.id_CbEvent_ONGOING, CbEvent.ONGOING, VPP_Flags.id_CbEvent_END, CbEvent.END, VPP_Flags.id_CbEvent_WAKE,
         CbEvent.WAKE, VPP_Flags.id_CbEvent_SLEEP, CbEvent.SLEEP, VPP_Flags.id_CbEvent_BREAK, CbEvent.BREAK],
        ["ListenerType", VPP_Flags.id_ListenerType_BODY, ListenerType.BODY, VPP_Flags.id_ListenerType_CONSTRAINT,
         ListenerType.CONSTRAINT, VPP_Flags.id_ListenerType_INTERACTION, ListenerType.INTERACTION,
         VPP_Flags.id_ListenerType_PRE, ListenerType.PRE],
        ["InteractionType", VPP_Flags.id_InteractionType_COLLISION, InteractionType.COLLISION,
         VPP_Flags.id_InteractionType_SENSOR, InteractionType.SENSOR, VPP_Flags.id_InteractionType_FLUID,
         InteractionType.FLUID, VPP_Flags.id_InteractionType_ANY, InteractionType.ANY],
        ["PreFlag", VPP_Flags.id_PreFlag_ACCEPT, PreFlag.ACCEPT, VPP_Flags.id_PreFlag_IGNORE, PreFlag.IGNORE,
         VPP_Flags.id_PreFlag_ACCEPT_ONCE, PreFlag.ACCEPT_ONCE, VPP_Flags.id_PreFlag_IGNORE_ONCE, PreFlag.IGNORE_ONCE],
        ["ArbiterType", VPP_Flags.id_ArbiterType_COLLISION, ArbiterType.COLLISION, VPP_Flags.id_ArbiterType_SENSOR,
         ArbiterType.SENSOR, VPP_Flags.id_ArbiterType_FLUID, ArbiterType.FLUID]];
      for each (var entry:Array in table) {
        var shown:Array = [];
        for (var j:int = 1; j < entry.length; j += 2) shown.push(entry[j] + "=" + entry[j + 1]);
        trace(entry[0], shown.join(" "));
      }
      trace("stray BodyType [" + new BodyType() + "] is none:", new BodyType() !== BodyType.STATIC,
            "a body given it is static", new Body(new BodyType()).isStatic());
    }
  }
}

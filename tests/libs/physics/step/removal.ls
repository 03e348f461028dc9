// Removing members from a space: bodies of each type leave every list and the broad phase (a
// kinematic body kept in the kinematic list only when the caller says it is listed there), a body
// asleep in an island wakes the island first, a body with constraints leaves them in the space with
// the other bodies awake, active and inactive constraints, compounds at any depth keeping their
// contents, a shape taken off a member body (a touching one telling its interaction's end), and
// removals inside a step, after which the step goes on over what is left.
package {
  import doubles.MidstepPhase;
  import doubles.TieConstraint;

  import lumio.display.Sprite;

  import vodi.callbacks.CbEvent;
  import vodi.callbacks.CbType;
  import vodi.callbacks.InteractionCallback;
  import vodi.callbacks.InteractionListener;
  import vodi.callbacks.InteractionType;
  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.phys.Compound;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.shape.Shape;
  import vodi.space.Space;

  import vpp_vodi.callbacks.VPP_Callback;
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.space.VPP_CallbackSet;
  import vpp_vodi.space.VPP_Space;
  import vpp_vodi.util.VPP_Flags;

  public class removal extends Sprite {
    // A box with a circle at its centre, at (x, 0); the bodies of a test stand 100 px apart.
    private static function box(type:BodyType = null, x:Number = 0):Body {
      var b:Body = new Body(type, Vec2.weak(x, 0));
      b.shapes.add(new Polygon(Polygon.box(20, 10)));
      b.shapes.add(new Circle(4));
      return b;
    }

    // Where the body is: the space's lists that hold it, and whether its shapes are in the phase.
    private static function where(s:Space, b:Body):String {
      var inner:VPP_Space = s.vpp_inner;
      var v:VPP_Body = b.vpp_inner;
      var lists:Array = [];
      if (inner.bodies.has(v)) lists.push("bodies");
      if (inner.live.has(v)) lists.push("live");
      if (inner.kinematics.has(v)) lists.push("kinematics");
      if (inner.staticsleep.has(v)) lists.push("staticsleep");
      var filed:int = 0;
      for (var i:int = 0; i < b.shapes.length; i++) if (b.shapes.at(i).vpp_inner.node != null) filed++;
      return (lists.length == 0 ? "none" : lists.join(",")) + " shapes filed " + filed + " component " +
             (v.component != null) + " space " + (b.space != null);
    }

    private static function rest(s:Space):void {
      for (var i:int = 0; i < 70; i++) s.step(1 / 60);
    }

    public function removal() {
      // Each type, awake and asleep, leaves every list.
      for each (var type:BodyType in [BodyType.DYNAMIC, BodyType.KINEMATIC, BodyType.STATIC]) {
        for each (var asleep:Boolean in [false, true]) {
          var s:Space = new Space();
          var b:Body = box(type);
          b.space = s;
          if (asleep) rest(s);
          var before:String = where(s, b);
          b.space = null;
          trace(type, asleep ? "asleep:" : "awake:", before, "| removed:", where(s, b));
        }
      }

      // A kinematic body taken out by a caller that keeps it in the kinematic list itself.
      var ks:Space = new Space();
      var kin:Body = box(BodyType.KINEMATIC);
      kin.space = ks;
      ks.vpp_inner.remBody(kin.vpp_inner, VPP_Flags.id_BodyType_KINEMATIC);
      trace("kinematic with its own flag: kept in kinematics", ks.vpp_inner.kinematics.has(kin.vpp_inner), "space",
            kin.vpp_inner.space);
      ks.vpp_inner.kinematics.remove(kin.vpp_inner);

      // A body with constraints: it leaves, the ties stay in the space, the other bodies wake (the
      // island is woken first) and the ties stay listed with the body, which keeps them.
      var cs:Space = new Space();
      var hub:Body = box();
      var left:Body = box(null, -100);
      var right:Body = box(null, 100);
      for each (var x:Body in [hub, left, right]) x.space = cs;
      var t1:TieConstraint = new TieConstraint(hub.vpp_inner, left.vpp_inner);
      var t2:TieConstraint = new TieConstraint(hub.vpp_inner, right.vpp_inner);
      cs.vpp_inner.addConstraint(t1);
      cs.vpp_inner.addConstraint(t2);
      rest(cs);
      trace("tied island asleep:", hub.isSleeping, left.isSleeping, right.isSleeping, t1.component.sleeping,
            t2.component.sleeping, "awake lists", cs.liveBodies.length, cs.liveConstraints.length);
      hub.space = null;
      trace("hub removed: left and right awake", !left.isSleeping, !right.isSleeping, "ties awake",
            !t1.component.sleeping, !t2.component.sleeping, "awake lists", cs.liveBodies.length,
            cs.liveConstraints.length, "hub keeps its ties", hub.vpp_inner.constraints.length, "hub", where(cs, hub));
      rest(cs);
      trace("without the hub the two sleep apart:", left.isSleeping, right.isSleeping, "ties",
            t1.component.sleeping, t2.component.sleeping);

      // Constraints: an active one wakes its island and leaves the awake list; an inactive one only
      // leaves.
      cs.vpp_inner.remConstraint(t1);
      trace("active tie removed: left awake", !left.isSleeping, "right asleep", right.isSleeping, "awake ties",
            cs.liveConstraints.length, "its component", t1.component, "space", t1.space);
      t2.active = false;
      cs.vpp_inner.remConstraint(t2);
      trace("inactive tie removed: right asleep", right.isSleeping, "space", t2.space);

      // A compound leaves with its bodies and its nested compound; it keeps them as members.
      var ps:Space = new Space();
      var outer:Compound = new Compound();
      var inner:Compound = new Compound();
      var ob:Body = box();
      var ib:Body = box(null, 100);
      ob.compound = outer;
      ib.compound = inner;
      inner.compound = outer;
      outer.space = ps;
      rest(ps);
      trace("compound asleep:", ob.isSleeping, ib.isSleeping, "bodies filed", where(ps, ib));
      outer.space = null;
      trace("compound removed:", where(ps, ob), "|", where(ps, ib), "| kept", outer.bodies.length,
            outer.compounds.length, inner.bodies.length, "spaces", outer.space, inner.space);

      // A shape taken off a sleeping member body wakes it and leaves the phase; the body stays.
      var ss:Space = new Space();
      var holder:Body = box();
      holder.space = ss;
      rest(ss);
      var taken:Shape = holder.shapes.at(1);
      holder.shapes.remove(taken);
      trace("shape removed: holder awake", !holder.isSleeping, "shape filed", taken.vpp_inner.node != null,
            "body", taken.body, "holder", where(ss, holder));

      // A shape whose arbiter a callback set lists tells the interaction's END as it leaves: the END
      // is queued at once, the set lets the arbiter go and leaves both bodies, and the next step runs
      // on and frees the set.
      var es:Space = new Space();
      var kind:CbType = new CbType();
      var toucher:Body = box();
      var touched:Body = box(null, 19);
      toucher.space = es;
      touched.space = es;
      toucher.cbTypes.add(kind);
      touched.cbTypes.add(kind);
      var heard:Array = [];
      var hear:Function = function(cb:InteractionCallback):void { heard.push(String(cb.event)); };
      new InteractionListener(CbEvent.BEGIN, InteractionType.COLLISION, kind, kind, hear).space = es;
      new InteractionListener(CbEvent.END, InteractionType.COLLISION, kind, kind, hear).space = es;
      es.step(1 / 60);
      var pairSet:VPP_CallbackSet = toucher.vpp_inner.cbsets.head.elt;
      trace("touching with a listener: sets", toucher.vpp_inner.cbsets.length, "listing", pairSet.arbiters.length);
      var boxShape:Shape = toucher.shapes.at(0) is Polygon ? toucher.shapes.at(0) : toucher.shapes.at(1);
      toucher.shapes.remove(boxShape);
      var queue:VPP_Callback = es.vpp_inner.callbacks;
      trace("touching shape removed: queued", queue.length,
            queue.next.event == VPP_Flags.id_CbEvent_END ? "END" : "other", "set listing", pairSet.arbiters.length,
            "sets", toucher.vpp_inner.cbsets.length, touched.vpp_inner.cbsets.length);
      es.step(1 / 60);
      trace("the step after: stamp", es.timeStamp, "live sets", es.vpp_inner.callbackset_list.length, "queued",
            queue.length, "heard", heard.join(" "));

      // Inside a step: a body and a shape leave during pair finding; the rest of the step runs over
      // what is left and the space stays whole.
      var ms:Space = new Space();
      var phase:MidstepPhase = new MidstepPhase(ms.vpp_inner);
      ms.vpp_inner.bphase = phase;
      var leaving:Body = box();
      var staying:Body = box(null, 100);
      leaving.space = ms;
      staying.space = ms;
      var loose:Shape = staying.shapes.at(1);
      phase.inside = function():void {
        leaving.space = null;
        staying.shapes.remove(loose);
      };
      ms.step(1 / 60);
      trace("removed inside a step:", where(ms, leaving), "| staying", where(ms, staying), "shapes",
            staying.shapes.length, "stamp", ms.timeStamp);
      ms.step(1 / 60);
      leaving.space = ms;
      trace("back after the step:", where(ms, leaving), "bodies", ms.bodies.length);
    }
  }
}

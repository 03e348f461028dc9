// The constraint base through a test kind that only ties two bodies for sleeping and waking
// (doubles.TestConstraint, two boxes at rest in a space without gravity): its defaults,
// the base alone refused, its settings and which of them wake it, activation in a space (the live
// list and the sleep component), membership of a space and of a compound, breaking with its BREAK
// callbacks (removed, or left inactive), callback types, user data and copy, and `ignore` keeping the
// joined bodies from colliding.
package {
  import doubles.TestConstraint;

  import lumio.display.Sprite;

  import vodi.callbacks.CbEvent;
  import vodi.callbacks.CbType;
  import vodi.callbacks.ConstraintCallback;
  import vodi.callbacks.ConstraintListener;
  import vodi.constraint.Constraint;
  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.phys.Compound;
  import vodi.shape.Polygon;
  import vodi.space.Space;

  import testsupport.attempt;

  public class constraint extends Sprite {
    private static function settings(c:Constraint):String {
      return ["active", c.active, "stiff", c.stiff, "ignore", c.ignore, "removeOnBreak", c.removeOnBreak, "breakUnderForce",
              c.breakUnderForce, "breakUnderError", c.breakUnderError, "frequency", c.frequency, "damping", c.damping,
              "maxForce", c.maxForce, "maxError", c.maxError].join(" ");
    }

    // Steps until the constraint sleeps (at most 200 steps).
    private static function sleep(space:Space, c:Constraint):Boolean {
      for (var i:int = 0; i < 200 && !c.isSleeping; i++) space.step(1 / 60);
      return c.isSleeping;
    }

    private static function box(space:Space, x:Number):Body {
      var b:Body = new Body(BodyType.DYNAMIC, Vec2.weak(x, 0));
      b.shapes.add(new Polygon(Polygon.box(10, 10)));
      b.space = space;
      return b;
    }

    public function constraint() {
      var space:Space = new Space();
      var b1:Body = box(space, 0);
      var b2:Body = box(space, 100);
      var c:TestConstraint = new TestConstraint(b1, b2);
      trace("fresh:", settings(c));
      trace("fresh: space", c.space, "compound", c.compound, "debugDraw", c.debugDraw, "cbTypes", c.cbTypes.length,
            c.cbTypes.at(0) === CbType.ANY_CONSTRAINT, "text", c, "impulse", c.impulse(), c.bodyImpulse(null));
      attempt("new Constraint()", function ():void { new Constraint(); });
      attempt("isSleeping out of a space", function ():void { trace(c.isSleeping); });
      trace("userData once:", c.userData === c.userData);

      // Settings are stored as given, unchecked.
      var odd:TestConstraint = new TestConstraint(b1, b2);
      odd.frequency = -1;
      odd.damping = NaN;
      odd.maxForce = 0;
      odd.maxError = Number.POSITIVE_INFINITY;
      odd.breakUnderForce = true;
      odd.removeOnBreak = false;
      odd.stiff = false;
      odd.ignore = true;
      trace("stored:", settings(odd));

      // Copy: the base settings and callback types carried over, user data and membership not.
      var mine:CbType = new CbType();
      odd.cbTypes.add(mine);
      odd.userData.mark = 1;
      odd.active = false;
      var twin:Constraint = odd.copy();
      trace("copy:", settings(twin), "cbTypes", twin.cbTypes.length, twin.cbTypes.has(mine), "userData kept",
            twin.userData.mark, "space", twin.space, "bodies", (twin as TestConstraint).body1 === b1);

      // In a space: live and awake; setting a spring value of a stiff constraint leaves it asleep,
      // of a soft one wakes it; the same value wakes nothing.
      c.space = space;
      trace("in a space:", space.constraints.length, "live", space.liveConstraints.length, "asleep", c.isSleeping,
            "pre-steps before a step", c.record.preSteps);
      trace("sleeps with its bodies:", sleep(space, c), b1.isSleeping, b2.isSleeping, "pre-steps", c.record.preSteps > 0);
      c.frequency = 5;
      trace("frequency of a stiff one: asleep", c.isSleeping, "stored", c.frequency);
      c.stiff = true;
      trace("stiff again the same: asleep", c.isSleeping);
      c.stiff = false;
      trace("soft: asleep", c.isSleeping, "bodies", b1.isSleeping, b2.isSleeping);
      sleep(space, c);
      c.damping = 3;
      trace("damping of a soft one: asleep", c.isSleeping);
      sleep(space, c);
      c.maxForce = 100;
      trace("maxForce: asleep", c.isSleeping);

      // Activation: off takes it off the live list and drops its component; on gives both back.
      c.active = false;
      trace("inactive: in space", space.constraints.length, "live", space.liveConstraints.length, "component",
            c.vpp_inner.component);
      attempt("isSleeping while inactive", function ():void { trace(c.isSleeping); });
      c.active = true;
      trace("active again: live", space.liveConstraints.length, "asleep", c.isSleeping);
      c.space = space;
      trace("the same space again:", space.constraints.length);

      // A compound in the space: the constraint moves into it and stays in the space through it.
      var compound:Compound = new Compound();
      compound.space = space;
      c.compound = compound;
      trace("in a compound: space list", space.constraints.length, "compound list", compound.constraints.length,
            "space", c.space === space, "compound", c.compound === compound, "live", space.liveConstraints.length);
      c.compound = null;
      trace("out of the compound: space", c.space, "live", space.liveConstraints.length);

      // Breaking: every BREAK listener of its types hears it; removed from the space, or left there
      // inactive when removeOnBreak is off.
      var heard:Array = [];
      space.listeners.add(new ConstraintListener(CbEvent.BREAK, CbType.ANY_CONSTRAINT, function (cb:ConstraintCallback):void {
        heard.push("ANY_CONSTRAINT " + (cb.constraint === c) + " " + cb.event);
      }));
      space.listeners.add(new ConstraintListener(CbEvent.BREAK, mine, function (cb:ConstraintCallback):void {
        heard.push("mine");
      }));
      c.space = space;
      space.step(1 / 60);
      c.record.breakNext = true;
      space.step(1 / 60);
      trace("broken and removed: heard", heard, "broken() calls", c.record.brokenCalls, "space", c.space, "active", c.active);
      heard.length = 0;
      c.removeOnBreak = false;
      c.cbTypes.add(mine);
      c.space = space;
      space.step(1 / 60);
      c.record.breakNext = true;
      space.step(1 / 60);
      trace("broken and kept: heard", heard, "space", c.space === space, "active", c.active, "live",
            space.liveConstraints.length);
      var steps:int = c.record.preSteps;
      space.step(1 / 60);
      trace("an inactive one is not stepped:", c.record.preSteps == steps);
      c.cbTypes.remove(mine);
      trace("types after removing one:", c.cbTypes.length, c.cbTypes.has(mine));

      // `ignore`: two overlapping boxes tied by an active constraint that ignores them have no
      // arbiter; without it they collide.
      for each (var ignoring:Boolean in [true, false]) {
        var pair:Space = new Space();
        var left:Body = box(pair, 0);
        var right:Body = box(pair, 6);
        var tie:TestConstraint = new TestConstraint(left, right);
        tie.ignore = ignoring;
        tie.space = pair;
        for (var k:int = 0; k < 10; k++) pair.step(1 / 60);
        trace("ignore", ignoring, "arbiters of the overlapping pair:", left.vpp_inner.arbiters.length);
      }
    }
  }
}

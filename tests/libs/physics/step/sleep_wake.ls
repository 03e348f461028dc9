// Sleeping and waking in a space: a body at rest sleeps at exactly the stamp the sleep rule gives
// (the first stamp more than `Config.sleepDelay` after the one it was last disturbed at), for several
// delays; the linear and angular thresholds at their edges; what wakes a sleeping body (a new
// velocity, force, impulse or position, a material change that matters, a shape added or removed, the
// removal of a body tied to it) and what does not (an unchanged material value, a read, a sleepable impulse); islands of
// tied bodies and of bodies resting on each other that sleep and wake together; a removal inside a step waking from that step's stamp;
// kinematic bodies kept awake one sweep after a wake; the world body, which never wakes.
package {
  import doubles.MidstepPhase;
  import doubles.TieConstraint;

  import lumio.display.Sprite;

  import vodi.Config;
  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.phys.Material;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.space.Space;

  public class sleep_wake extends Sprite {
    // A 20 x 10 box at (x, 0); the bodies of a test stand 100 px apart, out of each other's reach.
    private static function box(type:BodyType = null, material:Material = null, x:Number = 0):Body {
      var b:Body = new Body(type, Vec2.weak(x, 0));
      b.shapes.add(new Polygon(Polygon.box(20, 10), material));
      return b;
    }

    // No gravity and no world drags: a velocity given stays as it is.
    private static function quiet():Space {
      var s:Space = new Space();
      s.worldLinearDrag = 0;
      s.worldAngularDrag = 0;
      return s;
    }

    // Steps until the body sleeps (at most 300 steps); the stamp of the step that put it to sleep.
    private static function sleepStamp(s:Space, b:Body):int {
      for (var i:int = 0; i < 300 && !b.isSleeping; i++) s.step(1 / 60);
      return b.isSleeping ? s.timeStamp : -1;
    }

    public function sleep_wake() {
      // The rule: asleep at the first stamp more than sleepDelay after the wake stamp; a body added
      // between steps counts from the next step's stamp.
      for each (var delay:int in [0, 1, 5, 60]) {
        Config.sleepDelay = delay;
        var s:Space = quiet();
        for (var k:int = 0; k < 10; k++) s.step(1 / 60);
        var b:Body = box();
        b.space = s;
        var waket:int = b.vpp_inner.component.waket;
        trace("delay", delay, "added at stamp", s.timeStamp, "wake stamp", waket, "asleep at", sleepStamp(s, b),
              "expected", waket + delay + 1);
      }
      Config.sleepDelay = 60;

      // The thresholds: a speed of 0.2 (and a move of 0.1 px a second), and for the 20 x 10 box
      // (diagonal squared 500, more as it turns) an angular speed of at most sqrt(0.16 / 2000) =
      // 0.00894...; under them a body sleeps, above them never.
      var motions:Array = [["speed 0.05", 0.05, 0], ["speed 0.3", 0.3, 0], ["spin 0.005", 0, 0.005],
                           ["spin 0.009", 0, 0.009], ["speed 5", 5, 0]];
      for each (var m:Array in motions) {
        var ms:Space = quiet();
        var mb:Body = box();
        mb.space = ms;
        mb.velocity = Vec2.weak(m[1], 0);
        mb.angularVel = m[2];
        trace(m[0] + ": asleep at", sleepStamp(ms, mb), "velocity after", mb.velocity.x, mb.angularVel);
      }

      // What wakes a sleeping body, and the stamp it sleeps again at: its wake stamp is the next
      // step's, so it sleeps 62 stamps after the one it was woken at.
      var space:Space = quiet();
      var shared:Material = new Material();
      var sleeper:Body = box(null, shared);
      sleeper.space = space;
      var extra:Circle = new Circle(3);
      var partner:Body = box(null, null, 100);
      var disturbances:Array = [
        ["nothing", function():void {}],
        ["reads", function():void { sleeper.mass; sleeper.velocity.x; sleeper.localCOM.x; shared.elasticity; }],
        ["same velocity", function():void { sleeper.velocity = Vec2.weak(0, 0); }],
        ["velocity", function():void { sleeper.velocity = Vec2.weak(0.05, 0); }],
        ["force", function():void { sleeper.force.x = 1; sleeper.force.x = 0; }],
        ["angular velocity", function():void { sleeper.angularVel = 0.001; sleeper.angularVel = 0; }],
        ["same position", function():void { sleeper.position = Vec2.weak(sleeper.position.x, sleeper.position.y); }],
        ["new position", function():void { sleeper.position = Vec2.weak(sleeper.position.x + 1, 0); }],
        ["same elasticity", function():void { shared.elasticity = shared.elasticity; }],
        ["elasticity", function():void { shared.elasticity = 0.5; }],
        ["dynamic friction", function():void { shared.dynamicFriction = 0.5; }],
        ["static friction", function():void { shared.staticFriction = 0.5; }],
        ["rolling friction", function():void { shared.rollingFriction = 0.5; }],
        ["density", function():void { shared.density = 2; }],
        ["same density", function():void { shared.density = 2; }],
        ["another material", function():void { sleeper.shapes.at(0).material = Material.wood(); }],
        ["shape added", function():void { sleeper.shapes.add(extra); }],
        ["shape removed", function():void { sleeper.shapes.remove(extra); }],
        ["tied partner added", function():void {
          partner.space = space;
          space.vpp_inner.addConstraint(new TieConstraint(sleeper.vpp_inner, partner.vpp_inner)); }],
        ["tied partner removed", function():void { partner.space = null; }],
        ["sleepable impulse", function():void { sleeper.applyImpulse(Vec2.weak(0.05 * sleeper.mass, 0), null, true); }],
        ["impulse", function():void { sleeper.applyImpulse(Vec2.weak(0.05 * sleeper.mass, 0)); }],
        ["angular impulse", function():void { sleeper.applyAngularImpulse(0.001 * sleeper.inertia); }],
      ];
      for each (var d:Array in disturbances) {
        var at:int = sleepStamp(space, sleeper);
        d[1]();
        var woken:Boolean = !sleeper.isSleeping;
        trace(d[0] + ": asleep at", at, woken ? "woken, wake stamp " + sleeper.vpp_inner.component.waket +
              ", asleep again at " + sleepStamp(space, sleeper) : "still asleep");
      }
      trace("the material no longer used in the space:", shared.shapes.length, "wood's:", sleeper.shapes.at(0).material.shapes.length);

      // An island: two tied bodies sleep at the same stamp, when the later-disturbed one may; waking
      // one wakes both and the tie.
      var island:Space = quiet();
      var a:Body = box();
      var c:Body = box(null, null, 100);
      a.space = island;
      c.space = island;
      var tie:TieConstraint = new TieConstraint(a.vpp_inner, c.vpp_inner);
      island.vpp_inner.addConstraint(tie);
      for (var j:int = 0; j < 30; j++) island.step(1 / 60);
      c.velocity = Vec2.weak(0, 0);
      trace("island: c woken at", island.timeStamp, "asleep at", sleepStamp(island, a), "both", a.isSleeping,
            c.isSleeping, "tie", tie.component.sleeping, "awake lists", island.liveBodies.length,
            island.liveConstraints.length);
      a.angularVel = 1;
      trace("island: a woken: c awake", !c.isSleeping, "tie awake", !tie.component.sleeping, "awake lists",
            island.liveBodies.length, island.liveConstraints.length, "wake stamps", a.vpp_inner.component.waket,
            c.vpp_inner.component.waket, tie.component.waket);
      a.angularVel = 0;
      trace("island: asleep again at", sleepStamp(island, c), "a", a.isSleeping);
      tie.active = false;
      trace("inactive tie: wake_constraint answers", island.vpp_inner.wake_constraint(tie, false), "c still asleep",
            c.isSleeping);

      // Islands of contacts, under gravity on a static floor: a box resting on another shares its
      // island, so the two sleep at one stamp after the top one is disturbed, and the bottom one stays
      // awake while the top one keeps moving; two boxes apart on the floor sleep each at its own stamp.
      for each (var stacked:Boolean in [true, false]) {
        var cs:Space = quiet();
        cs.gravity = Vec2.weak(0, 600);
        var floor:Body = new Body(BodyType.STATIC, Vec2.weak(0, 15));
        floor.shapes.add(new Polygon(Polygon.box(400, 10)));
        floor.space = cs;
        var first:Body = box(null, null, 0);
        var second:Body = box(null, null, stacked ? 0 : 100);
        first.position = Vec2.weak(0, 5);
        second.position = Vec2.weak(second.position.x, stacked ? -5 : 5);
        first.space = cs;
        second.space = cs;
        for (j = 0; j < 30; j++) cs.step(1 / 60);
        second.velocity = Vec2.weak(0.05, 0);
        var firstAt:int = -1;
        var secondAt:int = -1;
        for (j = 0; j < 200 && (firstAt < 0 || secondAt < 0); j++) {
          cs.step(1 / 60);
          if (firstAt < 0 && first.isSleeping) firstAt = cs.timeStamp;
          if (secondAt < 0 && second.isSleeping) secondAt = cs.timeStamp;
        }
        for (j = 0; j < 200; j++) {
          second.velocity = Vec2.weak(0.3, 0);
          cs.step(1 / 60);
        }
        trace(stacked ? "stacked:" : "apart:", "second disturbed at 30, asleep at", firstAt, secondAt,
              "second kept moving: first asleep", first.isSleeping);
      }

      // Removing a body of a sleeping island wakes the rest: between steps from the next stamp, inside
      // a step (a handler's removal) from the running stamp, so one stamp earlier to sleep.
      for each (var inside:Boolean in [false, true]) {
        var rs:Space = quiet();
        var phase:MidstepPhase = new MidstepPhase(rs.vpp_inner);
        rs.vpp_inner.bphase = phase;
        var gone:Body = box();
        var kept:Body = box(null, null, 100);
        gone.space = rs;
        kept.space = rs;
        rs.vpp_inner.addConstraint(new TieConstraint(gone.vpp_inner, kept.vpp_inner));
        var slept:int = sleepStamp(rs, kept);
        if (inside) {
          phase.inside = function():void { gone.space = null; };
          rs.step(1 / 60);
        } else {
          gone.space = null;
        }
        trace(inside ? "removal inside a step:" : "removal between steps:", "island asleep at", slept, "removed by stamp",
              rs.timeStamp, "kept wake stamp", kept.vpp_inner.component.waket, "awake", !kept.isSleeping, "asleep again at", sleepStamp(rs, kept),
              "gone out", gone.space == null);
      }

      // Kinematic bodies: at rest, one sweep after a wake is skipped; moving, never asleep.
      var ks:Space = quiet();
      var kin:Body = box(BodyType.KINEMATIC);
      kin.space = ks;
      var sweeps:Array = [];
      for (var n:int = 0; n < 3; n++) {
        ks.step(1 / 60);
        sweeps.push(kin.isSleeping);
      }
      kin.force.x = 1;
      ks.step(1 / 60);
      sweeps.push(kin.isSleeping);
      ks.step(1 / 60);
      sweeps.push(kin.isSleeping);
      kin.velocity = Vec2.weak(1, 0);
      for (n = 0; n < 3; n++) ks.step(1 / 60);
      trace("kinematic asleep after each step:", sweeps.join(" "), "moving:", kin.isSleeping);

      // The world body is never woken: it joins no awake list.
      var ws:Space = quiet();
      ws.gravity = Vec2.weak(0, 100);
      ws.vpp_inner.wakeBody(ws.world.vpp_inner);
      trace("world body woken: awake lists", ws.liveBodies.length, ws.vpp_inner.staticsleep.length);
    }
  }
}

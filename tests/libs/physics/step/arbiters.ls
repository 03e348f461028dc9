// The arbiters of pairs as the step keeps them, seen through the engine's records: a box resting on
// a floor gets one collision arbiter, made once and kept step after step with its contacts (the
// same records, under the same feature keys), filed with its bodies, its broad-phase pair and the
// space's list of pairs with a static body; a box turned sensor gets a sensor arbiter in place of
// the collision one, which goes back to its pool, and the other way round; when the box leaves, the
// arbiter lingers inactive for the expiration delay and then goes back to its pool, its bodies'
// lists empty. The arbiter's mixed coefficients follow the two materials. Sensing, filters, body
// types and interaction groups decide the kind of arbiter a pair gets. A body in a fluid is pushed
// against the fluid's gravity: the space's, or the fluid's own.
package {
  import lumio.display.Sprite;

  import vodi.Config;
  import vodi.dynamics.InteractionFilter;
  import vodi.dynamics.InteractionGroup;
  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.phys.FluidProperties;
  import vodi.phys.Material;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.shape.Shape;
  import vodi.space.Space;

  import vpp_vodi.dynamics.VPP_Arbiter;
  import vpp_vodi.dynamics.VPP_ColArbiter;
  import vpp_vodi.dynamics.VPP_Contact;

  public class arbiters extends Sprite {
    private static function body(s:Space, type:BodyType, x:Number, y:Number, shape:Shape):Body {
      var b:Body = new Body(type, Vec2.weak(x, y));
      b.shapes.add(shape);
      b.space = s;
      return b;
    }

    private static function inPool(arb:VPP_ColArbiter):Boolean {
      for (var a:VPP_ColArbiter = VPP_ColArbiter.vpp_pool; a != null; a = a.next) {
        if (a === arb) return true;
      }
      return false;
    }

    // The contacts of the arbiter as "key" texts, and their records.
    private static function keys(arb:VPP_ColArbiter):String {
      var out:Array = [];
      for (var c:VPP_Contact = arb.contacts.next; c != null; c = c.next) out.push(c.hash);
      return out.join(",");
    }

    private static function records(arb:VPP_ColArbiter):Array {
      var out:Array = [];
      for (var c:VPP_Contact = arb.contacts.next; c != null; c = c.next) out.push(c);
      return out;
    }

    private static function same(a:Array, b:Array):Boolean {
      if (a.length != b.length) return false;
      for (var i:int = 0; i < a.length; i++) {
        if (a[i] !== b[i]) return false;
      }
      return true;
    }

    public function arbiters() {
      lifecycle();
      coefficients();
      sensor();
      buoyancy();
    }

    // The mixed coefficients of a box resting on a floor, for pairs of materials: the mean elasticity
    // clamped to [0, 1] (an infinite one decides, minus infinity first), and frictions as the root of
    // their product by one refined step of the fast reciprocal root (so 1 for 1·1 is 1.0016957210172461,
    // 0.5 for 0.5·0.5 is 0.5008478605086231, and 0 stays 0), the same for dynamic, static and rolling
    // friction. A material changed under a resting pair reaches its arbiter at the next step.
    private function coefficients():void {
      var inf:Number = 1.79e308;
      for each (var pair:Array in [[0.2, 0.4, 1, 1], [-inf, inf, 0, 0.7], [0.5, 2, 0.5, 0.5], [-1, 0, 1, 0], [0.3, inf, 2, 0.25]]) {
        var s:Space = new Space(Vec2.weak(0, 600));
        var under:Material = new Material(pair[0], pair[2], pair[2], 1, pair[2]);
        var over:Material = new Material(pair[1], pair[3], pair[3], 1, pair[3]);
        body(s, BodyType.STATIC, 0, 400, new Polygon(Polygon.box(400, 20), under));
        var box:Body = body(s, BodyType.DYNAMIC, 0, 370.1, new Polygon(Polygon.box(40, 40), over));
        s.step(1 / 60);
        var arb:VPP_ColArbiter = box.vpp_inner.arbiters.head.elt.colarb;
        trace("elasticities", pair[0], pair[1], "frictions", pair[2], pair[3], ": restitution", arb.restitution,
              "dynamic", arb.dyn_fric, "static", arb.stat_fric, "rolling", arb.rfric);
        if (pair[0] == 0.2) {
          over.elasticity = 0.8;
          var before:Number = arb.restitution;
          s.step(1 / 60);
          trace("elasticity 0.4 changed to 0.8: restitution", before, "then", arb.restitution);
        }
      }
    }

    private function lifecycle():void {
      var s:Space = new Space(Vec2.weak(0, 600));
      var floor:Body = body(s, BodyType.STATIC, 0, 400, new Polygon(Polygon.box(400, 20)));
      var box:Body = body(s, BodyType.DYNAMIC, 0, 370.1, new Polygon(Polygon.box(40, 40)));
      s.step(1 / 60);
      var arb:VPP_ColArbiter = box.vpp_inner.arbiters.head.elt.colarb;
      var first:Array = records(arb);
      trace("resting box: arbiters", box.vpp_inner.arbiters.length, floor.vpp_inner.arbiters.length, "kind collision",
            arb.type == VPP_Arbiter.COL, "static list", s.vpp_inner.c_arbiters_true.length, s.vpp_inner.c_arbiters_false.length,
            "pair holds it", arb.pair != null && arb.pair.arb === arb, "contacts", keys(arb), "fresh", arb.fresh);
      var kept:Boolean = true;
      for (var i:int = 0; i < 40; i++) {
        s.step(1 / 60);
        if (box.vpp_inner.arbiters.head.elt !== arb || !same(records(arb), first) || !arb.active) kept = false;
      }
      trace("40 steps on: the same arbiter, active, with the same contacts", kept, "keys", keys(arb));

      // The box turns sensor for a step: the collision arbiter is retired and pooled at once, a sensor
      // arbiter takes its place; turned back, a new collision arbiter comes.
      var shape:Shape = box.shapes.at(0);
      shape.sensorEnabled = true;
      s.step(1 / 60);
      var sensed:VPP_Arbiter = box.vpp_inner.arbiters.head.elt;
      trace("turned sensor: arbiters", box.vpp_inner.arbiters.length, "kind sensor", sensed.type == VPP_Arbiter.SENSOR,
            "collision retired and pooled", arb.cleared, inPool(arb), "lists", s.vpp_inner.c_arbiters_true.length,
            s.vpp_inner.s_arbiters.length);
      shape.sensorEnabled = false;
      s.step(1 / 60);
      arb = box.vpp_inner.arbiters.head.elt.colarb;
      trace("turned back: arbiters", box.vpp_inner.arbiters.length, "a collision again", arb != null, "lists",
            s.vpp_inner.c_arbiters_true.length, s.vpp_inner.s_arbiters.length);

      // The box leaves upwards, out of gravity's reach.
      s.gravity = Vec2.weak(0, 0);
      box.velocity = Vec2.weak(0, -120);
      var lingered:int = 0;
      var inactive:Boolean = true;
      for (i = 0; i < 20 && box.vpp_inner.arbiters.length > 0; i++) {
        s.step(1 / 60);
        if (box.vpp_inner.arbiters.length > 0) {
          lingered++;
          if (i > 0 && arb.active) inactive = false;
        }
      }
      trace("parted: the arbiter lingered", lingered, "steps, inactive after the first", inactive, "delay",
            Config.arbiterExpirationDelay, "then pooled", inPool(arb), "lists empty", floor.vpp_inner.arbiters.length,
            s.vpp_inner.c_arbiters_true.length, "contacts pooled", arb.contacts.next == null);
    }

    // The kind of interaction a pair gets, by case: a sensing shape senses; a sensing shape whose
    // sensor filter refuses the other falls back to a collision; a kinematic body and a static one
    // (neither can be moved by the other) only sense, never collide; a group that ignores its members
    // keeps them from interacting at all, unless a deeper group they share does not ignore.
    private function sensor():void {
      var cases:Array = [
        ["sensing", function(zone:Shape, ball:Body):void { zone.sensorEnabled = true; }],
        ["sensor filter refusing", function(zone:Shape, ball:Body):void {
          zone.sensorEnabled = true;
          zone.filter = new InteractionFilter(1, -1, 1, 0);
        }],
        ["kinematic against static, sensing", function(zone:Shape, ball:Body):void {
          zone.sensorEnabled = true;
          ball.type = BodyType.KINEMATIC;
        }],
        ["kinematic against static", function(zone:Shape, ball:Body):void { ball.type = BodyType.KINEMATIC; }],
        ["an ignoring group", function(zone:Shape, ball:Body):void {
          var g:InteractionGroup = new InteractionGroup(true);
          zone.body.group = g;
          ball.group = g;
        }],
        ["a sharing group under an ignoring one", function(zone:Shape, ball:Body):void {
          var outer:InteractionGroup = new InteractionGroup(true);
          var inner:InteractionGroup = new InteractionGroup(false);
          inner.group = outer;
          zone.body.group = inner;
          ball.group = inner;
        }]];
      for each (var c:Array in cases) {
        var s:Space = new Space();
        var zone:Shape = new Circle(30);
        body(s, BodyType.STATIC, 0, 0, zone);
        var ball:Body = body(s, BodyType.DYNAMIC, 20, 0, new Circle(15));
        c[1](zone, ball);
        s.step(1 / 60);
        var kinds:Array = [];
        for (var n:* = ball.vpp_inner.arbiters.head; n != null; n = n.next) {
          kinds.push(n.elt.type == VPP_Arbiter.SENSOR ? "sensor" : n.elt.type == VPP_Arbiter.COL ? "collision" : "fluid");
        }
        trace(c[0] + ":", kinds.length == 0 ? "no interaction" : kinds.join(" "), "lists", s.vpp_inner.s_arbiters.length,
              s.vpp_inner.c_arbiters_true.length);
      }
    }

    // A small ball inside a large fluid circle, one step from rest: its velocity against free fall's.
    private function buoyancy():void {
      for each (var run:Array in [[0, 600, null], [600, 0, null], [0, 600, [0, -300]]]) {
        var s:Space = new Space(Vec2.weak(run[0], run[1]));
        s.worldLinearDrag = 0;
        var pool:Shape = new Circle(200);
        pool.fluidEnabled = true;
        pool.fluidProperties = new FluidProperties(3, 0);
        if (run[2] != null) pool.fluidProperties.gravity = Vec2.weak(run[2][0], run[2][1]);
        body(s, BodyType.STATIC, 0, 0, pool);
        var ball:Body = body(s, BodyType.DYNAMIC, 0, 0, new Circle(10));
        s.step(1 / 60);
        var gx:Number = run[2] != null ? run[2][0] : run[0];
        var gy:Number = run[2] != null ? run[2][1] : run[1];
        var fx:Number = ball.velocity.x - run[0] / 60;
        var fy:Number = ball.velocity.y - run[1] / 60;
        var along:Number = (fx * gx + fy * gy) / Math.sqrt(gx * gx + gy * gy);
        var across:Number = (fy * gx - fx * gy) / Math.sqrt(gx * gx + gy * gy);
        trace("buoyancy with gravity", run[0], run[1], "fluid's own", run[2], ": against the fluid's gravity", along < 0,
              "straight", Math.abs(across) < 1e-9 * Math.abs(along), "fluid arbiters", s.vpp_inner.f_arbiters.length);
      }
    }
  }
}

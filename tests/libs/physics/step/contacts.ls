// Collisions of circles as script code makes them, without drag or gravity: head-on equal circles of
// elasticity 1 and no friction exchange their velocities when they approach faster than the elastic
// threshold (20 px/s) and move on together below it; in a seeded gas of circles of unequal sizes each
// step's impulses keep the total momentum to 1e-12 of its scale; and a frictionless gas bouncing in a
// walled box never has more kinetic energy than it started with. Its energy can still rise a little
// from one step to the next where circles are pressed together: the warm start applies the last
// step's impulses again and ten iterations of the contacts one after the other do not always take
// all of it back; the steps where it rose by more than a millionth are counted. A ball that a bouncing
// neighbour drives back into a wall it is leaving gains the pair energy: each contact's bounce target
// is fixed from its approach speed before the step, so the wall contact (leaving, no bounce) stops the
// ball while the neighbour still leaves at the full target; Box2D 2.4.1 gives the same two balls 0.909,
// 1.153 and 1.345 times their energy at 1, 2 and 12 iterations.
package {
  import lumio.display.Sprite;

  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.phys.Material;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.space.Space;

  public class contacts extends Sprite {
    private static function still():Space {
      var s:Space = new Space();
      s.worldLinearDrag = 0;
      s.worldAngularDrag = 0;
      return s;
    }

    private static function ball(s:Space, x:Number, y:Number, r:Number, vx:Number, vy:Number, m:Material):Body {
      var b:Body = new Body(BodyType.DYNAMIC, Vec2.weak(x, y));
      b.shapes.add(new Circle(r, null, m));
      b.velocity = Vec2.weak(vx, vy);
      b.space = s;
      return b;
    }

    private static function round9(x:Number):String {
      var r:Number = Math.round(x * 1e9) / 1e9;
      return String(r == 0 ? 0 : r);
    }

    // A deterministic sequence in [0, 1).
    private static var seed:uint = 12345;

    private static function random():Number {
      seed = uint(seed * 1103515245 + 12345);
      return (seed >>> 8) / 16777216;
    }

    public function contacts() {
      var bouncy:Material = new Material(1, 0, 0, 1, 0);
      var damped:Material = new Material(0.5, 0, 0, 1, 0);

      // Head-on pairs: approach speeds 160, 40 and 30, then 19 and 15, below the threshold.
      for each (var speeds:Array in [[100, -60], [20, -20], [30, 0], [10, -9], [15, 0]]) {
        var s:Space = still();
        var a:Body = ball(s, 0, 0, 10, speeds[0], 0, bouncy);
        var b:Body = ball(s, 25, 0, 10, speeds[1], 0, bouncy);
        for (var i:int = 0; i < 60; i++) s.step(1 / 60, 10, 10);
        var swapped:Boolean = Math.abs(a.velocity.x - speeds[1]) < 1e-9 && Math.abs(b.velocity.x - speeds[0]) < 1e-9;
        trace("head-on", speeds[0], speeds[1], "->", round9(a.velocity.x), round9(b.velocity.x), "exchanged", swapped,
              "straight", a.velocity.y == 0 && b.velocity.y == 0 && a.rotation == 0 && b.rotation == 0);
      }

      // A gas of unequal circles: the momentum before and after each step.
      var gas:Space = still();
      var balls:Array = [];
      for (var k:int = 0; k < 40; k++) {
        var r:Number = 4 + 8 * random();
        balls.push(ball(gas, (k % 8) * 22, int(k / 8) * 22, r, 200 * random() - 100, 200 * random() - 100,
                        new Material(random(), 0, 0, 0.5 + random(), 0)));
      }
      var worst:Number = 0;
      var touching:int = 0;
      for (i = 0; i < 240; i++) {
        var before:Array = momentum(balls);
        gas.step(1 / 60, 10, 10);
        var after:Array = momentum(balls);
        var err:Number = Math.max(Math.abs(after[0] - before[0]), Math.abs(after[1] - before[1])) / before[2];
        if (err > worst) worst = err;
        touching += gas.vpp_inner.c_arbiters_false.length;
      }
      trace("gas: collisions seen", touching > 100, "momentum kept to 1e-12", worst <= 1e-12);

      // A frictionless gas of elasticity 0.5 in a walled box.
      var boxed:Space = still();
      var walls:Body = new Body(BodyType.STATIC);
      for each (var wall:Array in [[150, -10, 320, 20], [150, 310, 320, 20], [-10, 150, 20, 320], [310, 150, 20, 320]]) {
        walls.shapes.add(new Polygon(Polygon.box(wall[2], wall[3]), damped).translate(Vec2.weak(wall[0], wall[1])));
      }
      walls.space = boxed;
      var inside:Array = [];
      for (k = 0; k < 30; k++) {
        inside.push(ball(boxed, 30 + (k % 6) * 45, 30 + int(k / 6) * 50, 8 + 6 * random(), 400 * random() - 200,
                         400 * random() - 200, damped));
      }
      var grew:int = 0;
      var energy:Number = kinetic(inside);
      var start:Number = energy;
      var highest:Number = 0;
      for (i = 0; i < 600; i++) {
        boxed.step(1 / 60, 10, 10);
        var now:Number = kinetic(inside);
        if (now > energy * (1 + 1e-6)) grew++;
        if (now > highest) highest = now;
        energy = now;
      }
      trace("boxed gas: never above its start", highest <= start, "still moving", energy > 0, "steps that gained", grew);

      // A ball leaving a wall it overlaps by 0.25 px, hit by a neighbour: one step of 0.04 s.
      for each (var iterations:int in [1, 2, 12]) {
        var walled:Space = still();
        var side:Body = new Body(BodyType.STATIC, Vec2.weak(-210, 0));
        side.shapes.add(new Polygon(Polygon.box(20, 440), bouncy));
        side.space = walled;
        var pair:Array = [ball(walled, -195.25, -79.59, 5, 166.6, -169.93, bouncy),
                          ball(walled, -186.93, -83.59, 5, -21.96, 53.68, bouncy)];
        var k0:Number = kinetic(pair);
        walled.step(0.04, iterations, iterations);
        trace("ball driven into a wall,", iterations, "iterations: energy x" + (kinetic(pair) / k0).toFixed(3),
              "wall ball's x velocity", round9(pair[0].velocity.x), "neighbour's", pair[1].velocity.x.toFixed(2));
      }
    }

    // The total momentum and the sum of the momenta's sizes.
    private static function momentum(balls:Array):Array {
      var px:Number = 0;
      var py:Number = 0;
      var scale:Number = 0;
      for each (var b:Body in balls) {
        b.vpp_inner.validate_mass();
        var m:Number = b.vpp_inner.mass;
        px += m * b.velocity.x;
        py += m * b.velocity.y;
        scale += m * Math.sqrt(b.velocity.x * b.velocity.x + b.velocity.y * b.velocity.y);
      }
      return [px, py, scale];
    }

    private static function kinetic(balls:Array):Number {
      var e:Number = 0;
      for each (var b:Body in balls) {
        b.vpp_inner.validate_mass();
        b.vpp_inner.validate_inertia();
        e += b.vpp_inner.mass * (b.velocity.x * b.velocity.x + b.velocity.y * b.velocity.y);
        e += b.vpp_inner.inertia * b.angularVel * b.angularVel;
      }
      return e / 2;
    }
  }
}

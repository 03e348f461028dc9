// Boxes come to rest on a static floor as script code builds them, under gravity 600 px/s², at three
// step sizes and iteration counts: a dropped box settles into the floor by no more than the collision
// slop (0.2 px) and then stays put, and a stack of 10 boxes of 40 px stands: every box rests on the one
// below it (overlapping it by less than 5 px), level, and no box drifts sideways by a pixel in 10 s.
// The overlaps are printed; the heights are compared with another engine's by oracle/check_resting.py.
// Faces that only meet are no contact yet: a column set up touching finds its contacts one box a step,
// from the floor up, while the boxes above fall freely; one sunk by the slop has them all at once.
package {
  import lumio.display.Sprite;

  import vodi.Config;
  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.shape.Polygon;
  import vodi.space.Space;

  public class resting extends Sprite {
    // The floor's top at y = 390.
    private static function world():Space {
      var s:Space = new Space(Vec2.weak(0, 600));
      var floor:Body = new Body(BodyType.STATIC, Vec2.weak(0, 400));
      floor.shapes.add(new Polygon(Polygon.box(800, 20)));
      floor.space = s;
      return s;
    }

    private static function box(s:Space, x:Number, y:Number):Body {
      var b:Body = new Body(BodyType.DYNAMIC, Vec2.weak(x, y));
      b.shapes.add(new Polygon(Polygon.box(40, 40)));
      b.space = s;
      return b;
    }

    private static function fixed(x:Number):String {
      return (Math.round(x * 1000) / 1000).toFixed(3);
    }

    public function resting() {
      for each (var run:Array in [[1 / 60, 10, 10], [0.04, 12, 12], [0.04, 2, 2]]) {
        var dt:Number = run[0];
        var steps:int = Math.round(10 / dt);
        var label:String = "dt " + fixed(dt) + " iterations " + run[1] + "/" + run[2] + ":";

        // A box dropped from 50 px above the floor.
        var s:Space = world();
        var dropped:Body = box(s, 0, 320);
        var lowest:Number = -1e100;
        var highest:Number = 1e100;
        for (var i:int = 0; i < steps; i++) {
          s.step(dt, run[1], run[2]);
          if (i >= steps / 2) {
            lowest = Math.max(lowest, dropped.position.y);
            highest = Math.min(highest, dropped.position.y);
          }
        }
        var sink:Number = lowest - 370;
        trace(label, "dropped box sinks", fixed(sink), "within the slop", sink >= 0 && sink <= 0.2 + 1e-9,
              "still over the last 5 s", lowest - highest < 1e-9, "asleep", dropped.isSleeping);

        // A stack of 10 boxes resting on each other from the start.
        var t:Space = world();
        var stack:Array = [];
        for (var k:int = 0; k < 10; k++) stack.push(box(t, 0, 370 - 40 * k));
        for (i = 0; i < steps; i++) t.step(dt, run[1], run[2]);
        var stands:Boolean = true;
        var level:Boolean = true;
        var deepest:Number = 0;
        for (k = 0; k < 10; k++) {
          var below:Number = k == 0 ? 390 : stack[k - 1].position.y - 20;
          var overlap:Number = stack[k].position.y + 20 - below;
          if (!(overlap >= 0 && overlap < 5)) stands = false;
          if (overlap > deepest) deepest = overlap;
          if (Math.abs(stack[k].rotation) > 1e-6 || Math.abs(stack[k].position.x) > 1) level = false;
        }
        trace(label, "stack stands", stands, "level", level, "top box drift", fixed(Math.abs(stack[9].position.x)),
              "deepest overlap", fixed(deepest), "top box sinks", fixed(stack[9].position.y - 10));
      }

      // A column of 4 boxes at rest, touching or sunk by the slop: its arbiters after each of 5 steps.
      for each (var sunk:Number in [0, Config.collisionSlop]) {
        var c:Space = world();
        for (k = 0; k < 4; k++) box(c, 0, 370 + sunk - (40 - sunk) * k);
        var counts:Array = [];
        for (i = 0; i < 5; i++) {
          c.step(1 / 60, 10, 10);
          counts.push(c.arbiters.length);
        }
        trace("column sunk by", fixed(sunk), "arbiters after each step:", counts.join(" "));
      }
    }
  }
}

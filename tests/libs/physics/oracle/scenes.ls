// The step's scenes built with the library, printing the lines box2d_scenes and chipmunk_scenes print
// (OracleScenes.h holds the same scenes for them; the sizes, seeds and settings here must stay equal
// to those) for compare_scenes.py: free fall, drops at three elasticities, the critical ramp angle,
// resting gaps, stacks and pyramids after 10 s, and a frictionless gas's kinetic energy. Sleeping is
// off (a delay beyond every run) and the world drags are 0. A box set on the ramp and the piles' boxes
// start at the library's resting depth, overlapping by the slop, as the other engines' start within
// their contact skins: two faces that only meet are no contact yet, and a pile set up touching would
// get its contacts one row per step while the rows above fall.
package {
  import vodi.Config;
  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.phys.Material;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.space.Space;

  public class scenes {
    private static const GRAVITY:Number = 400;
    private static const BOX:Number = 10;
    private static const FRICTION:Number = 0.5;
    private static const SETTINGS:Array = [["1/60:10/10", 1 / 60, 10, 10], ["0.04:12/12", 0.04, 12, 12],
                                           ["0.04:2/2", 0.04, 2, 2]];

    private var label:String;
    private var dt:Number;
    private var velocityIterations:int;
    private var positionIterations:int;

    private static function space(gravityY:Number):Space {
      var s:Space = new Space(Vec2.weak(0, gravityY));
      s.worldLinearDrag = 0;
      s.worldAngularDrag = 0;
      return s;
    }

    private static function material(friction:Number, elasticity:Number):Material {
      return new Material(elasticity, friction, friction, 1);
    }

    private static function box(s:Space, dynamic:Boolean, x:Number, y:Number, hw:Number, hh:Number, angle:Number,
                                friction:Number, elasticity:Number):Body {
      var b:Body = new Body(dynamic ? BodyType.DYNAMIC : BodyType.STATIC, Vec2.weak(x, y));
      b.shapes.add(new Polygon(Polygon.box(2 * hw, 2 * hh), material(friction, elasticity)));
      b.rotation = angle;
      b.space = s;
      return b;
    }

    private static function circle(s:Space, dynamic:Boolean, x:Number, y:Number, r:Number, friction:Number,
                                   elasticity:Number):Body {
      var b:Body = new Body(dynamic ? BodyType.DYNAMIC : BodyType.STATIC, Vec2.weak(x, y));
      b.shapes.add(new Circle(r, null, material(friction, elasticity)));
      b.space = s;
      return b;
    }

    private static function ground(s:Space, friction:Number, elasticity:Number):Body {
      return box(s, false, 0, 10, 4000, 10, 0, friction, elasticity);
    }

    private function line(scene:String, statistic:String, value:Number):void {
      trace(label, scene, statistic, value);
    }

    private function steps(seconds:Number):int {
      return Math.round(seconds / dt);
    }

    private function run(s:Space, count:int):void {
      for (var i:int = 0; i < count; i++) s.step(dt, velocityIterations, positionIterations);
    }

    private function fall():void {
      var s:Space = space(GRAVITY);
      var b:Body = circle(s, true, 0, -1e5, 10, 0, 0);
      run(s, 60);
      line("fall", "v", b.velocity.y);
      line("fall", "dy", b.position.y + 1e5);
    }

    private function drop(elasticity:Number, name:String):void {
      var s:Space = space(GRAVITY);
      ground(s, 0, elasticity);
      var b:Body = circle(s, true, 0, -210, 10, 0, elasticity);
      var before:Number = 0;
      var after:Number = 0;
      var impact:int = -1;
      for (var i:int = 0; i < steps(3); i++) {
        var v:Number = b.velocity.y;
        run(s, 1);
        var now:Number = b.velocity.y;
        if (impact < 0 && now < v) {
          impact = i;
          before = v;
        }
        if (impact >= 0 && i - impact < 10) after = Math.max(after, -now);
      }
      line(name, "rebound", impact < 0 ? -1 : after / before);
    }

    private function slide(degrees:Number):Number {
      var s:Space = space(GRAVITY);
      var a:Number = degrees * Math.PI / 180;
      var nx:Number = Math.sin(a);
      var ny:Number = -Math.cos(a);
      box(s, false, 0, 0, 400, 10, a, FRICTION, 0);
      var reach:Number = 10 + BOX - Config.collisionSlop;
      var b:Body = box(s, true, nx * reach, ny * reach, BOX, BOX, a, FRICTION, 0);
      var x0:Number = b.position.x;
      var y0:Number = b.position.y;
      run(s, steps(3));
      return (b.position.x - x0) * Math.cos(a) + (b.position.y - y0) * Math.sin(a);
    }

    private function ramp():void {
      var lo:Number = 10;
      var hi:Number = 45;
      for (var i:int = 0; i < 12; i++) {
        var mid:Number = (lo + hi) / 2;
        if (Math.abs(slide(mid)) > 2) hi = mid; else lo = mid;
      }
      line("ramp", "critical_degrees", (lo + hi) / 2);
    }

    private function rest():void {
      var s:Space = space(GRAVITY);
      ground(s, FRICTION, 0);
      var b:Body = box(s, true, -100, -BOX, BOX, BOX, 0, FRICTION, 0);
      var c:Body = circle(s, true, 100, -BOX, BOX, FRICTION, 0);
      run(s, steps(2));
      line("rest", "box_gap", -b.position.y - BOX);
      line("rest", "circle_gap", -c.position.y - BOX);
    }

    // Rows of `widths[row]` boxes from the ground up, 0.5 px apart sideways, each row centred on the
    // one below and sunk into it by the slop.
    private function pile(name:String, widths:Array):void {
      var s:Space = space(GRAVITY);
      ground(s, FRICTION, 0);
      var top:Body = null;
      var pitch:Number = 2 * BOX + 0.5;
      for (var row:int = 0; row < widths.length; row++) {
        var n:int = widths[row];
        var y:Number = -BOX + Config.collisionSlop - (2 * BOX - Config.collisionSlop) * row;
        for (var i:int = 0; i < n; i++) top = box(s, true, (i - (n - 1) / 2) * pitch, y, BOX, BOX, 0, FRICTION, 0);
      }
      var x0:Number = top.position.x;
      var y0:Number = top.position.y;
      run(s, steps(10));
      var drift:Number = Math.sqrt((top.position.x - x0) * (top.position.x - x0) + (top.position.y - y0) * (top.position.y - y0));
      line(name, "top_drift", drift);
      line(name, "stands", drift < BOX ? 1 : 0);
    }

    private static function stack(count:int):Array {
      var ret:Array = [];
      for (var i:int = 0; i < count; i++) ret.push(1);
      return ret;
    }

    private static function pyramid(base:int):Array {
      var ret:Array = [];
      for (var n:int = base; n > 0; n--) ret.push(n);
      return ret;
    }

    private function gas():void {
      var s:Space = space(0);
      box(s, false, 0, -210, 220, 10, 0, 0, 1);
      box(s, false, 0, 210, 220, 10, 0, 0, 1);
      box(s, false, -210, 0, 10, 220, 0, 0, 1);
      box(s, false, 210, 0, 10, 220, 0, 0, 1);
      var balls:Array = [];
      var seed:uint = 12345;
      for (var i:int = 0; i < 100; i++) {
        var b:Body = circle(s, true, -162 + 36 * (i % 10), -162 + 36 * int(i / 10), 5, 0, 1);
        seed = uint(seed * 1664525 + 1013904223);
        var vx:Number = 400 * ((seed >>> 8) / 16777216) - 200;
        seed = uint(seed * 1664525 + 1013904223);
        var vy:Number = 400 * ((seed >>> 8) / 16777216) - 200;
        b.velocity = Vec2.weak(vx, vy);
        balls.push(b);
      }
      var energy:Function = function():Number {
        var k:Number = 0;
        for each (var ball:Body in balls) {
          var v:Vec2 = ball.velocity;
          k += 0.5 * ball.mass * (v.x * v.x + v.y * v.y) + 0.5 * ball.inertia * ball.angularVel * ball.angularVel;
        }
        return k;
      };
      var k0:Number = energy();
      var most:Number = k0;
      for (var j:int = 0; j < steps(5); j++) {
        run(s, 1);
        most = Math.max(most, energy());
      }
      line("gas", "ke_max_ratio", most / k0);
      line("gas", "ke_end_ratio", energy() / k0);
    }

    public function scenes() {
      Config.sleepDelay = int.MAX_VALUE - 1000;
      for each (var setting:Array in SETTINGS) {
        label = setting[0];
        dt = setting[1];
        velocityIterations = setting[2];
        positionIterations = setting[3];
        fall();
        drop(0, "drop_e0");
        drop(0.5, "drop_e0.5");
        drop(1, "drop_e1");
        ramp();
        rest();
        pile("stack10", stack(10));
        pile("stack20", stack(20));
        pile("pyramid20", pyramid(20));
        pile("pyramid40", pyramid(40));
        gas();
      }
    }
  }
}
new scenes();

// Free motion over steps as the velocity and position updates make it: without drag a falling body's
// velocity after n steps is n·g·Δt and its position the closed form of the semi-implicit sum,
// y0 + g·Δt²·n(n+1)/2, both within 1e-12 relative, at three step sizes and two gravities; the world
// drags multiply the linear and angular velocities by (1 − Δt·drag) each step; a spin of 3π/Δt turns a
// body by π in one step (the turn of a step is taken modulo a full turn) and −3π/Δt by −π.
package {
  import lumio.display.Sprite;

  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.shape.Circle;
  import vodi.space.Space;

  public class motion extends Sprite {
    private static function close(got:Number, want:Number):Boolean {
      return Math.abs(got - want) <= 1e-12 * Math.max(Math.abs(want), 1e-300);
    }

    private static function ball(s:Space, x:Number, y:Number):Body {
      var b:Body = new Body(BodyType.DYNAMIC, Vec2.weak(x, y));
      b.shapes.add(new Circle(5));
      b.space = s;
      return b;
    }

    public function motion() {
      for each (var run:Array in [[1 / 60, 600], [0.04, 600], [1 / 60, -35.5], [0.01, 981]]) {
        var dt:Number = run[0];
        var g:Number = run[1];
        var s:Space = new Space(Vec2.weak(0, g));
        s.worldLinearDrag = 0;
        s.worldAngularDrag = 0;
        var b:Body = ball(s, 3, 7);
        var n:int = 120;
        for (var i:int = 0; i < n; i++) s.step(dt);
        trace("free fall dt", dt.toFixed(4), "g", g, ": velocity n·g·Δt", close(b.velocity.y, n * g * dt), "position",
              close(b.position.y, 7 + g * dt * dt * n * (n + 1) / 2), "sideways", b.position.x, b.velocity.x);
      }

      for each (var drags:Array in [[0.015, 0.015], [0.5, 2], [0, 1]]) {
        var t:Space = new Space();
        t.worldLinearDrag = drags[0];
        t.worldAngularDrag = drags[1];
        var d:Body = ball(t, 0, 0);
        d.velocity = Vec2.weak(300, -40);
        d.angularVel = 2;
        var lin:Boolean = true;
        var ang:Boolean = true;
        for (i = 0; i < 60; i++) {
          var vx:Number = d.velocity.x;
          var w:Number = d.angularVel;
          t.step(1 / 60);
          if (!close(d.velocity.x, vx * (1 - drags[0] / 60))) lin = false;
          if (!close(d.angularVel, w * (1 - drags[1] / 60))) ang = false;
        }
        trace("drags", drags[0], drags[1], ": linear factor per step", lin, "angular factor per step", ang);
      }

      for each (var turns:Number in [3, -3, 0.5]) {
        var u:Space = new Space();
        u.worldAngularDrag = 0;
        var spun:Body = ball(u, 0, 0);
        spun.angularVel = turns * Math.PI * 60;
        u.step(1 / 60);
        trace("spin", turns + "π/Δt: turned by", Math.round(spun.rotation / Math.PI * 1e9) / 1e9 + "π");
      }
    }
  }
}

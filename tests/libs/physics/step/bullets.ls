// Continuous collisions as script code meets them: 1,000 fast balls (10,000 px/s, seeded directions
// within 60° of the wall's normal, seeded sizes and start points) are thrown one by one at a static
// wall 10 px thick, and bullets at a row of dynamic boxes; none passes through, where without the
// continuous stage (each ball moves 167 px a step) nearly all would. A body with continuous collisions
// turned off shows the difference.
package {
  import lumio.display.Sprite;

  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.space.Space;

  public class bullets extends Sprite {
    private static var seed:uint = 2027;

    private static function random():Number {
      seed = uint(seed * 1664525 + 1013904223);
      return seed / 4294967296;
    }

    // The count of balls found beyond a wall at x = 0 (10 px thick, 4000 px tall) after each was
    // thrown at it from the left for 6 steps, each in a space of its own; `bullet` makes them bullets
    // and the wall a dynamic body instead of a static one.
    private static function throwAt(count:int, bullet:Boolean, disabled:Boolean):int {
      var passed:int = 0;
      for (var i:int = 0; i < count; i++) {
        var s:Space = new Space();
        var wall:Body = new Body(bullet ? BodyType.DYNAMIC : BodyType.STATIC, Vec2.weak(0, 0));
        wall.shapes.add(new Polygon(Polygon.box(10, 4000)));
        wall.space = s;
        var angle:Number = (random() - 0.5) * Math.PI * 2 / 3;
        var ball:Body = new Body(BodyType.DYNAMIC, Vec2.weak(-200 - 300 * random(), 1000 * (random() - 0.5)));
        ball.shapes.add(new Circle(2 + 8 * random()));
        ball.velocity = Vec2.weak(10000 * Math.cos(angle), 10000 * Math.sin(angle));
        ball.isBullet = bullet;
        ball.disableCCD = disabled;
        ball.space = s;
        for (var k:int = 0; k < 6; k++) s.step(1 / 60, 10, 10);
        if (ball.position.x > wall.position.x) passed++;
      }
      return passed;
    }

    public function bullets() {
      trace("1000 balls at a static wall: passed through", throwAt(1000, false, false));
      trace("200 bullets at a dynamic wall: passed through", throwAt(200, true, false));
      trace("20 balls without continuous collisions: most passed through", throwAt(20, false, true) > 15);
    }
  }
}

// The resting scenes of box2d_resting.cpp built in this engine: a floor whose top is at y = 390, a
// 40 px box dropped from 50 px above it, and a stack of 10 such boxes resting on it from the start,
// gravity 600 px/s², at each step size and iteration count of that program; prints the same lines,
// the box centres after 10 s.
package {
  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.shape.Polygon;
  import vodi.space.Space;

  public class resting_heights {
    private static function world():Space {
      var s:Space = new Space(Vec2.weak(0, 600));
      var floor:Body = new Body(BodyType.STATIC, Vec2.weak(0, 400));
      floor.shapes.add(new Polygon(Polygon.box(800, 20)));
      floor.space = s;
      return s;
    }

    private static function box(s:Space, y:Number):Body {
      var b:Body = new Body(BodyType.DYNAMIC, Vec2.weak(0, y));
      b.shapes.add(new Polygon(Polygon.box(40, 40)));
      b.space = s;
      return b;
    }

    public function resting_heights() {
      for each (var run:Array in [[1 / 60, 10, 10], [0.04, 12, 12], [0.04, 2, 2]]) {
        var steps:int = Math.round(10 / run[0]);
        trace("dt", run[0].toFixed(3), run[1], run[2]);
        var s:Space = world();
        var dropped:Body = box(s, 320);
        for (var i:int = 0; i < steps; i++) s.step(run[0], run[1], run[2]);
        trace("dropped", dropped.position.y.toFixed(4));
        var t:Space = world();
        var stack:Array = [];
        for (var k:int = 0; k < 10; k++) stack.push(box(t, 370 - 40 * k));
        for (i = 0; i < steps; i++) t.step(run[0], run[1], run[2]);
        var heights:Array = [];
        for each (var b:Body in stack) heights.push(b.position.y.toFixed(4));
        trace("stack", heights.join(" "));
      }
    }
  }
}
new resting_heights();

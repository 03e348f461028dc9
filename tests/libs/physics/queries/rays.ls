// Ray casts of a space on the tree phase and on the sweep-and-prune phase built alike: the nearest
// hit (`rayCast`) and every hit in order (`rayMultiCast`), with and without hits from inside, a
// filter and a bounded length, along +x, -x, a vertical and a slanted ray. The world: boxes "a"
// [-5, 5]^2, "b" [15, 25] x [-5, 5] and "e" [44, 46] x [-1, 1] (collision group 4), a circle "c" of
// radius 3 at (35, 0) and "d" of radius 2 at (20, 30). Each case prints its hits as
// "NAME@DISTANCE" (to 1e-9), once when both phases agree.
package {
  import lumio.display.Sprite;

  import vodi.dynamics.InteractionFilter;
  import vodi.geom.Ray;
  import vodi.geom.RayResult;
  import vodi.geom.RayResultList;
  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.shape.Shape;
  import vodi.space.Broadphase;
  import vodi.space.Space;

  public class rays extends Sprite {
    private static function add(space:Space, shape:Shape, name:String, x:Number, y:Number, group:int = 1):void {
      var b:Body = new Body(BodyType.STATIC, Vec2.weak(x, y));
      shape.userData.name = name;
      shape.filter = new InteractionFilter(group);
      b.shapes.add(shape);
      b.space = space;
    }

    private static function world(phase:Broadphase):Space {
      var space:Space = new Space(null, phase);
      add(space, new Polygon(Polygon.box(10, 10)), "a", 0, 0);
      add(space, new Polygon(Polygon.box(10, 10)), "b", 20, 0);
      add(space, new Polygon(Polygon.box(2, 2)), "e", 45, 0, 4);
      add(space, new Circle(3), "c", 35, 0);
      add(space, new Circle(2), "d", 20, 30);
      return space;
    }

    private static function hit(r:RayResult):String {
      if (r == null) return "-";
      return Shape(r.shape).userData.name + "@" + Math.round(r.distance * 1e9) / 1e9 + (r.inner ? " inner" : "");
    }

    private static function hits(list:RayResultList):String {
      var all:Array = [];
      for (var i:int = 0; i < list.length; i++) all.push(hit(list.at(i)));
      return "[" + all.join(", ") + "]";
    }

    public function rays() {
      var spaces:Array = [world(Broadphase.DYNAMIC_AABB_TREE), world(Broadphase.SWEEP_AND_PRUNE)];
      var notGroup4:InteractionFilter = new InteractionFilter(1, ~4);
      var notGroup1:InteractionFilter = new InteractionFilter(1, ~1);
      // origin, direction, maximum distance (0: unbounded), inner, filter
      var cases:Array = [
        [[-30, 0], [1, 0], 0, false, null, "+x from the left"],
        [[-30, 0], [1, 0], 0, true, null, "+x from the left, inner"],
        [[0, 0], [1, 0], 0, false, null, "+x from inside a"],
        [[0, 0], [1, 0], 0, true, null, "+x from inside a, inner"],
        [[60, 0], [-1, 0], 0, false, null, "-x from the right"],
        [[60, 0], [-1, 0], 0, false, notGroup4, "-x from the right, without group 4"],
        [[60, 0], [-1, 0], 0, true, notGroup1, "-x from the right, without group 1, inner"],
        [[-30, 0], [1, 0], 20, false, null, "+x bounded short of a"],
        [[-30, 0], [1, 0], 25, false, null, "+x bounded exactly at a"],
        [[-30, 0], [1, 0], 46, true, null, "+x bounded inside b, inner"],
        [[20, -30], [0, 1], 0, true, null, "vertical through b and d, inner"],
        [[20, 60], [0, -1], 0, false, null, "vertical downwards"],
        [[-10, -10], [1, 1], 0, true, null, "slanted through a's corners, inner"],
        [[-30, 5], [1, 0], 0, false, null, "+x along the top edges"],
        [[-30, 50], [1, 0], 0, true, null, "+x above everything"],
        [[0, 0], [0, 0], 0, true, null, "zero direction"]
      ];
      for each (var c:Array in cases) {
        var answers:Array = [];
        for each (var space:Space in spaces) {
          var ray:Ray = new Ray(Vec2.weak(c[0][0], c[0][1]), Vec2.weak(c[1][0], c[1][1]));
          if (c[2] > 0) ray.maxDistance = c[2];
          answers.push(hit(space.rayCast(ray, c[3], c[4])) + " all " + hits(space.rayMultiCast(ray, c[3], c[4])));
        }
        trace(c[5] + ":", answers[0] == answers[1] ? answers[0] : "tree " + answers[0] + " sweep " + answers[1]);
      }
      // A given list is appended to, in distance order with what it held.
      for each (var s:Space in spaces) {
        var r1:Ray = new Ray(Vec2.weak(60, 0), Vec2.weak(-1, 0));
        var list:RayResultList = s.rayMultiCast(r1, false, notGroup4);
        var r2:Ray = new Ray(Vec2.weak(20, -30), Vec2.weak(0, 1));
        trace(s.broadphase, "appended:", s.rayMultiCast(r2, false, null, list) === list, hits(list));
      }
    }
  }
}

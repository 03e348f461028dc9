// Queries that follow the changes of a space between them, on the tree phase and on the
// sweep-and-prune phase built alike (which keeps what it learnt of an unchanged space from one query
// to the next): each change is followed by a query of the box [15, 50] x [-20, 20], a ray cast
// leftwards and one rightwards along the row and one upwards at x = 5, each asked twice; a case
// prints the names found (sorted) and the rays' nearest hits, once when both phases and both
// askings agree. The world: static 2 x 2 boxes "a" to "e" at x = 0, 10, 20, 30, 40 on y = 0, in
// gravity 100 px/s^2 downwards. A body fast enough to be swept has its box widened over its step's
// motion. A static body nudged less than its leaf's widening leaves the tree as it was, and its
// shape's new box answers.
package {
  import lumio.display.Sprite;

  import vodi.geom.AABB;
  import vodi.geom.Ray;
  import vodi.geom.RayResult;
  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.shape.Shape;
  import vodi.shape.ShapeList;
  import vodi.space.Broadphase;
  import vodi.space.Space;

  public class changes extends Sprite {
    private var spaces:Array = [];
    // Per space, its bodies by name.
    private var bodies:Array = [];

    private function body(i:int, name:String, type:BodyType, x:Number, y:Number, shape:Shape):Body {
      var b:Body = new Body(type, Vec2.weak(x, y));
      shape.userData.name = name;
      b.shapes.add(shape);
      b.space = spaces[i];
      bodies[i][name] = b;
      return b;
    }

    private static function nearest(space:Space, ox:Number, oy:Number, dx:Number, dy:Number):String {
      var ray:Ray = new Ray(Vec2.weak(ox, oy), Vec2.weak(dx, dy));
      var r:RayResult = space.rayCast(ray);
      if (r == null) return "-";
      var name:String = Shape(r.shape).userData.name + "@" + Math.round(r.distance * 1e9) / 1e9;
      r.dispose();
      return name;
    }

    private static function answer(space:Space):String {
      var found:ShapeList = space.shapesInAABB(new AABB(15, -20, 35, 40), false, false);
      var names:Array = [];
      for (var i:int = 0; i < found.length; i++) names.push(found.at(i).userData.name);
      return "[" + names.sort().join(" ") + "] left " + nearest(space, 100, 0, -1, 0) + " right " +
             nearest(space, -100, 0, 1, 0) + " up " + nearest(space, 5, 100, 0, -1);
    }

    private function report(label:String):void {
      var answers:Array = [];
      for each (var space:Space in spaces) {
        answers.push(answer(space));
        answers.push(answer(space));
      }
      var same:Boolean = true;
      for each (var a:String in answers) same = same && a == answers[0];
      trace(label + ":", same ? answers[0] : answers.join(" | "));
    }

    public function changes() {
      var phases:Array = [Broadphase.DYNAMIC_AABB_TREE, Broadphase.SWEEP_AND_PRUNE];
      for (var i:int = 0; i < phases.length; i++) {
        spaces.push(new Space(Vec2.weak(0, 100), phases[i]));
        bodies.push({});
        var names:Array = ["a", "b", "c", "d", "e"];
        for (var k:int = 0; k < names.length; k++) {
          body(i, names[k], BodyType.STATIC, 10 * k, 0, new Polygon(Polygon.box(2, 2)));
        }
      }
      report("as built");
      for (i = 0; i < spaces.length; i++) bodies[i]["a"].position = Vec2.weak(60, 0);
      report("a moved right of e");
      for (i = 0; i < spaces.length; i++) bodies[i]["e"].position = Vec2.weak(-60, 0);
      report("e moved left of everything");
      for (i = 0; i < spaces.length; i++) body(i, "f", BodyType.STATIC, 15, 0, new Circle(1));
      report("f added between b and c");
      for (i = 0; i < spaces.length; i++) bodies[i]["c"].space = null;
      report("c removed");
      for (i = 0; i < spaces.length; i++) bodies[i]["b"].position = Vec2.weak(5, 20);
      report("b moved onto the upward ray");
      for (i = 0; i < spaces.length; i++) body(i, "g", BodyType.DYNAMIC, 48, -40, new Circle(1));
      report("g added above the box, falling");
      for (var s:int = 0; s < 60; s++) {
        for each (var space:Space in spaces) space.step(1 / 60);
      }
      report("g fallen for a second");
      for (i = 0; i < spaces.length; i++) bodies[i]["g"].type = BodyType.STATIC;
      report("g made static");
      for (i = 0; i < spaces.length; i++) {
        body(i, "h", BodyType.DYNAMIC, 100, 10, new Circle(1)).velocity = Vec2.weak(-3000, 0);
        spaces[i].step(1 / 60);
      }
      report("h shot leftwards into the box for a step");
      for (i = 0; i < spaces.length; i++) bodies[i]["f"].position = Vec2.weak(13.5, 0);
      report("f nudged out of the box, inside its leaf");
      for (i = 0; i < spaces.length; i++) bodies[i]["b"].position = Vec2.weak(6.5, 20);
      report("b nudged off the upward ray, inside its leaf");
    }
  }
}

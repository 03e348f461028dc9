// Queries whose region has no area: a box of zero width or height is the segment it is, a box of
// both and a circle of radius 0 the point, on both phases. Before, such a query reshaped the phase's
// shared query rectangle or circle to nothing, and the next query divided by its zero-length edges;
// now they leave the shared shapes alone, so the same ordinary queries answer the same before and
// after them. The world: a 10 x 10 box "a" about the origin and a circle "b" of radius 5 at (20, 0).
package {
  import lumio.display.Sprite;

  import vodi.geom.AABB;
  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.shape.Shape;
  import vodi.shape.ShapeList;
  import vodi.space.Broadphase;
  import vodi.space.Space;

  public class zero_regions extends Sprite {
    private static function names(list:ShapeList):String {
      var all:Array = [];
      for (var i:int = 0; i < list.length; i++) all.push(list.at(i).userData.name);
      all.sort();
      return "[" + all.join(" ") + "]";
    }

    // The ordinary queries whose answers must not change: a strict box across both shapes and a
    // circle touching both.
    private static function ordinary(space:Space):String {
      return names(space.shapesInAABB(new AABB(3, -1, 14, 2))) + " " + names(space.shapesInCircle(Vec2.weak(10, 0), 6));
    }

    public function zero_regions() {
      for each (var phase:Broadphase in [Broadphase.DYNAMIC_AABB_TREE, Broadphase.SWEEP_AND_PRUNE]) {
        var space:Space = new Space(null, phase);
        var a:Body = new Body(BodyType.STATIC);
        var aShape:Shape = new Polygon(Polygon.box(10, 10));
        aShape.userData.name = "a";
        a.shapes.add(aShape);
        a.space = space;
        var b:Body = new Body(BodyType.STATIC, Vec2.weak(20, 0));
        var bs:Shape = new Circle(5);
        bs.userData.name = "b";
        b.shapes.add(bs);
        b.space = space;
        trace(phase, "before:", ordinary(space));
        // x, y, width, height: a vertical segment through "a", one ending on "b"'s rim, one in
        // nothing, a horizontal one across both, a point in "a", a point on its corner, a point in
        // nothing.
        var zero:Array = [[0, -20, 0, 40], [15, 0, 0, 10], [10, -20, 0, 40], [-10, 0, 40, 0], [1, 1, 0, 0],
                          [5, 5, 0, 0], [10, 10, 0, 0]];
        for each (var z:Array in zero) {
          var box:AABB = new AABB(z[0], z[1], z[2], z[3]);
          trace(phase, "box", z, "strict", names(space.shapesInAABB(box)), "contained", names(space.shapesInAABB(box, true)),
                "loose", names(space.shapesInAABB(box, false, false)), "then", ordinary(space));
        }
        for each (var p:Array in [[0, 0], [25, 0], [10, 0]]) {
          trace(phase, "radius 0 at", p, names(space.shapesInCircle(Vec2.weak(p[0], p[1]), 0)), "contained",
                names(space.shapesInCircle(Vec2.weak(p[0], p[1]), 0, true)), "bodies",
                space.bodiesInCircle(Vec2.weak(p[0], p[1]), 0).length, "then", ordinary(space));
        }
        trace(phase, "negative radius", names(space.shapesInCircle(Vec2.weak(0, 0), -3)), "then", ordinary(space));
      }
    }
  }
}

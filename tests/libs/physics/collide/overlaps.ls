// The overlap and containment tests on posed shapes: touching circles and polygons sharing an edge
// overlap (where contact generation finds them apart), a circle in a vertex region near the edge's
// line but beyond the vertex does not, either order of a circle and a polygon; containment of
// circles in circles (itself, a concentric one of the same radius, a larger one that fails at the
// boxes), of a polygon in a circle and of shapes in a polygon; points in a body.
package {
  import doubles.TestBody;

  import lumio.display.Sprite;

  import vodi.geom.Vec2;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.shape.Shape;

  import vpp_vodi.dynamics.VPP_ColArbiter;
  import vpp_vodi.geom.VPP_Collide;
  import vpp_vodi.geom.VPP_Geom;
  import vpp_vodi.geom.VPP_Vec2;
  import vpp_vodi.shape.VPP_Shape;

  public class overlaps extends Sprite {
    private static function posed(shape:Shape, x:Number, y:Number, angle:Number = 0):VPP_Shape {
      new TestBody(x, y, angle).attach(shape);
      VPP_Geom.validateShape(shape.vpp_inner);
      return shape.vpp_inner;
    }

    public function overlaps() {
      var unit:VPP_Shape = posed(new Circle(1), 0, 0);
      var square:VPP_Shape = posed(new Polygon(Polygon.box(2, 2)), 0, 0);
      var pairs:Array = [
        ["circles touching", unit, posed(new Circle(1), 2, 0)],
        ["circles apart", unit, posed(new Circle(1), 2.000001, 0)],
        ["squares sharing an edge", square, posed(new Polygon(Polygon.box(2, 2)), 2, 0)],
        ["squares apart", square, posed(new Polygon(Polygon.box(2, 2)), 2.000001, 0)],
        // Within 0.5 of both edge lines at the corner (1, 1), but 0.707 from the corner itself.
        ["circle by the corner", posed(new Circle(0.6), 1.5, 1.5), square],
        ["circle on the corner", posed(new Circle(0.75), 1.5, 1.5), square],
        ["circle on the face", posed(new Circle(0.5), 0, 1.4), square]
      ];
      for each (var p:Array in pairs) {
        var contact:String = VPP_Collide.contactCollide(p[1], p[2], new VPP_ColArbiter(), false) ? "contact" : "no contact";
        trace(p[0] + ": overlap", VPP_Collide.testCollide(p[1], p[2]), "either order", VPP_Collide.testCollide_safe(p[2], p[1]),
              VPP_Collide.testCollide_safe(p[1], p[2]), contact);
      }

      var inside:Array = [
        ["circle in itself", unit, unit],
        ["circle in a concentric one of its radius", unit, posed(new Circle(1), 0, 0)],
        ["larger concentric circle in a smaller", unit, posed(new Circle(1.5), 0, 0)],
        ["small circle inside", unit, posed(new Circle(0.25), 0.75, 0)],
        ["small circle through the edge", unit, posed(new Circle(0.25), 0.8, 0)],
        ["square in a circle", posed(new Circle(Math.SQRT2), 0, 0), square],
        ["square out of a smaller circle", posed(new Circle(1.4), 0, 0), square],
        ["circle in the square", square, posed(new Circle(1), 0, 0)],
        ["circle past the square's side", square, posed(new Circle(1), 0.01, 0)],
        ["turned small square in the square", square, posed(new Polygon(Polygon.box(1, 1)), 0.25, 0, 0.5)],
        ["square in itself", square, square]
      ];
      for each (var c:Array in inside) trace(c[0] + ":", VPP_Collide.containTest(c[1], c[2]));

      var body:TestBody = new TestBody(10, 0);
      trace("point in a body without shapes", VPP_Collide.bodyContains(body, VPP_Vec2.get(10, 0)));
      body.attach(new Circle(1)).attach(new Polygon(Polygon.rect(2, -1, 2, 2)));
      for each (var v:Vec2 in [new Vec2(10.5, 0), new Vec2(13, 1), new Vec2(11, 0), new Vec2(11.5, 0)]) {
        for (var i:int = 0; i < body.shapes.length; i++) VPP_Geom.validateShape(body.shapes.at(i));
        trace("(" + v.x + ", " + v.y + ") in the body", VPP_Collide.bodyContains(body, v.vpp_inner));
      }
    }
  }
}

// Distances between posed shapes with their witnesses and axis: circles apart and concentric, a
// circle's centre on a polygon's vertex and in either order, boxes apart at a corner (the square root
// of 13) and side by side with equal separations on both (the first shape's edge is the reference:
// its top corners are the witnesses), polygons touching at a corner, overlapping polygons (the deeper
// clipped incident point), a bound below the distance, and bodies: the nearest of their shape pairs,
// and a body without shapes leaving the witnesses alone.
package {
  import doubles.TestBody;

  import lumio.display.Sprite;

  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.shape.Shape;

  import vpp_vodi.geom.VPP_Geom;
  import vpp_vodi.geom.VPP_SweepDistance;
  import vpp_vodi.geom.VPP_Vec2;
  import vpp_vodi.shape.VPP_Shape;

  public class distance extends Sprite {
    private static function posed(shape:Shape, x:Number, y:Number, angle:Number = 0):VPP_Shape {
      new TestBody(x, y, angle).attach(shape);
      VPP_Geom.validateShape(shape.vpp_inner);
      return shape.vpp_inner;
    }

    // Rounded to 1e-9, so the fast square root's last digits stay out of the text.
    private static function n(x:Number):Number {
      var r:Number = Math.round(x * 1e9) / 1e9;
      return r == 0 ? 0 : r;
    }

    private static function v(p:VPP_Vec2):String {
      return "(" + n(p.x) + ", " + n(p.y) + ")";
    }

    public function distance() {
      var square:VPP_Shape = posed(new Polygon(Polygon.box(2, 2)), 0, 0);
      var cases:Array = [
        ["circles apart", posed(new Circle(1), 0, 0), posed(new Circle(0.5), 3, 4)],
        ["concentric circles", posed(new Circle(1), 2, 2), posed(new Circle(0.5), 2, 2)],
        ["circle centred on the square's corner", square, posed(new Circle(0.5), 1, 1)],
        ["circle first, centred on the corner", posed(new Circle(0.5), 1, 1), square],
        ["circle facing the square's side", square, posed(new Circle(0.5), 3, 0.25)],
        ["the same, circle first", posed(new Circle(0.5), 3, 0.25), square],
        ["boxes apart at a corner", square, posed(new Polygon(Polygon.box(2, 2)), 4, 5)],
        ["boxes side by side", square, posed(new Polygon(Polygon.box(2, 2)), 3, 0)],
        ["boxes touching at a corner", square, posed(new Polygon(Polygon.box(2, 2)), 2, 2)],
        ["boxes overlapping by half", square, posed(new Polygon(Polygon.box(2, 2)), 1.5, 0.25)],
        ["turned box dipping into the square", square, posed(new Polygon(Polygon.box(2, 2)), 0.5, 2.2, Math.PI / 4)]
      ];
      var w1:VPP_Vec2 = new VPP_Vec2();
      var w2:VPP_Vec2 = new VPP_Vec2();
      var axis:VPP_Vec2 = new VPP_Vec2();
      for each (var c:Array in cases) {
        var d:Number = VPP_SweepDistance.distance(c[1], c[2], w1, w2, axis);
        var gap:Number = Math.abs(w2.x - w1.x - axis.x * d) + Math.abs(w2.y - w1.y - axis.y * d);
        trace(c[0] + ":", n(d), "w1", v(w1), "w2", v(w2), "axis", v(axis), "w2 = w1 + axis * d", gap < 1e-12);
      }
      var bounded:Array = [
        ["circles 3.5 apart", posed(new Circle(1), 0, 0), posed(new Circle(0.5), 3, 4)],
        ["circle 2.5 off the side", square, posed(new Circle(0.5), 4, 0)],
        ["boxes 3 apart", square, posed(new Polygon(Polygon.box(2, 2)), 5, 0)]
      ];
      for each (c in bounded) {
        d = VPP_SweepDistance.distance(c[1], c[2], w1, w2, axis, 1);
        trace(c[0] + ", bound 1:", n(d), "at least the bound", d >= 1);
      }

      var b1:TestBody = new TestBody(0, 0);
      b1.attach(new Circle(1)).attach(new Polygon(Polygon.rect(4, -1, 2, 2)));
      var b2:TestBody = new TestBody(9, 0);
      b2.attach(new Circle(1, null)).attach(new Polygon(Polygon.box(1, 1)));
      var bodies:Array = [b1, b2];
      for each (var b:TestBody in bodies) for (var i:int = 0; i < b.shapes.length; i++) VPP_Geom.validateShape(b.shapes.at(i));
      w1.x = w1.y = w2.x = w2.y = 7;
      trace("nearest pair of two bodies:", n(VPP_SweepDistance.distanceBody(b1, b2, w1, w2)), "w1", v(w1), "w2", v(w2));
      w1.x = w1.y = w2.x = w2.y = 7;
      trace("a body without shapes:", VPP_SweepDistance.distanceBody(b1, new TestBody(), w1, w2), "w1", v(w1), "w2", v(w2));
    }
  }
}

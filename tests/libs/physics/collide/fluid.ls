// The region two shapes share as fluid. Circles: a lens with its centroid, a circle wholly inside
// another, concentric circles (the smaller one; of equal ones the second), circles apart (the arbiter
// left as it was) and circles that touch at one point, which share nothing: overlap 0 at the point
// of touch, a finite centroid. Polygons: overlapping squares from either starting vertex, crossing
// bars with no vertex inside the other, one inside the other either way, a gap, and polygons meeting
// along an edge or at a corner, where the boundary walk finds no crossing and ends with no overlap.
package {
  import doubles.TestBody;

  import lumio.display.Sprite;

  import testsupport.attempt;

  import vodi.geom.Vec2;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.shape.Shape;

  import vpp_vodi.dynamics.VPP_FluidArbiter;
  import vpp_vodi.geom.VPP_Collide;
  import vpp_vodi.geom.VPP_Geom;
  import vpp_vodi.shape.VPP_Shape;

  public class fluid extends Sprite {
    private static function posed(shape:Shape, x:Number, y:Number):VPP_Shape {
      new TestBody(x, y).attach(shape);
      VPP_Geom.validateShape(shape.vpp_inner);
      shape.vpp_inner.validate_area_inertia();
      return shape.vpp_inner;
    }

    public function fluid() {
      var unit:VPP_Shape = posed(new Circle(1), 0, 0);
      var cases:Array = [
        ["unit circles 1 apart", unit, posed(new Circle(1), 1, 0)],
        ["unit circles 1 apart on a slant", unit, posed(new Circle(1), 0.6, 0.8)],
        ["radius 0.5 wholly inside", unit, posed(new Circle(0.5), 0.4, 0)],
        ["radius 2 holding the first", unit, posed(new Circle(2), 0.5, 0)],
        ["concentric, second smaller", unit, posed(new Circle(0.25), 0, 0)],
        ["concentric, equal", unit, posed(new Circle(1), 0, 0)],
        ["touching at one point", unit, posed(new Circle(2), 3, 0)],
        ["apart", unit, posed(new Circle(1), 2.000001, 0)]
      ];
      for each (var c:Array in cases) {
        var arb:VPP_FluidArbiter = new VPP_FluidArbiter();
        arb.overlap = -1;
        var shared:Boolean = VPP_Collide.flowCollide(c[1], c[2], arb);
        trace(c[0] + ":", shared, "overlap", arb.overlap.toFixed(12), "centroid", arb.centroidx.toFixed(12),
              arb.centroidy.toFixed(12), "second's area", c[2].area === arb.overlap);
      }
      trace("2(acos(0.5) - 0.5 sqrt(0.75)) =", (2 * (Math.acos(0.5) - 0.5 * Math.sqrt(0.75))).toFixed(12));
      attempt("a circle and a polygon:", function():* {
        return VPP_Collide.flowCollide(unit, posed(new Polygon(Polygon.box(1, 1)), 0, 0), new VPP_FluidArbiter());
      });

      var square:VPP_Shape = posed(new Polygon(Polygon.rect(0, 0, 2, 2)), 0, 0);
      var turned:Array = [new Vec2(3, 3), new Vec2(1, 3), new Vec2(1, 1), new Vec2(3, 1)];
      var polygons:Array = [
        ["squares overlapping by one unit", square, posed(new Polygon(Polygon.rect(1, 1, 2, 2)), 0, 0)],
        ["the same, the second's vertices from another corner", square, posed(new Polygon(turned), 0, 0)],
        ["crossing bars", posed(new Polygon([new Vec2(0, 1), new Vec2(4, 1), new Vec2(4, 2), new Vec2(0, 2)]), 0, 0),
         posed(new Polygon([new Vec2(1, 0), new Vec2(2, 0), new Vec2(2, 4), new Vec2(1, 4)]), 0, 0)],
        ["a square inside", square, posed(new Polygon(Polygon.rect(0.5, 0.5, 1, 1)), 0, 0)],
        ["inside a larger square", square, posed(new Polygon(Polygon.rect(-1, -1, 4, 4)), 0, 0)],
        ["a gap between", square, posed(new Polygon(Polygon.rect(2.5, 0, 2, 2)), 0, 0)],
        ["sharing an edge", square, posed(new Polygon(Polygon.rect(2, 0, 2, 2)), 0, 0)],
        ["sharing part of an edge", square, posed(new Polygon(Polygon.rect(2, 1, 2, 2)), 0, 0)],
        ["a corner on an edge", square, posed(new Polygon([new Vec2(2, 1), new Vec2(3, 0), new Vec2(3, 2)]), 0, 0)]
      ];
      for each (var q:Array in polygons) {
        var held:VPP_FluidArbiter = new VPP_FluidArbiter();
        var overlapping:Boolean = VPP_Collide.flowCollide(q[1], q[2], held);
        trace(q[0] + ":", overlapping, "overlap", held.overlap.toFixed(12), "centroid", held.centroidx.toFixed(12),
              held.centroidy.toFixed(12));
      }
    }
  }
}

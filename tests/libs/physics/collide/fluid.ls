// The region two circles share as fluid: a lens with its centroid, a circle wholly inside another,
// concentric circles (the smaller one; of equal ones the second), circles apart (the arbiter left as
// it was) and circles that touch at one point, which share nothing: overlap 0 at the point of touch,
// a finite centroid.
package {
  import doubles.TestBody;

  import lumio.display.Sprite;

  import testsupport.attempt;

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
      attempt("a polygon:", function():* {
        return VPP_Collide.flowCollide(unit, posed(new Polygon(Polygon.box(1, 1)), 0, 0), new VPP_FluidArbiter());
      });
    }
  }
}

// The region two shapes share as fluid. Circles: a lens with its centroid, a circle wholly inside
// another, concentric circles (the smaller one; of equal ones the second), circles apart (the arbiter
// left as it was) and circles that touch at one point, which share nothing: overlap 0 at the point
// of touch, a finite centroid. Polygons: overlapping squares from either starting vertex, crossing
// bars with no vertex inside the other, one inside the other either way, a gap, and polygons meeting
// along an edge or at a corner, where the boundary walk finds no crossing and ends with no overlap.
// A circle and a polygon: either inside the other, apart, beyond a corner, half planes, chords,
// one vertex inside, and edges cutting the disc as two or more chords, where the arcs between them
// and back to the start all count.
package {
  import doubles.TestBody;

  import lumio.display.Sprite;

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
      // A unit disc at the origin and polygons about it. Half the disc: pi/2 at (0, 4/(3 pi)).
      // A square of side 1.6 about the centre cuts four segments off the disc, the disc's corners
      // outside it; a thin bar through the centre leaves two chords' worth, the arcs at both ends.
      var shapes:Array = [
        ["a square holding the disc", posed(new Polygon(Polygon.box(4, 4)), 0, 0)],
        ["a square beyond the disc", posed(new Polygon(Polygon.box(1, 1)), 2, 0)],
        ["a square by the disc's diagonal", posed(new Polygon(Polygon.rect(0.75, 0.75, 1, 1)), 0, 0)],
        ["a small square inside the disc", posed(new Polygon(Polygon.box(0.5, 0.5)), 0.2, 0)],
        ["the upper half plane", posed(new Polygon(Polygon.rect(-3, 0, 6, 3)), 0, 0)],
        ["a square cutting one segment", posed(new Polygon(Polygon.rect(0.5, -2, 3, 4)), 0, 0)],
        ["one vertex in the disc", posed(new Polygon(Polygon.rect(0.5, 0.5, 2, 2)), 0, 0)],
        ["a square of side 1.6 about the centre", posed(new Polygon(Polygon.box(1.6, 1.6)), 0, 0)],
        ["a bar across, two chords", posed(new Polygon(Polygon.rect(-3, -0.5, 6, 1)), 0, 0)],
        ["touching an edge from outside", posed(new Polygon(Polygon.rect(1, -1, 2, 2)), 0, 0)]
      ];
      for each (var sh:Array in shapes) {
        var region:VPP_FluidArbiter = new VPP_FluidArbiter();
        var meets:Boolean = VPP_Collide.flowCollide(unit, sh[1], region);
        trace(sh[0] + ":", meets, "overlap", region.overlap.toFixed(9), "centroid", region.centroidx.toFixed(9),
              region.centroidy.toFixed(9));
      }
      // Closed forms of the chord cases: a segment beyond x = 0.5 is acos(0.5) - 0.5 sqrt(0.75); the
      // bar keeps the disc less two segments beyond y = +-0.5.
      var seg:Number = Math.acos(0.5) - 0.5 * Math.sqrt(0.75);
      trace("segment beyond 0.5:", seg.toFixed(9), "bar:", (Math.PI - 2 * seg).toFixed(9), "half disc centroid y:",
            (4 / (3 * Math.PI)).toFixed(9));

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

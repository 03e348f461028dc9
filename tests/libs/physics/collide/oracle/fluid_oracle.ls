// Prints seeded pairs of circles (radii 0.1 to 10, centres from concentric to apart), of convex
// polygons (3 to 8 vertices, 0.1 to 10 across, from one inside the other to apart) and of a circle at
// the origin and such a polygon with the fluid
// overlap's verdict, area and centroid, one pair a line, for check_fluid.py to recompute by the lens
// formula and with shapely. Numbers print in the text that reads back exactly.
package {
  import vodi.geom.Vec2;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.shape.Shape;

  import vpp_vodi.dynamics.VPP_FluidArbiter;
  import vpp_vodi.geom.VPP_Collide;
  import vpp_vodi.geom.VPP_Geom;
  import vpp_vodi.phys.VPP_Body;

  public class fluid_oracle {
    private static var seed:uint = 20261231;

    // A linear congruential generator, so that the inputs are the same on every run.
    private static function uniform():Number {
      seed = uint(seed * 1664525 + 1013904223);
      return seed / 4294967296;
    }

    private static function posed(s:Shape, x:Number, y:Number):void {
      var b:VPP_Body = new VPP_Body();
      b.wrap_shapes.add(s);
      b.posx = x;
      b.posy = y;
      b.invalidate_pos();
      VPP_Geom.validateShape(s.vpp_inner);
      s.vpp_inner.validate_area_inertia();
    }

    // A convex polygon of 3 to 8 vertices on a circle of the given radius about (cx, cy),
    // counter-clockwise, its text appended to texts.
    private static function polygon(r:Number, cx:Number, cy:Number, texts:Array):Polygon {
      var n:int = 3 + int(uniform() * 6);
      var gaps:Array = [];
      var total:Number = 0;
      for (var i:int = 0; i < n; i++) {
        gaps.push(0.3 + uniform());
        total += gaps[i];
      }
      var points:Array = [];
      var shown:Array = [];
      var angle:Number = uniform() * 2 * Math.PI;
      for (i = 0; i < n; i++) {
        var v:Vec2 = new Vec2(cx + r * Math.cos(angle), cy + r * Math.sin(angle));
        points.push(v);
        shown.push(v.x + " " + v.y);
        angle += gaps[i] / total * 2 * Math.PI;
      }
      texts.push(shown.join(" "));
      return new Polygon(points);
    }

    public function fluid_oracle() {
      for (var i:int = 0; i < 2000; i++) {
        var r1:Number = Math.pow(10, uniform() * 2 - 1);
        var r2:Number = Math.pow(10, uniform() * 2 - 1);
        var x1:Number = (uniform() - 0.5) * 20;
        var y1:Number = (uniform() - 0.5) * 20;
        var d:Number = uniform() * 1.1 * (r1 + r2);
        var t:Number = uniform() * 2 * Math.PI;
        var x2:Number = x1 + d * Math.cos(t);
        var y2:Number = y1 + d * Math.sin(t);
        var a:Circle = new Circle(r1);
        var b:Circle = new Circle(r2);
        posed(a, x1, y1);
        posed(b, x2, y2);
        var arb:VPP_FluidArbiter = new VPP_FluidArbiter();
        var shared:Boolean = VPP_Collide.flowCollide(a.vpp_inner, b.vpp_inner, arb);
        trace("c", r1, x1, y1, r2, x2, y2, "|", int(shared), arb.overlap, arb.centroidx, arb.centroidy);
      }
      for (i = 0; i < 2000; i++) {
        var texts:Array = [];
        var reach:Number = Math.pow(10, uniform() * 2 - 1);
        var p:Polygon = polygon(reach, 0, 0, texts);
        var size:Number = Math.pow(10, uniform() * 2 - 1);
        var at:Number = uniform() * 1.1 * (reach + size);
        var q:Polygon = polygon(size, at * Math.cos(i), at * Math.sin(i), texts);
        posed(p, 0, 0);
        posed(q, 0, 0);
        var held:VPP_FluidArbiter = new VPP_FluidArbiter();
        var overlapping:Boolean = VPP_Collide.flowCollide(p.vpp_inner, q.vpp_inner, held);
        trace("p", texts.join(" ; "), "|", int(overlapping), held.overlap, held.centroidx, held.centroidy);
      }
      for (i = 0; i < 2000; i++) {
        var disc:Number = Math.pow(10, uniform() * 2 - 1);
        var sides:Array = [];
        var across:Number = Math.pow(10, uniform() * 2 - 1);
        var off:Number = uniform() * 1.1 * (disc + across);
        var shape:Polygon = polygon(across, off * Math.cos(i), off * Math.sin(i), sides);
        var round:Circle = new Circle(disc);
        posed(round, 0, 0);
        posed(shape, 0, 0);
        var wet:VPP_FluidArbiter = new VPP_FluidArbiter();
        var wetted:Boolean = VPP_Collide.flowCollide(round.vpp_inner, shape.vpp_inner, wet);
        trace("q", disc, ";", sides[0], "|", int(wetted), wet.overlap, wet.centroidx, wet.centroidy);
      }
    }
  }
}
new fluid_oracle();

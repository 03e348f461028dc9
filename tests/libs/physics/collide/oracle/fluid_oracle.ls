// Prints seeded pairs of circles (radii 0.1 to 10, centres from concentric to apart) with the fluid
// overlap's verdict, area and centroid, one pair a line, for check_fluid.py to recompute by the lens
// formula and with shapely. Numbers print in the text that reads back exactly.
package {
  import vodi.geom.Vec2;
  import vodi.shape.Circle;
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
        trace(r1, x1, y1, r2, x2, y2, "|", int(shared), arb.overlap, arb.centroidx, arb.centroidy);
      }
    }
  }
}
new fluid_oracle();

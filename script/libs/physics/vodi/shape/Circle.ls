// The public circle over a VPP_Circle: a radius (never refused: zero, negative and NaN are stored)
// about a local centre.
package vodi.shape {
  import vodi.dynamics.InteractionFilter;
  import vodi.geom.Vec2;
  import vodi.phys.Material;

  import vpp_vodi.shape.VPP_Circle;

  public final class Circle extends Shape {
    public var vpp_inner_zn:VPP_Circle = null;

    public function Circle(radius:Number, localCOM:Vec2 = null, material:Material = null,
                           filter:InteractionFilter = null) {
      vpp_inner_zn = new VPP_Circle();
      vpp_inner_zn.outer = this;
      vpp_inner_zn.outer_zn = this;
      vpp_inner_zn.outer_i = this;
      vpp_inner = vpp_inner_zn;
      vpp_inner_i = vpp_inner_zn;
      this.radius = radius;
      if (localCOM != null) {
        vpp_inner_zn.localCOMx = localCOM.x;
        vpp_inner_zn.localCOMy = localCOM.y;
        if (localCOM.vpp_inner.weak) localCOM.dispose();
      }
      Shape.finishShape(vpp_inner, material, filter);
    }

    public function get radius():Number {
      return vpp_inner_zn.radius;
    }

    public function set radius(radius:Number):void {
      vpp_inner.immutable_midstep("Circle::radius");
      if (radius != vpp_inner_zn.radius) {
        vpp_inner_zn.radius = radius;
        vpp_inner_zn.invalidate_radius();
      }
    }
  }
}

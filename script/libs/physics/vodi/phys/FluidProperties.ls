// The public fluid properties over a VPP_FluidProperties: density shown at 1000 times its internal
// value, viscosity as stored, and an optional gravity of the fluid's own (null: the space's applies).
package vodi.phys {
  import vodi.geom.Vec2;
  import vodi.shape.ShapeList;

  import vpp_vodi.phys.VPP_FluidProperties;
  import vpp_vodi.util.VPP_ShapeList;

  public final class FluidProperties {
    public var vpp_inner:VPP_FluidProperties = null;

    public function FluidProperties(density:Number = 1, viscosity:Number = 1) {
      vpp_inner = VPP_FluidProperties.take();
      vpp_inner.outer = this;
      this.density = density;
      this.viscosity = viscosity;
    }

    public function get density():Number { return vpp_inner.density * 1000; }

    public function set density(density:Number):void {
      if (density != vpp_inner.density * 1000) {
        vpp_inner.density = density / 1000;
        vpp_inner.invalidate();
      }
    }

    public function get viscosity():Number { return vpp_inner.viscosity; }

    public function set viscosity(viscosity:Number):void {
      if (viscosity != vpp_inner.viscosity) {
        vpp_inner.viscosity = viscosity;
        vpp_inner.invalidate();
      }
    }

    public function get gravity():Vec2 {
      return vpp_inner.wrap_gravity;
    }

    // A vector is copied into the fluid's own gravity vector (made when there is none; a weak
    // argument is disposed); null drops that vector without waking anything.
    public function set gravity(gravity:Vec2):void {
      if (gravity == null) {
        if (vpp_inner.wrap_gravity != null) {
          vpp_inner.wrap_gravity.vpp_inner._inuse = false;
          vpp_inner.wrap_gravity.dispose();
          vpp_inner.wrap_gravity = null;
        }
        return;
      }
      if (vpp_inner.wrap_gravity == null) vpp_inner.getgravity();
      vpp_inner.wrap_gravity.set(gravity);
    }

    public function get shapes():ShapeList {
      if (vpp_inner.wrap_shapes == null) vpp_inner.wrap_shapes = VPP_ShapeList.get(vpp_inner.shapes, true);
      return vpp_inner.wrap_shapes;
    }

    public function get userData():* {
      if (vpp_inner.userData == null) vpp_inner.userData = {};
      return vpp_inner.userData;
    }

    public function copy():FluidProperties {
      var ret:FluidProperties = new FluidProperties(density, viscosity);
      if (vpp_inner.userData != null) ret.vpp_inner.userData = Reflect.copy(vpp_inner.userData);
      ret.gravity = gravity;
      return ret;
    }

    public function toString():String {
      return "{ density: " + density + " viscosity: " + viscosity + " gravity: " + Std.string(gravity) + " }";
    }
  }
}

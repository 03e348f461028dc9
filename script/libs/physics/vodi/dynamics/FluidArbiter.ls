// A fluid shape's hold on another shape: the overlap of the two, its centroid (`position`, where
// buoyancy and drag act) and the impulses of the latest step. An impulse is (x, y) linear in world
// space and z angular: asked for the arbiter's second internal body the impulse on it, for any other
// body the impulse on the first, and for no body the second's without the lever of buoyancy.
package vodi.dynamics {
  import vodi.geom.Vec2;
  import vodi.geom.Vec3;
  import vodi.phys.Body;

  import vpp_vodi.dynamics.VPP_FluidArbiter;
  import vpp_vodi.util.assignView;

  public final class FluidArbiter extends Arbiter {
    public function FluidArbiter() {
      super();
    }

    private function get fluid():VPP_FluidArbiter {
      return vpp_inner.fluidarb;
    }

    public function get overlap():Number {
      return fluid.overlap;
    }

    public function set overlap(overlap:Number):void {
      fluid.overlap = overlap;
    }

    // The centroid as a view made once: read from the arbiter before every read, written back into
    // it by every change.
    public function get position():Vec2 {
      if (fluid.wrap_position == null) {
        var view:Vec2 = Vec2.get(0, 0);
        view.vpp_inner._inuse = true;
        view.vpp_inner._immutable = true;
        view.vpp_inner._validate = position_validate;
        view.vpp_inner._invalidate = position_invalidate;
        fluid.wrap_position = view;
      }
      return fluid.wrap_position;
    }

    public function set position(position:Vec2):void {
      assignView(this.position, position);
    }

    private function position_validate():void {
      fluid.wrap_position.vpp_inner.x = fluid.centroidx;
      fluid.wrap_position.vpp_inner.y = fluid.centroidy;
    }

    private function position_invalidate(record:*):void {
      fluid.centroidx = fluid.wrap_position.vpp_inner.x;
      fluid.centroidy = fluid.wrap_position.vpp_inner.y;
    }

    // Which form of an impulse `body` asks for: 0 none, 2 the second internal body, 1 any other.
    private function side(body:Body):int {
      if (body == null) return 0;
      return body.vpp_inner === vpp_inner.b2 ? 2 : 1;
    }

    public function buoyancyImpulse(body:Body = null):Vec3 {
      var f:VPP_FluidArbiter = fluid;
      var bx:Number = f.buoyx;
      var by:Number = f.buoyy;
      var s:int = side(body);
      if (s == 0) return Vec3.get(bx, by, 0);
      if (s == 2) return Vec3.get(bx, by, by * f.r2x - bx * f.r2y);
      return Vec3.get(-bx, -by, -(by * f.r1x - bx * f.r1y));
    }

    public function dragImpulse(body:Body = null):Vec3 {
      var f:VPP_FluidArbiter = fluid;
      if (side(body) == 1) return Vec3.get(-f.dampx, -f.dampy, -f.adamp);
      return Vec3.get(f.dampx, f.dampy, f.adamp);
    }

    // Buoyancy and drag together; every impulse of a fluid arbiter is the latest step's.
    override public function totalImpulse(body:Body = null, freshOnly:Boolean = false):Vec3 {
      var buoyancy:Vec3 = buoyancyImpulse(body);
      var ret:Vec3 = dragImpulse(body);
      ret.x += buoyancy.x;
      ret.y += buoyancy.y;
      ret.z += buoyancy.z;
      buoyancy.dispose();
      return ret;
    }
  }
}

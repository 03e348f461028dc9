// What a fluid-enabled shape does to the bodies inside it: density (internal units, a thousandth of
// the public value), viscosity and an optional gravity of its own, which applies exactly while
// `wrap_gravity` exists. Shared like materials: `shapes` holds the shapes in a space that use it.
package vpp_vodi.phys {
  import vodi.geom.Vec2;
  import vodi.phys.FluidProperties;
  import vodi.shape.ShapeList;

  import vpp_vodi.geom.VPP_Vec2;
  import vpp_vodi.util.VNPList_VPP_Shape;
  import vpp_vodi.util.VNPNode_VPP_Shape;

  public class VPP_FluidProperties {
    public static var vpp_pool:VPP_FluidProperties = null;

    public var density:Number = 1;
    public var viscosity:Number = 1;
    public var gravityx:Number = 0;
    public var gravityy:Number = 0;
    public var wrap_gravity:Vec2 = null;
    public var shapes:VNPList_VPP_Shape = new VNPList_VPP_Shape();
    public var wrap_shapes:ShapeList = null;
    public var outer:FluidProperties = null;
    public var userData:* = null;
    public var next:VPP_FluidProperties = null;

    public function VPP_FluidProperties() {}

    public static function take():VPP_FluidProperties {
      var ret:VPP_FluidProperties = vpp_pool;
      if (ret == null) return new VPP_FluidProperties();
      vpp_pool = ret.next;
      ret.next = null;
      return ret;
    }

    public function release():void {
      outer = null;
      next = vpp_pool;
      vpp_pool = this;
    }

    // Density and viscosity only: the fluid's own gravity is not carried over.
    public function copy():VPP_FluidProperties {
      var ret:VPP_FluidProperties = take();
      ret.viscosity = viscosity;
      ret.density = density;
      return ret;
    }

    public function invalidate():void {
      for (var cx:VNPNode_VPP_Shape = shapes.head; cx != null; cx = cx.next) cx.elt.invalidate_fluidprops();
    }

    public function wrapper():FluidProperties {
      if (outer == null) {
        var made:FluidProperties = new FluidProperties();
        made.vpp_inner.release();
        made.vpp_inner = this;
        outer = made;
      }
      return outer;
    }

    // The public gravity vector, in use and owned: reads show the stored gravity, writes store it.
    public function getgravity():void {
      wrap_gravity = Vec2.get(gravityx, gravityy);
      var inner:VPP_Vec2 = wrap_gravity.vpp_inner;
      inner._inuse = true;
      inner._invalidate = gravity_invalidate;
      inner._validate = gravity_validate;
    }

    private function gravity_validate():void {
      wrap_gravity.vpp_inner.x = gravityx;
      wrap_gravity.vpp_inner.y = gravityy;
    }

    private function gravity_invalidate(x:VPP_Vec2):void {
      gravityx = x.x;
      gravityy = x.y;
      invalidate();
    }
  }
}

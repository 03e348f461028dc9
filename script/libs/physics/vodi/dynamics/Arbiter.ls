// The public face of one interaction between two shapes: a sensor arbiter as it is, a collision or
// fluid arbiter through its subclass. The pair order puts the shape with the smaller id first.
package vodi.dynamics {
  import vodi.callbacks.PreFlag;
  import vodi.geom.Vec3;
  import vodi.phys.Body;
  import vodi.shape.Shape;

  import vpp_vodi.dynamics.VPP_Arbiter;
  import vpp_vodi.util.VPP_Flags;

  public class Arbiter {
    public var vpp_inner:VPP_Arbiter = null;

    public function Arbiter() {
      vpp_inner = null;
    }

    // The internal sides stand in the opposite order to the pair order.
    protected function reversed():Boolean {
      return vpp_inner.ws2.id < vpp_inner.ws1.id;
    }

    public function get shape1():Shape {
      return (reversed() ? vpp_inner.ws2 : vpp_inner.ws1).outer;
    }

    public function get shape2():Shape {
      return (reversed() ? vpp_inner.ws1 : vpp_inner.ws2).outer;
    }

    public function get body1():Body {
      return (reversed() ? vpp_inner.b2 : vpp_inner.b1).outer;
    }

    public function get body2():Body {
      return (reversed() ? vpp_inner.b1 : vpp_inner.b2).outer;
    }

    public function get type():ArbiterType {
      var t:int = vpp_inner.type;
      return t == VPP_Arbiter.COL ? ArbiterType.COLLISION : t == VPP_Arbiter.SENSOR ? ArbiterType.SENSOR :
             t == VPP_Arbiter.FLUID ? ArbiterType.FLUID : null;
    }

    public function get state():PreFlag {
      var s:int = vpp_inner.immState;
      if (s == (VPP_Flags.id_ImmState_ACCEPT | VPP_Flags.id_ImmState_ALWAYS)) return PreFlag.ACCEPT;
      if (s == VPP_Flags.id_ImmState_ACCEPT) return PreFlag.ACCEPT_ONCE;
      if (s == (VPP_Flags.id_ImmState_IGNORE | VPP_Flags.id_ImmState_ALWAYS)) return PreFlag.IGNORE;
      return PreFlag.IGNORE_ONCE;
    }

    public function get isSleeping():Boolean {
      return vpp_inner.sleeping;
    }

    public function get collisionArbiter():CollisionArbiter {
      return vpp_inner.type == VPP_Arbiter.COL ? vpp_inner.wrapper() as CollisionArbiter : null;
    }

    public function get fluidArbiter():FluidArbiter {
      return vpp_inner.type == VPP_Arbiter.FLUID ? vpp_inner.wrapper() as FluidArbiter : null;
    }

    public function isCollisionArbiter():Boolean {
      return vpp_inner.type == VPP_Arbiter.COL;
    }

    public function isFluidArbiter():Boolean {
      return vpp_inner.type == VPP_Arbiter.FLUID;
    }

    public function isSensorArbiter():Boolean {
      return vpp_inner.type == VPP_Arbiter.SENSOR;
    }

    // A sensor moves nothing.
    public function totalImpulse(body:Body = null, freshOnly:Boolean = false):Vec3 {
      return Vec3.get(0, 0, 0);
    }

    public function toString():String {
      var prefix:String = vpp_inner.type == VPP_Arbiter.COL ? "CollisionArbiter" :
                          vpp_inner.type == VPP_Arbiter.FLUID ? "FluidArbiter" : "SensorArbiter";
      if (vpp_inner.cleared) return prefix + "(object-pooled)";
      var kind:String = vpp_inner.type == VPP_Arbiter.COL ? "[" + (vpp_inner.colarb.stat ? "SD" : "DD") + "]" : "";
      return prefix + "(" + shape1.toString() + "|" + shape2.toString() + ")" + kind + "<-" + state.toString();
    }
  }
}

// The record of one pair of shapes of different bodies that interact: collision, sensor or fluid, told
// by `type` (a bit each, tested against a listener's interaction mask) and by which of `colarb`,
// `sensorarb` and `fluidarb` names the record itself. `id` and `di` are the ids of the pair's first and
// second shape in the narrow phase's order (circles first, then the smaller id); `b1`, `ws1` and `b2`,
// `ws2` are the bodies and shapes in the order of the call that made the arbiter.
//
// Over the steps: `stamp` is the step the pair was last tested in, `up_stamp` the step its test last
// succeeded; `fresh` marks an interaction that begins in this step, `intchange` an arbiter that took the
// place of one of another kind, `cleared` one retired outside the pre-step. `immState` holds the
// accept, ignore and always bits of the pair's verdict. `present` counts the callback sets that list
// the arbiter; `sleeping` is set while both bodies sleep and the arbiter is out of its space list.
package vpp_vodi.dynamics {
  import vodi.dynamics.Arbiter;
  import vodi.dynamics.CollisionArbiter;
  import vodi.dynamics.FluidArbiter;

  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.space.VPP_AABBPair;

  public class VPP_Arbiter {
    public static const COL:int = 1;
    public static const SENSOR:int = 2;
    public static const FLUID:int = 4;

    public var type:int = 0;
    public var colarb:VPP_ColArbiter = null;
    public var fluidarb:VPP_FluidArbiter = null;
    public var sensorarb:VPP_SensorArbiter = null;
    public var id:int = 0;
    public var di:int = 0;
    public var ws1:VPP_Shape = null;
    public var ws2:VPP_Shape = null;
    public var stamp:int = 0;
    public var up_stamp:int = 0;
    public var sleep_stamp:int = 0;
    public var endGenerated:int = 0;
    public var fresh:Boolean = false;
    public var intchange:Boolean = false;
    public var cleared:Boolean = false;
    public var active:Boolean = false;
    public var presentable:Boolean = false;
    public var sleeping:Boolean = false;
    public var immState:int = 0;
    public var present:int = 0;
    // The broad-phase pair whose `arb` is this arbiter, or null.
    public var pair:VPP_AABBPair = null;
    // The public arbiter, made on first request.
    public var outer:Arbiter = null;
    // The bodies, the last references: next to the fields of a collision arbiter that its solver reads
    // first (VPP_ColArbiter).
    public var b1:VPP_Body = null;
    public var b2:VPP_Body = null;

    public function VPP_Arbiter(type:int) {
      this.type = type;
    }

    // Counted by a public arbiter list: the interaction is going on.
    public function shown():Boolean {
      return active;
    }

    public function wrapper():Arbiter {
      if (outer == null) {
        outer = type == COL ? new CollisionArbiter() : type == FLUID ? new FluidArbiter() : new Arbiter();
        outer.vpp_inner = this;
      }
      return outer;
    }
  }
}

// Two shapes that overlap where at least one of them senses: the overlap is reported, never solved.
// Released arbiters wait in a free list chained through `next`.
package vpp_vodi.dynamics {
  public class VPP_SensorArbiter extends VPP_Arbiter {
    public static var vpp_pool:VPP_SensorArbiter = null;

    public var next:VPP_SensorArbiter = null;

    public function VPP_SensorArbiter() {
      super(VPP_Arbiter.SENSOR);
      sensorarb = this;
    }

    // The head of the free list, unlinked, or a new arbiter.
    public static function take():VPP_SensorArbiter {
      var ret:VPP_SensorArbiter = vpp_pool;
      if (ret == null) return new VPP_SensorArbiter();
      vpp_pool = ret.next;
      ret.next = null;
      return ret;
    }

    public function release():void {
      next = vpp_pool;
      vpp_pool = this;
    }
  }
}

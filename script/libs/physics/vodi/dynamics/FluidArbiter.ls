// A fluid shape's hold on another shape: the overlap of the two.
package vodi.dynamics {
  public final class FluidArbiter extends Arbiter {
    public function FluidArbiter() {
      super();
    }

    public function get overlap():Number {
      return vpp_inner.fluidarb.overlap;
    }

    public function set overlap(overlap:Number):void {
      vpp_inner.fluidarb.overlap = overlap;
    }
  }
}

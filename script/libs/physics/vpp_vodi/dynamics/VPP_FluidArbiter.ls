// A shape inside a fluid shape: the area of the region the two share and its centroid in world
// coordinates, from which buoyancy and drag act.
package vpp_vodi.dynamics {
  public class VPP_FluidArbiter {
    public var overlap:Number = 0;
    public var centroidx:Number = 0;
    public var centroidy:Number = 0;

    public function VPP_FluidArbiter() {}
  }
}

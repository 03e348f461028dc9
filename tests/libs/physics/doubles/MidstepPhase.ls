// The tree phase, running a function of the test's at the start of pair finding, inside the step (as
// a handler would), the first time only.
package doubles {
  import vpp_vodi.space.VPP_BroadphaseSpace;
  import vpp_vodi.space.VPP_DynAABBPhase;

  public class MidstepPhase extends VPP_DynAABBPhase {
    public var inside:Function = null;

    public function MidstepPhase(space:VPP_BroadphaseSpace) {
      super(space);
    }

    override public function broadphase(space:VPP_BroadphaseSpace, discrete:Boolean):void {
      if (inside != null) {
        var run:Function = inside;
        inside = null;
        run();
      }
      super.broadphase(space, discrete);
    }
  }
}

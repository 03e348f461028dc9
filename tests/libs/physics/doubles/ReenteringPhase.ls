// A broad phase whose pair finding calls `step` of its own space again, as a handler inside a step
// would, and keeps what that call raised (or null when it ran).
package doubles {
  import vpp_vodi.space.VPP_Broadphase;
  import vpp_vodi.space.VPP_BroadphaseSpace;
  import vpp_vodi.space.VPP_Space;

  public class ReenteringPhase extends VPP_Broadphase {
    public var heard:Array = [];

    public function ReenteringPhase() {}

    override public function broadphase(space:VPP_BroadphaseSpace, discrete:Boolean):void {
      try {
        (space as VPP_Space).outer.step(1 / 60);
        heard.push(null);
      } catch (thrown:*) {
        heard.push(thrown);
      }
    }
  }
}

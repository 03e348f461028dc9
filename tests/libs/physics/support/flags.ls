// The enumerations: identifiers that follow no single rule, each constant's object null until first
// used and the same object afterwards, the flag raised only while one is made, the names the objects
// give, and the public pools empty at start.
package {
  import lumio.display.Sprite;

  import vodi.callbacks.CbEvent;
  import vodi.callbacks.InteractionType;
  import vodi.geom.Winding;
  import vodi.phys.BodyType;
  import vpp_vodi.util.VPP_Flags;
  import vpp_vodi.util.VPP_PubPool;

  public class flags extends Sprite {
    public function flags() {
      trace("identifiers: ImmState", VPP_Flags.id_ImmState_ACCEPT, VPP_Flags.id_ImmState_IGNORE, VPP_Flags.id_ImmState_ALWAYS,
            "BodyType", VPP_Flags.id_BodyType_STATIC, VPP_Flags.id_BodyType_KINEMATIC, "CbEvent ONGOING",
            VPP_Flags.id_CbEvent_ONGOING, "END", VPP_Flags.id_CbEvent_END, "InteractionType ANY", VPP_Flags.id_InteractionType_ANY,
            "ArbiterType FLUID", VPP_Flags.id_ArbiterType_FLUID, "Broadphase SWEEP_AND_PRUNE", VPP_Flags.id_Broadphase_SWEEP_AND_PRUNE);
      trace("before first use", VPP_Flags.BodyType_STATIC, VPP_Flags.CbEvent_ONGOING, "pools", VPP_PubPool.poolVec2,
            VPP_PubPool.poolVec3);
      var first:BodyType = BodyType.STATIC;
      trace("first use", first === VPP_Flags.BodyType_STATIC, "again the same", BodyType.STATIC === first,
            "others apart", BodyType.DYNAMIC !== first, "flag after", VPP_Flags.vpp_internal);
      trace("names", BodyType.STATIC, BodyType.KINEMATIC, CbEvent.ONGOING, InteractionType.ANY, Winding.ANTICLOCKWISE,
            "of a stray object [" + new BodyType() + "]");
    }
  }
}

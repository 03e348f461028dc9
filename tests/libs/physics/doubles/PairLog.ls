// A space whose narrow phase also records every pair its broad phase hands it during a step, as
// `PairRecorder` keys ("id:di", " stat" unless both bodies are dynamic), in `pairs`.
package doubles {
  import vodi.space.Broadphase;
  import vodi.space.Space;

  import vpp_vodi.dynamics.VPP_Arbiter;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.space.VPP_Space;

  public class PairLog extends VPP_Space {
    public var pairs:Array = [];

    public function PairLog(broadphase:Broadphase) {
      super(null, broadphase);
    }

    // A public space over a new log.
    public static function space(broadphase:Broadphase):Space {
      var s:Space = new Space(null, broadphase);
      var log:PairLog = new PairLog(broadphase);
      log.outer = s;
      s.vpp_inner = log;
      return s;
    }

    override public function narrowPhase(s1:VPP_Shape, s2:VPP_Shape, stat:Boolean, in_arb:VPP_Arbiter,
                                         continuous:Boolean):VPP_Arbiter {
      if (!continuous && !this.continuous) pairs.push(PairRecorder.key(s1, s2, stat));
      return super.narrowPhase(s1, s2, stat, in_arb, continuous);
    }
  }
}

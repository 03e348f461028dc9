// What a broad phase under test reports to: its narrow phase and continuous twin record each pair
// handed to them as "id:di" of the two shapes' ids, lower first, followed by " stat" for a pair not
// of two dynamic bodies (`discrete` and `continuous`, in the order they came); the space's
// validation is left to the real space the shapes belong to.
package doubles {
  import vpp_vodi.dynamics.VPP_Arbiter;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.space.VPP_BroadphaseSpace;

  public class PairRecorder implements VPP_BroadphaseSpace {
    public var discrete:Array = [];
    public var continuous:Array = [];
    // Whether the earlier record's shape came first, for each pair in `discrete`.
    public var firsts:Array = [];

    public function PairRecorder() {}

    public static function key(s1:VPP_Shape, s2:VPP_Shape, stat:Boolean):String {
      return (s1.id < s2.id ? s1.id + ":" + s2.id : s2.id + ":" + s1.id) + (stat ? " stat" : "");
    }

    public function validation():void {}

    public function continuousStage():Boolean {
      return false;
    }

    public function narrowPhase(s1:VPP_Shape, s2:VPP_Shape, stat:Boolean, in_arb:VPP_Arbiter,
                                continuous:Boolean):VPP_Arbiter {
      discrete.push(key(s1, s2, stat));
      firsts.push(s1.id + ">" + s2.id);
      return null;
    }

    public function continuousEvent(s1:VPP_Shape, s2:VPP_Shape, stat:Boolean, in_arb:VPP_Arbiter,
                                    continuous:Boolean):VPP_Arbiter {
      this.continuous.push(key(s1, s2, stat));
      return null;
    }
  }
}

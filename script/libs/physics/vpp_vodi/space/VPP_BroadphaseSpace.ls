// What a broad phase asks of the space that owns it: bringing the space's lazily invalidated data up
// to date before the phase's structure is (which may queue further shapes through the phase's
// `sync`), and whether the continuous-collision stage is running, during which shape boxes are used
// as they stand and never recomputed; and the narrow phase of a pair of shapes whose boxes overlap,
// which answers the pair's arbiter or null, and its continuous twin, which files the pair's time of
// impact and answers its arbiter unchanged.
package vpp_vodi.space {
  import vpp_vodi.dynamics.VPP_Arbiter;
  import vpp_vodi.shape.VPP_Shape;

  public interface VPP_BroadphaseSpace {
    function validation():void;
    function continuousStage():Boolean;
    function narrowPhase(s1:VPP_Shape, s2:VPP_Shape, stat:Boolean, in_arb:VPP_Arbiter, continuous:Boolean):VPP_Arbiter;
    function continuousEvent(s1:VPP_Shape, s2:VPP_Shape, stat:Boolean, in_arb:VPP_Arbiter, continuous:Boolean):VPP_Arbiter;
  }
}

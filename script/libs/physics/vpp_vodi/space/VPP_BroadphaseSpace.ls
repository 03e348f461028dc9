// What a broad phase asks of the space that owns it: bringing the space's lazily invalidated data up
// to date before the phase's structure is (which may queue further shapes through the phase's
// `sync`), and whether the continuous-collision stage is running, during which shape boxes are used
// as they stand and never recomputed.
package vpp_vodi.space {
  public interface VPP_BroadphaseSpace {
    function validation():void;
    function continuousStage():Boolean;
  }
}

// What a body asks of the space it is in: taking in and letting go of a shape added to or removed
// from the body there (the space files it in its broad phase, wakes the body and tells the shape),
// waking the body, placing a static body again that was moved or turned there, the news that an
// arbiter it retired has left the fluid arbiters, and the registry of the space's shared
// callback-type sets.
package vpp_vodi.phys {
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.space.VPP_CbSetManager;

  public interface VPP_BodySpace {
    function added_shape(s:VPP_Shape):void;
    function removed_shape(s:VPP_Shape):void;
    function wakeBody(b:VPP_Body):void;
    function staticMoved(b:VPP_Body):void;
    function fluidArbitersModified():void;
    function cbSetManager():VPP_CbSetManager;
  }
}

// What a body asks of the space it is in: taking in and letting go of a shape added to or removed
// from the body there (the space files it in its broad phase, wakes the body and tells the shape),
// waking the body, the space's step stamp for the sleep test, and the news that an arbiter it
// retired has left the fluid arbiters.
package vpp_vodi.phys {
  import vpp_vodi.shape.VPP_Shape;

  public interface VPP_BodySpace {
    function added_shape(s:VPP_Shape):void;
    function removed_shape(s:VPP_Shape):void;
    function wakeBody(b:VPP_Body):void;
    function stamp():int;
    function fluidArbitersModified():void;
  }
}

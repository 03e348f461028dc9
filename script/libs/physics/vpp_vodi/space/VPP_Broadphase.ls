// What a space asks of its broad phase: taking in and letting go of shapes, bringing a shape's place
// up to date, forgetting every shape, and finding the candidate pairs of a step. This base keeps no
// shapes and finds no pairs.
package vpp_vodi.space {
  import vpp_vodi.shape.VPP_Shape;

  public class VPP_Broadphase {
    public var is_sweep:Boolean = false;
    public var space:VPP_Space = null;

    public function VPP_Broadphase(space:VPP_Space) {
      this.space = space;
    }

    public function insert(shape:VPP_Shape):void {}
    public function remove(shape:VPP_Shape):void {}
    public function sync(shape:VPP_Shape):void {}
    public function clear():void {}
    public function broadphase(space:VPP_Space, discrete:Boolean):void {}
  }
}

// The public face of a party of interactions (a shape, a body or a compound): its id, its user data
// and the interaction group it is assigned to.
package vodi.phys {
  import vodi.dynamics.InteractionGroup;
  import vodi.shape.Shape;

  import vpp_vodi.phys.VPP_Interactor;

  public class Interactor {
    public var vpp_inner_i:VPP_Interactor = null;

    public function Interactor() {}

    public function get id():int {
      return vpp_inner_i.id;
    }

    // Made empty on first read; every read gives the same object.
    public function get userData():* {
      if (vpp_inner_i.userData == null) vpp_inner_i.userData = {};
      return vpp_inner_i.userData;
    }

    public function isShape():Boolean {
      return vpp_inner_i.ishape != null;
    }

    public function get castShape():Shape {
      return vpp_inner_i.ishape == null ? null : vpp_inner_i.ishape.outer;
    }

    public function get group():InteractionGroup {
      return vpp_inner_i.group == null ? null : vpp_inner_i.group.outer;
    }

    public function set group(group:InteractionGroup):void {
      vpp_inner_i.immutable_midstep("Interactor::group");
      vpp_inner_i.setGroup(group == null ? null : group.vpp_inner);
    }
  }
}

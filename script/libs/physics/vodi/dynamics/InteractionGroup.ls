// The public interaction group over a VPP_InteractionGroup: the group it is nested in, the ignore
// switch, and read-only views of its members in a space and of its nested groups.
package vodi.dynamics {
  import vodi.phys.InteractorList;

  import vpp_vodi.dynamics.VPP_InteractionGroup;
  import vpp_vodi.util.VPP_InteractionGroupList;
  import vpp_vodi.util.VPP_InteractorList;

  public final class InteractionGroup {
    public var vpp_inner:VPP_InteractionGroup = null;

    public function InteractionGroup(ignore:Boolean = false) {
      vpp_inner = new VPP_InteractionGroup();
      vpp_inner.outer = this;
      this.ignore = ignore;
    }

    public function get group():InteractionGroup {
      return vpp_inner.group == null ? null : vpp_inner.group.outer;
    }

    public function set group(group:InteractionGroup):void {
      vpp_inner.setGroup(group == null ? null : group.vpp_inner);
    }

    public function get ignore():Boolean {
      return vpp_inner.ignore;
    }

    public function set ignore(ignore:Boolean):void {
      if (ignore != vpp_inner.ignore) {
        vpp_inner.invalidate(true);
        vpp_inner.ignore = ignore;
      }
    }

    public function get interactors():InteractorList {
      if (vpp_inner.wrap_interactors == null) {
        vpp_inner.wrap_interactors = VPP_InteractorList.get(vpp_inner.interactors, true);
      }
      return vpp_inner.wrap_interactors;
    }

    public function get groups():InteractionGroupList {
      if (vpp_inner.wrap_groups == null) vpp_inner.wrap_groups = VPP_InteractionGroupList.get(vpp_inner.groups, true);
      return vpp_inner.wrap_groups;
    }
  }
}

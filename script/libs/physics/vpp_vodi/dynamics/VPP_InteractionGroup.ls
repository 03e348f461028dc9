// A node of the forest of interaction groups. Shapes, bodies and compounds are assigned to groups;
// two shapes whose nearest groups first meet at a group with `ignore` set do not interact at all.
// `interactors` holds the members that are in a space; `depth` is 0 for a top group and its parent's
// depth plus one when nested (set when this group is nested; the groups below keep theirs).
package vpp_vodi.dynamics {
  import vodi.dynamics.InteractionGroup;
  import vodi.dynamics.InteractionGroupList;
  import vodi.phys.InteractorList;

  import vpp_vodi.phys.VPP_Interactor;
  import vpp_vodi.util.VNPList_VPP_InteractionGroup;
  import vpp_vodi.util.VNPList_VPP_Interactor;
  import vpp_vodi.util.VNPNode_VPP_InteractionGroup;
  import vpp_vodi.util.VNPNode_VPP_Interactor;

  public class VPP_InteractionGroup {
    public var ignore:Boolean = false;
    public var group:VPP_InteractionGroup = null;
    public var depth:int = 0;
    public var groups:VNPList_VPP_InteractionGroup = new VNPList_VPP_InteractionGroup();
    public var interactors:VNPList_VPP_Interactor = new VNPList_VPP_Interactor();
    public var outer:InteractionGroup = null;
    public var wrap_interactors:InteractorList = null;
    public var wrap_groups:InteractionGroupList = null;

    public function VPP_InteractionGroup() {}

    // Nesting under itself or under a group nested in it would make the walks below endless, so it
    // is refused before anything changes.
    public function setGroup(g:VPP_InteractionGroup):void {
      if (g === group) return;
      for (var up:VPP_InteractionGroup = g; up != null; up = up.group) {
        if (up === this) throw new Error("Error: an InteractionGroup cannot be nested in itself or in a group nested in it");
      }
      if (group != null) {
        group.groups.remove(this);
        depth = 0;
        group.invalidate(true);
      }
      group = g;
      if (g != null) {
        g.groups.add(this);
        depth = g.depth + 1;
        g.invalidate(true);
      } else {
        invalidate(true);
      }
    }

    // Wakes the owners of the members and of every nested group's members; without `force` only an
    // ignoring group does so.
    public function invalidate(force:Boolean):void {
      if (!(force || ignore)) return;
      for (var i:VNPNode_VPP_Interactor = interactors.head; i != null; i = i.next) i.elt.wake();
      for (var g:VNPNode_VPP_InteractionGroup = groups.head; g != null; g = g.next) g.elt.invalidate(force);
    }

    // The group of the interactor, or else of the nearest container that has one.
    private static function nearest(i:VPP_Interactor):VPP_InteractionGroup {
      while (i != null && i.group == null) i = i.container();
      return i == null ? null : i.group;
    }

    // Whether the first group the two nearest groups have in common ignores; no common group (or no
    // group at all) never ignores.
    public static function pair_ignored(i1:VPP_Interactor, i2:VPP_Interactor):Boolean {
      var g1:VPP_InteractionGroup = nearest(i1);
      if (g1 == null) return false;
      var g2:VPP_InteractionGroup = nearest(i2);
      while (g1 != null && g2 != null) {
        if (g1 === g2) return g1.ignore;
        if (g1.depth >= g2.depth) {
          g1 = g1.group;
        } else {
          g2 = g2.group;
        }
      }
      return false;
    }
  }
}

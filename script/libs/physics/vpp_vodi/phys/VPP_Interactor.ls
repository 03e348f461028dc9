// What shapes, bodies and compounds share as parties of interactions: a unique id, the user's data,
// the public object and the interaction group the object is assigned to directly. The kinds answer
// whether they are in a space, which interactor contains them (a shape its body, a body its
// compound) and how their owner is woken; the group's member list holds the interactor exactly while
// it is in a space.
package vpp_vodi.phys {
  import vodi.phys.Interactor;

  import vpp_vodi.dynamics.VPP_InteractionGroup;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.util.VPP_ID;

  public class VPP_Interactor {
    public var id:int = 0;
    public var userData:* = null;
    public var outer_i:Interactor = null;
    public var ishape:VPP_Shape = null;
    public var ibody:VPP_Body = null;
    public var group:VPP_InteractionGroup = null;

    public function VPP_Interactor() {
      id = VPP_ID.Interactor();
    }

    public function inSpace():Boolean {
      return false;
    }

    // The interactor whose group applies when this one has none, or null at the top.
    public function container():VPP_Interactor {
      return null;
    }

    // Wakes the body or compound concerned in its space; out of a space nothing happens.
    public function wake():void {}

    // The check public setters make before a change; no change of an interactor is refused.
    public function immutable_midstep(name:String):void {}

    public function __iaddedToSpace():void {
      if (group != null) group.interactors.add(this);
    }

    public function __iremovedFromSpace():void {
      if (group != null) group.interactors.remove(this);
    }

    // Moves the interactor between the groups' member lists while it is in a space, and wakes its
    // owner there so that the space looks at its pairs again.
    public function setGroup(group:VPP_InteractionGroup):void {
      if (group === this.group) return;
      var inside:Boolean = inSpace();
      if (inside && this.group != null) this.group.interactors.remove(this);
      this.group = group;
      if (inside) {
        if (group != null) group.interactors.add(this);
        wake();
      }
    }

    // Onto a fresh copy out of any space: the group by plain assignment, a shallow copy of the data.
    public function copyto(ret:Interactor):void {
      ret.vpp_inner_i.group = group;
      if (userData != null) ret.vpp_inner_i.userData = Reflect.copy(userData);
    }
  }
}

// The public face of a party of interactions (a shape, a body or a compound): its id, its user data,
// its callback types, the interaction group it is assigned to, and the tests and casts of its kind.
package vodi.phys {
  import vodi.callbacks.CbTypeList;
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

    // Adding to the list gives the interactor a type; removing takes it away.
    public function get cbTypes():CbTypeList {
      if (vpp_inner_i.wrap_cbTypes == null) vpp_inner_i.setupcbTypes();
      return vpp_inner_i.wrap_cbTypes;
    }

    public function isShape():Boolean {
      return vpp_inner_i.ishape != null;
    }

    public function isBody():Boolean {
      return vpp_inner_i.ibody != null;
    }

    public function isCompound():Boolean {
      return vpp_inner_i.icompound != null;
    }

    public function get castShape():Shape {
      return vpp_inner_i.ishape == null ? null : vpp_inner_i.ishape.outer;
    }

    public function get castBody():Body {
      return vpp_inner_i.ibody == null ? null : vpp_inner_i.ibody.outer;
    }

    public function get castCompound():Compound {
      return vpp_inner_i.icompound == null ? null : vpp_inner_i.icompound.outer;
    }

    // Shapes, bodies and compounds name themselves.
    public function toString():String {
      return "";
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

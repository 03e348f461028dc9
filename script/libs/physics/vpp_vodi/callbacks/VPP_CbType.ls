// A callback type: a label that shapes, bodies, compounds and constraints carry and listeners select
// on. Its id orders every type list. It keeps the members of a space that carry it and the shared
// type sets whose list holds it, and the listeners of each kind in a space whose options include it, in
// listener order. The four built-in types are made together on the first use of any
// of them, in the order shape, body, compound, constraint, so they take consecutive ids.
package vpp_vodi.callbacks {
  import vodi.callbacks.CbType;

  import vpp_vodi.util.VNPList_VPP_BodyListener;
  import vpp_vodi.util.VNPList_VPP_CbSet;
  import vpp_vodi.util.VNPList_VPP_ConstraintListener;
  import vpp_vodi.util.VNPList_VPP_InteractionListener;
  import vpp_vodi.util.VNPList_VPP_CbType;
  import vpp_vodi.util.VNPNode_VPP_CbType;
  import vpp_vodi.util.VNPList_VPP_Constraint;
  import vpp_vodi.util.VNPList_VPP_Interactor;
  import vpp_vodi.util.VPP_ID;

  public class VPP_CbType {
    private static var builtins:Vector.<CbType> = null;

    public var id:int = 0;
    public var userData:* = null;
    public var outer:CbType = null;
    public var interactors:VNPList_VPP_Interactor = new VNPList_VPP_Interactor();
    public var constraints:VNPList_VPP_Constraint = new VNPList_VPP_Constraint();
    public var cbsets:VNPList_VPP_CbSet = new VNPList_VPP_CbSet();
    public var listeners:VNPList_VPP_InteractionListener = new VNPList_VPP_InteractionListener();
    public var bodylisteners:VNPList_VPP_BodyListener = new VNPList_VPP_BodyListener();
    public var conlisteners:VNPList_VPP_ConstraintListener = new VNPList_VPP_ConstraintListener();

    public function VPP_CbType() {
      id = VPP_ID.CbType();
    }

    private static function builtin(index:int):CbType {
      if (builtins == null) {
        builtins = new Vector.<CbType>();
        for (var i:int = 0; i < 4; i++) builtins.push(new CbType());
      }
      return builtins[index];
    }

    public static function get ANY_SHAPE():CbType {
      return builtin(0);
    }

    public static function get ANY_BODY():CbType {
      return builtin(1);
    }

    public static function get ANY_COMPOUND():CbType {
      return builtin(2);
    }

    public static function get ANY_CONSTRAINT():CbType {
      return builtin(3);
    }

    // Into a type list after the last type whose id is not greater.
    public static function insertOrdered(list:VNPList_VPP_CbType, cb:VPP_CbType):void {
      var pre:VNPNode_VPP_CbType = null;
      for (var node:VNPNode_VPP_CbType = list.head; node != null && node.elt.id <= cb.id; node = node.next) pre = node;
      list.insert(pre, cb);
    }
  }
}

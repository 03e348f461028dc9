// The public callback type: its id, the user's data, and the four built-in types every circle and
// polygon, body, compound and constraint carries from its construction.
package vodi.callbacks {
  import vpp_vodi.callbacks.VPP_CbType;

  public final class CbType {
    public var vpp_inner:VPP_CbType = null;

    public function CbType() {
      vpp_inner = new VPP_CbType();
      vpp_inner.outer = this;
    }

    public static function get ANY_SHAPE():CbType {
      return VPP_CbType.ANY_SHAPE;
    }

    public static function get ANY_BODY():CbType {
      return VPP_CbType.ANY_BODY;
    }

    public static function get ANY_COMPOUND():CbType {
      return VPP_CbType.ANY_COMPOUND;
    }

    public static function get ANY_CONSTRAINT():CbType {
      return VPP_CbType.ANY_CONSTRAINT;
    }

    public function get id():int {
      return vpp_inner.id;
    }

    // Made empty on first read; every read gives the same object.
    public function get userData():* {
      if (vpp_inner.userData == null) vpp_inner.userData = {};
      return vpp_inner.userData;
    }

    public function toString():String {
      if (this === ANY_SHAPE) return "ANY_SHAPE";
      if (this === ANY_BODY) return "ANY_BODY";
      if (this === ANY_COMPOUND) return "ANY_COMPOUND";
      if (this === ANY_CONSTRAINT) return "ANY_CONSTRAINT";
      return "CbType#" + vpp_inner.id;
    }
  }
}

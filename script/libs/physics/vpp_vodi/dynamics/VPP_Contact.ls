// One contact point of a collision arbiter, the geometric half: the world position, the signed
// separation (negative while the shapes overlap), the key of the feature pair that made it, the step
// it was last updated in, and its solver half `inner`. A record is a list node and, for an arbiter's
// `contacts`, the head of its list; released contacts wait in a free list chained through `next`.
package vpp_vodi.dynamics {
  import vodi.dynamics.Contact;

  public class VPP_Contact {
    public static var vpp_pool:VPP_Contact = null;

    public var px:Number = 0;
    public var py:Number = 0;
    public var dist:Number = 0;
    public var hash:int = 0;
    public var stamp:int = 0;
    public var fresh:Boolean = false;
    public var active:Boolean = false;
    // Not touching yet: the point takes part in the position solve only.
    public var posOnly:Boolean = false;
    public var elasticity:Number = 0;
    public var arbiter:VPP_ColArbiter = null;
    // The public contact, made on first use.
    public var outer:Contact = null;
    public var inner:VPP_IContact = null;
    public var next:VPP_Contact = null;
    public var _inuse:Boolean = false;
    public var length:int = 0;
    public var modified:Boolean = false;
    public var pushmod:Boolean = false;

    public function VPP_Contact() {
      inner = new VPP_IContact();
    }

    public function wrapper():Contact {
      if (outer == null) {
        outer = new Contact();
        outer.vpp_inner = this;
      }
      return outer;
    }

    // At the front of the list this record heads.
    public function add(o:VPP_Contact):VPP_Contact {
      o._inuse = true;
      o.next = next;
      next = o;
      modified = true;
      length++;
      return o;
    }

    // The head of the free list, unlinked, or a new contact when the list is empty.
    public static function take():VPP_Contact {
      var ret:VPP_Contact = vpp_pool;
      if (ret == null) return new VPP_Contact();
      vpp_pool = ret.next;
      ret.next = null;
      return ret;
    }
  }
}

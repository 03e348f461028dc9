// One contact point of a collision arbiter, the geometric half: the world position, the signed
// separation (negative while the shapes overlap), the key of the feature pair that made it, the step
// it was last updated in, and its solver half `inner`. A record is its own list node and, for an
// arbiter's `contacts`, the sentinel of its chain (the first contact is the sentinel's `next`), with
// the node-list operations a public ContactList works through; `_inuse` marks a record linked into a
// chain. Released contacts wait in a free list chained through `next`.
package vpp_vodi.dynamics {
  import vodi.dynamics.Contact;
  import vodi.geom.Vec2;

  public final class VPP_Contact {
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
    // The public contact's position view, made on first read.
    public var wrap_position:Vec2 = null;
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

    // Counted by a public contact list: touching in the latest step of an arbiter in use.
    public function shown():Boolean {
      return active && arbiter != null && arbiter.active;
    }

    // As a chain's node, the element it holds is the record itself; as a sentinel, its chain's first.
    public function get elt():VPP_Contact {
      return this;
    }

    public function get head():VPP_Contact {
      return next;
    }

    // After the chain's node `cur` (at the front for null); answers the linked record.
    public function insert(cur:VPP_Contact, o:VPP_Contact):VPP_Contact {
      if (cur == null) return add(o);
      o._inuse = true;
      o.next = cur.next;
      cur.next = o;
      modified = pushmod = true;
      length++;
      return o;
    }

    // Unlinks the record after `pre` (the first for null); answers the record now in its place.
    public function erase(pre:VPP_Contact):VPP_Contact {
      var old:VPP_Contact = pre == null ? next : pre.next;
      var ret:VPP_Contact = old.next;
      if (pre == null) next = ret; else pre.next = ret;
      old.next = null;
      old._inuse = false;
      modified = pushmod = true;
      length--;
      return ret;
    }

    public function remove(o:VPP_Contact):void {
      var pre:VPP_Contact = null;
      for (var c:VPP_Contact = next; c != null; c = c.next) {
        if (c === o) {
          erase(pre);
          return;
        }
        pre = c;
      }
    }

    public function has(o:VPP_Contact):Boolean {
      for (var c:VPP_Contact = next; c != null; c = c.next) if (c === o) return true;
      return false;
    }

    // The record `ind` places into the chain: the first for 0 or less, null past the end.
    public function iterator_at(ind:int):VPP_Contact {
      var ret:VPP_Contact = next;
      while (ind > 0 && ret != null) {
        ret = ret.next;
        ind--;
      }
      return ret;
    }

    // At the front of the chain this record heads.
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

// A collision between two shapes of different bodies: its contact points (the `contacts` list and,
// in the same order, their solver halves in `innards`), the normal from the first shape towards the
// second, and what the position solve needs to measure the separation again as the bodies move: the
// kind of contact (`ptype`: a face of the first or second shape, or a circle), the reference face in
// its body's frame, and a radius.
package vpp_vodi.dynamics {
  import vpp_vodi.shape.VPP_Edge;
  import vpp_vodi.shape.VPP_Shape;

  public class VPP_ColArbiter {
    public static const FACE1:int = 0;
    public static const FACE2:int = 1;
    public static const CIRCLE:int = 2;

    public var s1:VPP_Shape = null;
    public var s2:VPP_Shape = null;
    // The space's step counter at the arbiter's latest update.
    public var stamp:int = 0;
    public var contacts:VPP_Contact = null;
    public var innards:VPP_IContact = null;
    public var nx:Number = 0;
    public var ny:Number = 0;
    public var ptype:int = 0;
    public var lnormx:Number = 0;
    public var lnormy:Number = 0;
    public var lproj:Number = 0;
    public var radius:Number = 0;
    // The reference face belongs to the second shape.
    public var rev:Boolean = false;
    public var __ref_edge1:VPP_Edge = null;
    public var __ref_edge2:VPP_Edge = null;
    // With one reference edge: -1 for a contact at its first vertex, 1 at its second, 0 on its face.
    public var __ref_vertex:int = 0;
    public var jrAcc:Number = 0;

    public function VPP_ColArbiter() {
      contacts = new VPP_Contact();
      innards = new VPP_IContact();
    }

    // The contact of a feature pair: the one the arbiter has, or a fresh one from the pool with no
    // impulse, at the front of both lists.
    public function claimContact(hash:int):VPP_Contact {
      for (var c:VPP_Contact = contacts.next; c != null; c = c.next) {
        if (c.hash == hash) {
          c.fresh = false;
          return c;
        }
      }
      c = VPP_Contact.take();
      c.inner.jtAcc = 0;
      c.inner.jnAcc = 0;
      c.hash = hash;
      c.fresh = true;
      c.arbiter = this;
      jrAcc = 0;
      contacts.add(c);
      innards.add(c.inner);
      return c;
    }
  }
}

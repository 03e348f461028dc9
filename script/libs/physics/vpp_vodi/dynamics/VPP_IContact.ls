// The solver's half of a contact point: the arms from the bodies' centres of mass (in world and in
// body coordinates), the effective masses, the bounce and friction of the step and the accumulated
// impulses. A record is a list node and, for an arbiter's `innards`, the head of its list, in the
// order of the arbiter's contacts; it lives and is reused with its VPP_Contact.
package vpp_vodi.dynamics {
  public class VPP_IContact {
    // What a velocity iteration reads, declared first and together (number slots are laid out in
    // the order of their declarations), then the arms in body coordinates of the position iterations.
    public var r1x:Number = 0;
    public var r1y:Number = 0;
    public var r2x:Number = 0;
    public var r2y:Number = 0;
    public var nMass:Number = 0;
    public var tMass:Number = 0;
    public var bounce:Number = 0;
    public var friction:Number = 0;
    public var jnAcc:Number = 0;
    public var jtAcc:Number = 0;
    public var lr1x:Number = 0;
    public var lr1y:Number = 0;
    public var lr2x:Number = 0;
    public var lr2y:Number = 0;
    public var next:VPP_IContact = null;
    public var _inuse:Boolean = false;
    public var length:int = 0;
    public var modified:Boolean = false;
    public var pushmod:Boolean = false;

    public function VPP_IContact() {}

    // At the front of the list this record heads.
    public function add(o:VPP_IContact):VPP_IContact {
      o._inuse = true;
      o.next = next;
      next = o;
      modified = true;
      length++;
      return o;
    }
  }
}

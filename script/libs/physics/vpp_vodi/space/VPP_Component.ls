// A sleeping member's node in its space: the body's sleep state and wake time, and its place in the
// forest from which the space builds islands. Released components wait in a free list chained
// through `next`.
package vpp_vodi.space {
  import vpp_vodi.phys.VPP_Body;

  public class VPP_Component {
    public static var vpp_pool:VPP_Component = null;

    public var woken:Boolean = false;
    // The space stamp from which the sleep delay counts.
    public var waket:int = 0;
    public var sleeping:Boolean = false;
    public var rank:int = 0;
    public var isBody:Boolean = false;
    // A root is its own parent.
    public var parent:VPP_Component = null;
    public var next:VPP_Component = null;
    public var body:VPP_Body = null;

    public function VPP_Component() {
      parent = this;
    }

    // The head of the free list, unlinked, or a new component when the list is empty.
    public static function take():VPP_Component {
      var ret:VPP_Component = vpp_pool;
      if (ret == null) return new VPP_Component();
      vpp_pool = ret.next;
      ret.next = null;
      return ret;
    }

    // Back on the free list without its owner; the other fields are set by whoever takes it next.
    public function release():void {
      body = null;
      next = vpp_pool;
      vpp_pool = this;
    }
  }
}

// The components of one tree of the forest: the members that touch each other, which fall asleep and
// wake as a whole. An island also serves as the head of a list of islands chained through `next`
// (the space's islands being built in a step); free islands wait in a pool chained the same way.
package vpp_vodi.space {
  import vpp_vodi.util.VNPList_VPP_Component;

  public final class VPP_Island {
    public static var vpp_pool:VPP_Island = null;

    // The latest wake time of its components.
    public var waket:int = 0;
    // While it is built: every body in it is at rest so far.
    public var sleep:Boolean = false;
    public var pushmod:Boolean = false;
    public var modified:Boolean = false;
    public var length:int = 0;
    public var _inuse:Boolean = false;
    public var next:VPP_Island = null;
    public var comps:VNPList_VPP_Component = new VNPList_VPP_Component();

    public function VPP_Island() {}

    public static function take():VPP_Island {
      var ret:VPP_Island = vpp_pool;
      if (ret == null) return new VPP_Island();
      vpp_pool = ret.next;
      ret.next = null;
      return ret;
    }

    // Every component awake and alone again, the island back in the pool.
    public function dissolve():void {
      while (comps.head != null) comps.pop_unsafe().reset();
      release();
    }

    public function release():void {
      next = vpp_pool;
      vpp_pool = this;
    }

    // As a list head: at the front.
    public function add(o:VPP_Island):VPP_Island {
      o._inuse = true;
      o.next = next;
      next = o;
      modified = true;
      length++;
      return o;
    }

    public function pop_unsafe():VPP_Island {
      var ret:VPP_Island = next;
      next = ret.next;
      ret.next = null;
      ret._inuse = false;
      if (next == null) pushmod = true;
      modified = true;
      length--;
      return ret;
    }
  }
}

// The read-only public list of every arbiter of a space, read in place from the space's four lists:
// the going-on collisions with a static or kinematic body, then those between dynamic bodies, then
// the fluid and the sensor arbiters. Each list keeps its count of shown arbiters and a cursor, so a
// walk forward by index moves one step per element; a change to any of the four lists drops them
// all. Every change through the list is refused without an error: adding and removing answer false,
// taking answers null, `clear` does nothing.
package vpp_vodi.dynamics {
  import vodi.dynamics.Arbiter;
  import vodi.dynamics.ArbiterList;

  import vpp_vodi.space.VPP_Space;
  import vpp_vodi.util.VNPNode_VPP_ColArbiter;
  import vpp_vodi.util.VNPNode_VPP_FluidArbiter;
  import vpp_vodi.util.VNPNode_VPP_SensorArbiter;

  public class VPP_SpaceArbiterList extends ArbiterList {
    public var space:VPP_Space = null;
    // The shown arbiters of each of the four lists, and their sum, as last counted.
    public var lengths:Vector.<int> = new Vector.<int>(4, true);
    public var _length:int = 0;
    public var zip_length:Boolean = true;
    // Per list, the node of the shown arbiter last returned and its position among the shown ones.
    public var ite_0:VNPNode_VPP_ColArbiter = null;
    public var ite_1:VNPNode_VPP_ColArbiter = null;
    public var ite_2:VNPNode_VPP_FluidArbiter = null;
    public var ite_3:VNPNode_VPP_SensorArbiter = null;
    public var at_index_0:int = 0;
    public var at_index_1:int = 0;
    public var at_index_2:int = 0;
    public var at_index_3:int = 0;

    public function VPP_SpaceArbiterList(space:VPP_Space) {
      super();
      this.space = space;
    }

    // Reads and clears the four lists' change flags; any change drops the counts and cursors.
    override public function vpp_vm():void {
      var changed:Boolean = space.c_arbiters_true.modified;
      changed = space.c_arbiters_false.modified || changed;
      changed = space.f_arbiters.modified || changed;
      changed = space.s_arbiters.modified || changed;
      space.c_arbiters_true.modified = space.c_arbiters_false.modified = false;
      space.f_arbiters.modified = space.s_arbiters.modified = false;
      if (!changed) return;
      zip_length = true;
      _length = 0;
      ite_0 = ite_1 = null;
      ite_2 = null;
      ite_3 = null;
    }

    override public function vpp_gl():int {
      vpp_vm();
      if (!zip_length) return _length;
      lengths[0] = countColliding(space.c_arbiters_true.head);
      lengths[1] = countColliding(space.c_arbiters_false.head);
      var n:int = 0;
      for (var f:VNPNode_VPP_FluidArbiter = space.f_arbiters.head; f != null; f = f.next) if (f.elt.active) n++;
      lengths[2] = n;
      n = 0;
      for (var s:VNPNode_VPP_SensorArbiter = space.s_arbiters.head; s != null; s = s.next) if (s.elt.active) n++;
      lengths[3] = n;
      _length = lengths[0] + lengths[1] + lengths[2] + lengths[3];
      zip_length = false;
      return _length;
    }

    private static function countColliding(node:VNPNode_VPP_ColArbiter):int {
      var n:int = 0;
      for (; node != null; node = node.next) if (node.elt.active) n++;
      return n;
    }

    // The shown arbiter at `index`, or null past the end; the counts are those of the latest length.
    override public function at(index:int):Arbiter {
      vpp_vm();
      var i:int = index;
      if (i < lengths[0]) {
        if (ite_0 == null || i < at_index_0) {
          at_index_0 = 0;
          ite_0 = shownColliding(space.c_arbiters_true.head);
        }
        for (; at_index_0 != i; at_index_0++) ite_0 = shownColliding(ite_0.next);
        return ite_0.elt.wrapper();
      }
      i -= lengths[0];
      if (i < lengths[1]) {
        if (ite_1 == null || i < at_index_1) {
          at_index_1 = 0;
          ite_1 = shownColliding(space.c_arbiters_false.head);
        }
        for (; at_index_1 != i; at_index_1++) ite_1 = shownColliding(ite_1.next);
        return ite_1.elt.wrapper();
      }
      i -= lengths[1];
      if (i < lengths[2]) {
        if (ite_2 == null || i < at_index_2) {
          at_index_2 = 0;
          ite_2 = shownFluid(space.f_arbiters.head);
        }
        for (; at_index_2 != i; at_index_2++) ite_2 = shownFluid(ite_2.next);
        return ite_2.elt.wrapper();
      }
      i -= lengths[2];
      if (i < lengths[3]) {
        if (ite_3 == null || i < at_index_3) {
          at_index_3 = 0;
          ite_3 = shownSensor(space.s_arbiters.head);
        }
        for (; at_index_3 != i; at_index_3++) ite_3 = shownSensor(ite_3.next);
        return ite_3.elt.wrapper();
      }
      return null;
    }

    // The first node from `node` on whose arbiter is active.
    private static function shownColliding(node:VNPNode_VPP_ColArbiter):VNPNode_VPP_ColArbiter {
      while (!node.elt.active) node = node.next;
      return node;
    }

    private static function shownFluid(node:VNPNode_VPP_FluidArbiter):VNPNode_VPP_FluidArbiter {
      while (!node.elt.active) node = node.next;
      return node;
    }

    private static function shownSensor(node:VNPNode_VPP_SensorArbiter):VNPNode_VPP_SensorArbiter {
      while (!node.elt.active) node = node.next;
      return node;
    }

    override public function has(obj:Arbiter):Boolean {
      return false;
    }

    override public function push(obj:Arbiter):Boolean {
      return false;
    }

    override public function unshift(obj:Arbiter):Boolean {
      return false;
    }

    override public function pop():Arbiter {
      return null;
    }

    override public function shift():Arbiter {
      return null;
    }

    override public function remove(obj:Arbiter):Boolean {
      return false;
    }

    override public function clear():void {}
  }
}

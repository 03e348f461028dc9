// A node of the tree phase's box trees: a leaf (one per shape, `child1` null) or an internal node
// with both children, whose box is the union of theirs. The box is held in the node's own fields, so
// that a tree walk reads it from the node it has already loaded. Leaves also carry the phase's state:
// which tree holds them (`dyn`), their body and its component (`body`, `component`), and their
// places on the chains of leaves waiting to be synchronised (`synced`, `snext`) and of moved leaves
// (`moved`, `mnext`). Released nodes wait in a free list chained through `next`, which also links
// the stacks of tree walks.
package vpp_vodi.space {
  import vpp_vodi.geom.VPP_AABB;
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.shape.VPP_Shape;

  public final class VPP_AABBNode {
    public static var vpp_pool:VPP_AABBNode = null;

    // An object's slots lie in declaration order within each kind (4-byte values, references,
    // numbers) after a 32-byte header, and the collector places objects of 192 bytes on 64-byte
    // boundaries; the unused reference and the unused number make the node that size, so that
    // each of its three cache lines holds one group. The first: the 4-byte values and `parent`, all
    // that the refit's climb reads of a node it leaves as it is. The second: the leaf's references.
    // The third: the children and the box, all that the insertion's descent reads of a child.

    // The leaf belongs in the tree of awake non-static shapes (true) or of static and sleeping ones.
    public var dyn:Boolean = false;
    // -1 for leaves and free nodes; an internal node's is one more than its higher child's.
    public var height:int = -1;
    // An internal node whose children's heights differ by 2 or more, as its tree last refitted it or
    // rotated it; false in free nodes.
    public var unbalanced:Boolean = false;
    public var synced:Boolean = false;
    public var moved:Boolean = false;
    // Created and not yet placed in a tree.
    public var first_sync:Boolean = false;
    public var parent:VPP_AABBNode = null;

    // The shape of a leaf, whose `node` names the leaf; null in internal nodes.
    public var shape:VPP_Shape = null;
    public var next:VPP_AABBNode = null;
    public var snext:VPP_AABBNode = null;
    public var mnext:VPP_AABBNode = null;
    // A leaf's body and the component the body keeps while its shapes are in a phase (whose `body`
    // it is): a synchronisation reads what type the body is and whether it sleeps from the two at
    // once, without the shape's link to its body. `laid` is the node's record in its tree's
    // snapshot, while the tree is laid out.
    public var body:VPP_Body = null;
    public var component:VPP_Component = null;
    public var laid:VPP_LaidOutNode = null;
    private var unusedReference:VPP_AABBNode = null;

    public var child1:VPP_AABBNode = null;
    public var child2:VPP_AABBNode = null;
    public var minx:Number = 0;
    public var miny:Number = 0;
    public var maxx:Number = 0;
    public var maxy:Number = 0;
    // Where a ray reaches the node's box, ordering the nodes of a ray cast.
    public var rayt:Number = 0;
    private var unusedNumber:Number = 0;

    public function VPP_AABBNode() {}

    // The shape's box may have been written: a snapshot whose record of the leaf holds another box is
    // stale. (NaN coordinates never compare equal, so such a box always counts as changed.)
    public function shapeBoxWritten(b:VPP_AABB):void {
      var r:VPP_LaidOutNode = laid;
      if (r != null && !(r.sminx == b.minx && r.sminy == b.miny && r.smaxx == b.maxx && r.smaxy == b.maxy)) {
        r.snapshot.stale = true;
      }
    }

    // The head of the free list, unlinked, or a new node, its box left for the caller to write, off
    // both chains.
    public static function take():VPP_AABBNode {
      var ret:VPP_AABBNode = vpp_pool;
      if (ret == null) {
        ret = new VPP_AABBNode();
      } else {
        vpp_pool = ret.next;
        ret.next = null;
      }
      ret.synced = false;
      ret.moved = false;
      ret.first_sync = false;
      return ret;
    }

    // Unlinked from everything and on top of the free list, without its shape (so that an internal
    // node made from it later names none). `dyn` and the box are left as they were.
    public function release():void {
      height = -1;
      unbalanced = false;
      shape = null;
      body = null;
      component = null;
      parent = null;
      child2 = null;
      child1 = null;
      snext = null;
      mnext = null;
      next = vpp_pool;
      vpp_pool = this;
    }

    // The leaf's shape leaves the space with the phase: the pairs it still lists are released, it
    // forgets the leaf and is told, and the leaf forgets it.
    public function dismissShape():void {
      VPP_AABBPair.releaseListed(this);
      shape.node = null;
      shape.removedFromSpace();
      shape = null;
    }
  }
}

// A box tree laid out for the queries that walk it while it stays unchanged: one record a node
// (`VPP_LaidOutNode`), in the order of a depth-first walk that visits a node's second child before
// its first. A walk then moves forward through the records, from a node into its second child at the
// next position or past its subtree to its skip link, and reads no tree node. Each leaf names its
// record (`laid`) while the snapshot holds it, so that a shape whose box is written finds whether
// the copy in its record still holds: if not, the snapshot is `stale` and its tree lays itself out
// again (the records stay as they are until then, as a walk may be reading them).
package vpp_vodi.space {
  import vpp_vodi.geom.VPP_AABB;
  import vpp_vodi.shape.VPP_Shape;

  public final class VPP_TreeSnapshot {
    // The records by position; those from `count` on wait for a larger tree.
    private var records:Vector.<VPP_LaidOutNode> = new Vector.<VPP_LaidOutNode>();
    private var ends:Vector.<int> = new Vector.<int>();
    public var count:int = 0;
    // The record at position 0, or null for an empty tree.
    public var first:VPP_LaidOutNode = null;
    // A shape's box differs from its record's copy.
    public var stale:Boolean = false;

    public function VPP_TreeSnapshot() {}

    // The tree under `root` laid out, over a stack threaded through the nodes' `next` (left null, as
    // the tree's walks leave it). The subtrees' ends are found last, from the last position back: an
    // internal node's second child is at the next position, and its first child starts where the
    // second's subtree ends; it is placed by then, so the node's record copies its box.
    public function take(root:VPP_AABBNode):void {
      clear();
      if (root == null) return;
      var stack:VPP_AABBNode = root;
      root.next = null;
      while (stack != null) {
        var node:VPP_AABBNode = stack;
        stack = node.next;
        node.next = null;
        if (count == records.length) {
          records.push(new VPP_LaidOutNode(this));
          ends.push(0);
        }
        var r:VPP_LaidOutNode = records[count];
        r.minx = node.minx;
        r.miny = node.miny;
        r.maxx = node.maxx;
        r.maxy = node.maxy;
        var shape:VPP_Shape = node.shape;
        r.shape = shape;
        if (shape != null) {
          var b:VPP_AABB = shape.aabb;
          r.sminx = b.minx;
          r.sminy = b.miny;
          r.smaxx = b.maxx;
          r.smaxy = b.maxy;
          r.leaf = node;
          node.laid = r;
        }
        count++;
        if (node.child1 != null) {
          node.child1.next = stack;
          node.child2.next = node.child1;
          stack = node.child2;
        }
      }
      for (var i:int = count - 1; i >= 0; i--) {
        var at:VPP_LaidOutNode = records[i];
        var end:int = at.shape != null ? i + 1 : ends[ends[i + 1]];
        ends[i] = end;
        at.skip = end < count ? records[end] : null;
        at.following = i + 1 < count ? records[i + 1] : null;
        at.child = null;
        if (at.shape == null) {
          var child:VPP_LaidOutNode = at.following.skip;
          at.child = child;
          at.sminx = child.minx;
          at.sminy = child.miny;
          at.smaxx = child.maxx;
          at.smaxy = child.maxy;
        }
      }
      first = records[0];
    }

    // Nothing laid out, and no shape or leaf held.
    public function clear():void {
      for (var i:int = 0; i < count; i++) {
        var r:VPP_LaidOutNode = records[i];
        if (r.leaf != null) {
          r.leaf.laid = null;
          r.leaf = null;
        }
        r.shape = null;
      }
      count = 0;
      first = null;
      stale = false;
    }
  }
}

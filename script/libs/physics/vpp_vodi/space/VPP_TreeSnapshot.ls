// A box tree laid out for the queries that walk it while it stays unchanged: one record a node
// (`VPP_LaidOutNode`), in the order of a depth-first walk that visits a node's second child before
// its first. A walk then moves forward through the records, from a node into its second child at the
// next position or past its subtree to its skip link, and reads no tree node. Each leaf names its
// record (`laid`) while the snapshot holds it, so that a shape whose box is written finds whether
// the copy in its record still holds: if not, the snapshot is `stale` and its tree lays itself out
// again (the records stay as they are until then, as a walk may be reading them). The region queries
// walk the same order packed (`VPP_PackedNode`), the small subtrees' leaves held in one record each;
// the ray casts walk the records, which keep the tree's every node.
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
    // The packed layout's records (those from `packedCount` on wait for a larger tree), by a
    // record's position the packed record that starts there, and by a packed record's index its
    // position.
    private var packed:Vector.<VPP_PackedNode> = new Vector.<VPP_PackedNode>();
    private var packedAt:Vector.<int> = new Vector.<int>();
    private var packedFrom:Vector.<int> = new Vector.<int>();
    private var packedCount:int = 0;
    // The packed layout's first record; null for an empty tree and for a tree with a shape whose box
    // is outside its leaf's (a box written and not yet synchronised), which a packed bucket, testing
    // only the shapes' boxes, would answer otherwise than the tree.
    public var firstPacked:VPP_PackedNode = null;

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
      pack();
    }

    // The packed layout of the records: a position whose subtree holds at most seven records (four
    // leaves) starts a bucket of its leaves, any other an inner record with its children's boxes;
    // then each packed record's links, to the next packed record, to the one at the position after
    // its subtree and an inner record's to its first child (each starts one, as its parent's subtree
    // is larger). Left empty when a shape's box is outside its leaf's.
    private function pack():void {
      var i:int;
      for (i = 0; i < count; i++) {
        var leaf:VPP_LaidOutNode = records[i];
        if (leaf.shape != null && (leaf.sminx < leaf.minx || leaf.sminy < leaf.miny || leaf.smaxx > leaf.maxx || leaf.smaxy > leaf.maxy)) return;
      }
      while (packedAt.length < count) packedAt.push(0);
      var nan:Number = Number.NaN;
      i = 0;
      while (i < count) {
        if (packedCount == packed.length) {
          packed.push(new VPP_PackedNode());
          packedFrom.push(0);
        }
        var p:VPP_PackedNode = packed[packedCount];
        var r:VPP_LaidOutNode = records[i];
        p.minx = r.minx;
        p.miny = r.miny;
        p.maxx = r.maxx;
        p.maxy = r.maxy;
        packedAt[i] = packedCount;
        packedFrom[packedCount] = i;
        packedCount++;
        var end:int = ends[i];
        if (end - i > 7) {
          var second:VPP_LaidOutNode = records[i + 1];
          p.place(1, null, second.minx, second.miny, second.maxx, second.maxy);
          p.place(2, null, r.sminx, r.sminy, r.smaxx, r.smaxy);
          i++;
          continue;
        }
        var k:int = 0;
        for (; i < end; i++) {
          r = records[i];
          if (r.shape != null) p.place(++k, r.shape, r.sminx, r.sminy, r.smaxx, r.smaxy);
        }
        while (k < 4) p.place(++k, null, nan, nan, nan, nan);
      }
      for (var n:int = 0; n < packedCount; n++) {
        var at:VPP_PackedNode = packed[n];
        at.following = n + 1 < packedCount ? packed[n + 1] : null;
        var from:int = packedFrom[n];
        var after:int = ends[from];
        at.skip = after < count ? packed[packedAt[after]] : null;
        at.child = at.shape1 == null ? packed[packedAt[ends[from + 1]]] : null;
      }
      firstPacked = packed[0];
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
      for (var n:int = 0; n < packedCount; n++) packed[n].dropShapes();
      count = 0;
      packedCount = 0;
      first = null;
      firstPacked = null;
      stale = false;
    }
  }
}

// The tree phase's invariants, walked from scratch: `problem` answers the first broken one as a line of
// text, or null. Each tree's internal nodes hold the union of their children's boxes and the height
// one more than the higher child's, and are marked unbalanced exactly when their children's heights
// differ by 2 or more; every child names its parent (so no node is reached twice), and leaves
// (height -1) name their shape, which names them back, its body and the body's component; each shape of the space has one leaf,
// detached before its first synchronisation (and then waiting on `syncs`), else in the tree its `dyn`
// names; a leaf not waiting has the box its last synchronisation gave it (PhaseSpace.expected), holds
// its shape's box, and sits in the tree its body's state selects; the chains agree with their flags;
// every pair is listed by both shapes and on the awake chain exactly when awake; free nodes and pairs
// are detached, and none is lost: those in use and in the pools never become fewer.
package doubles {
  import vpp_vodi.geom.VPP_AABB;
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.space.VPP_AABBNode;
  import vpp_vodi.space.VPP_AABBPair;
  import vpp_vodi.space.VPP_AABBTree;
  import vpp_vodi.space.VPP_DynAABBPhase;
  import vpp_vodi.util.VNPNode_VPP_AABBPair;

  public class PhaseCheck {
    // The most nodes and pairs seen in use and pooled together.
    public var nodesMade:int = 0;
    public var pairsMade:int = 0;
    // Of the latest walk.
    public var leaves:int = 0;
    public var freeNodes:int = 0;
    public var height:int = 0;

    private var nodes:int = 0;
    private var union:VPP_AABBNode = new VPP_AABBNode();

    public function PhaseCheck() {}

    // A box, or a tree node's box.
    private static function box(b:*):String {
      return "(" + b.minx + ", " + b.miny + ")-(" + b.maxx + ", " + b.maxy + ")";
    }

    private static function sameBox(b:VPP_AABBNode, c:Array):Boolean {
      return b.minx == c[0] && b.miny == c[1] && b.maxx == c[2] && b.maxy == c[3];
    }

    // The root of the tree holding the node, or the node itself when it is detached.
    private static function rootOf(n:VPP_AABBNode):VPP_AABBNode {
      while (n.parent != null) n = n.parent;
      return n;
    }

    // The subtree's problem.
    private function walk(node:VPP_AABBNode, parent:VPP_AABBNode, name:String, dyn:Boolean):String {
      if (++nodes > 1000000) return name + " loops";
      if (node.parent !== parent) return "a node of " + name + " names another parent";
      if (node.child1 == null) {
        leaves++;
        if (node.child2 != null) return "a leaf of " + name + " has a second child";
        if (node.height != -1) return "a leaf of " + name + " has height " + node.height;
        if (node.shape == null || node.shape.node !== node) return "a leaf of " + name + " and its shape disagree";
        if (node.first_sync) return "a leaf of " + name + " waits for its first placement";
        if (node.dyn != dyn) return "a leaf of " + name + " has dyn " + node.dyn;
        if (node.body !== node.shape.body) return "a leaf of " + name + " names another body";
        if (node.component !== node.body.component) return "a leaf of " + name + " names another component";
        return null;
      }
      if (node.child2 == null || node.child2 === node.child1) return "an internal node of " + name + " lacks a child";
      if (node.shape != null) return "an internal node of " + name + " has a shape";
      var problem:String = walk(node.child1, node, name, dyn);
      if (problem == null) problem = walk(node.child2, node, name, dyn);
      if (problem != null) return problem;
      var c1:VPP_AABBNode = node.child1;
      var c2:VPP_AABBNode = node.child2;
      var h:int = 1 + (c1.height > c2.height ? c1.height : c2.height);
      if (node.height != h) return "an internal node of " + name + " has height " + node.height + " for " + h;
      if (node.unbalanced != (c2.height - c1.height >= 2 || c1.height - c2.height >= 2)) {
        return "an internal node of " + name + " has unbalanced " + node.unbalanced;
      }
      var u:VPP_AABBNode = union;
      VPP_AABBTree.union(c1, c2, u);
      var b:VPP_AABBNode = node;
      if (b.minx != u.minx || b.miny != u.miny || b.maxx != u.maxx || b.maxy != u.maxy) {
        return "an internal node of " + name + " has " + box(b) + " for " + box(u);
      }
      if (node.height > height) height = node.height;
      return null;
    }

    public function problem(space:PhaseSpace):String {
      var phase:VPP_DynAABBPhase = space.phase;
      var dtree:VPP_AABBNode = phase.dtree.root;
      var stree:VPP_AABBNode = phase.stree.root;
      leaves = 0;
      nodes = 0;
      height = -1;
      var found:String = null;
      if (dtree != null) found = walk(dtree, null, "dtree", true);
      if (found == null && stree != null) found = walk(stree, null, "stree", false);
      if (found != null) return found;

      var waiting:int = 0;
      for (var n:VPP_AABBNode = phase.syncs; n != null; n = n.snext) {
        if (!n.synced) return "a leaf on syncs is not marked synced";
        if (++waiting > 100000) return "syncs loops";
      }
      var moved:int = 0;
      for (n = phase.moves; n != null; n = n.mnext) {
        if (!n.moved) return "a leaf on moves is not marked moved";
        if (++moved > 100000) return "moves loops";
      }

      var shapes:Array = space.shapes();
      var marked:int = 0;
      var unplaced:int = 0;
      var listed:int = 0;
      var listedAwake:int = 0;
      for each (var s:VPP_Shape in shapes) {
        n = s.node;
        if (n == null || n.shape !== s) return "shape " + s.id + " has no leaf of its own";
        if (n.synced) marked++;
        if (n.moved) moved--;
        var top:VPP_AABBNode = rootOf(n);
        if (n.first_sync) {
          if (!n.synced) return "shape " + s.id + " waits for its first placement off syncs";
          if (top !== n || n === dtree || n === stree) return "shape " + s.id + " is in a tree before its first placement";
          unplaced++;
        } else {
          if (top !== (n.dyn ? dtree : stree)) return "shape " + s.id + " is not in the tree of dyn " + n.dyn;
          if (!n.synced) {
            if (n.dyn != PhaseSpace.dynamicState(s)) return "shape " + s.id + " is in a tree against its body's state";
            if (!sameBox(n, space.expected[s])) {
              return "shape " + s.id + " has leaf box " + box(n) + " for " + space.expected[s];
            }
            if (!VPP_DynAABBPhase.isEmpty(n)) {
              if (!space.continuous) s.aabb_validate();
              var b:VPP_AABB = s.aabb;
              if (!(b.minx >= n.minx && b.miny >= n.miny && b.maxx <= n.maxx && b.maxy <= n.maxy)) {
                return "shape " + s.id + " at " + box(b) + " is outside its leaf " + box(n);
              }
            }
          }
        }
        for (var p:VNPNode_VPP_AABBPair = s.pairs.head; p != null; p = p.next) {
          var pair:VPP_AABBPair = p.elt;
          if (pair.n1 !== n && pair.n2 !== n) return "shape " + s.id + " lists a pair of other leaves";
          var other:VPP_AABBNode = pair.n1 === n ? pair.n2 : pair.n1;
          if (other == null || other.shape == null || !other.shape.pairs.has(pair)) {
            return "shape " + s.id + " lists a pair its partner does not";
          }
          listed++;
          if (!pair.sleeping) listedAwake++;
        }
      }
      if (marked != waiting) return waiting + " leaves on syncs for " + marked + " marked";
      if (moved != 0) return "moves and the moved marks differ by " + moved;
      if (leaves + unplaced != shapes.length) return (leaves + unplaced) + " leaves for " + shapes.length + " shapes";

      // Each listed pair is counted by both its shapes.
      var awake:int = 0;
      for (var q:VPP_AABBPair = phase.pairs; q != null; q = q.next) {
        if (q.sleeping || q.n1 == null || !q.n1.shape.pairs.has(q)) return "the awake chain holds a pair that is not listed awake";
        if (++awake > 100000) return "the awake chain loops";
      }
      if (2 * awake != listedAwake) return "the awake chain holds " + awake + " of " + listedAwake / 2 + " awake pairs";

      // A free node still in a tree is either a root or named by a node whose walk found it detached.
      freeNodes = 0;
      for (n = VPP_AABBNode.vpp_pool; n != null; n = n.next) {
        if (n === dtree || n === stree) return "a free node is a root";
        if (n.height != -1 || n.parent != null || n.child1 != null || n.child2 != null || n.snext != null ||
            n.mnext != null || n.shape != null || n.body != null || n.component != null || n.unbalanced) {
          return "a free node is still linked";
        }
        freeNodes++;
      }
      var all:int = nodes + unplaced + freeNodes;
      if (all < nodesMade) return (nodesMade - all) + " nodes lost";
      nodesMade = all;
      // A free pair still listed by a shape names neither of its leaves, which the walk of the lists finds.
      var freePairs:int = 0;
      for (q = VPP_AABBPair.vpp_pool; q != null; q = q.next) {
        if (q.n1 != null || q.n2 != null) return "a free pair names leaves";
        freePairs++;
      }
      var live:int = listed / 2;
      if (live + freePairs < pairsMade) return (pairsMade - live - freePairs) + " pairs lost";
      pairsMade = live + freePairs;
      return null;
    }
  }
}

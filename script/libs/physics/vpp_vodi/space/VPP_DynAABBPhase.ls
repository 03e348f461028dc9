// The broad phase over two box trees: every shape of the space has one leaf whose box is the shape's
// box widened by FATTEN on every side, so that a shape moving a little stays inside it. `dtree` holds
// the leaves of awake bodies that are not static, `stree` those of static and sleeping bodies, each
// as its leaf's last synchronisation found it. New leaves and leaves queued by `sync` wait on `syncs`;
// once synchronised they wait on `moves` until the pair finder searches their pairs. Awake pairs are
// chained on `pairs`.
//
// Invariants: a leaf whose `first_sync` is false is in exactly the tree its `dyn` names; a leaf whose
// `first_sync` is true is on `syncs` and in no tree; `synced` is true exactly while a leaf is on
// `syncs`, `moved` exactly while it is on `moves`. Every shape in the phase belongs to a body that has
// a component; its leaf's `body` and `component` name the two.
package vpp_vodi.space {
  import vodi.geom.RayResult;
  import vodi.geom.RayResultList;
  import vodi.phys.BodyList;
  import vodi.shape.ShapeList;

  import vpp_vodi.dynamics.VPP_Arbiter;
  import vpp_vodi.dynamics.VPP_InteractionFilter;
  import vpp_vodi.geom.VPP_AABB;
  import vpp_vodi.geom.VPP_Ray;
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.util.VNPList_VPP_AABBPair;
  import vpp_vodi.util.VNPNode_VPP_AABBPair;
  import vpp_vodi.util.VPP_Const;
  import vpp_vodi.util.VPP_Flags;

  public class VPP_DynAABBPhase extends VPP_Broadphase {
    public static const FATTEN:Number = 3.0;

    public var stree:VPP_AABBTree = null;
    public var dtree:VPP_AABBTree = null;
    public var syncs:VPP_AABBNode = null;
    public var moves:VPP_AABBNode = null;
    public var pairs:VPP_AABBPair = null;

    public function VPP_DynAABBPhase(space:VPP_BroadphaseSpace) {
      super();
      this.space = space;
      is_sweep = false;
      dynab = this;
      stree = new VPP_AABBTree();
      dtree = new VPP_AABBTree();
    }

    // All four coordinates finite: x - x is 0 exactly for finite x and NaN for NaN and the infinities.
    public static function isFinite(b:VPP_AABB):Boolean {
      return (b.minx - b.minx) + (b.miny - b.miny) + (b.maxx - b.maxx) + (b.maxy - b.maxy) == 0;
    }

    // The box of a leaf whose shape stands at NaN or infinite coordinates: inverted, so that it adds
    // nothing to any union and overlaps nothing.
    public static function isEmpty(leaf:VPP_AABBNode):Boolean {
      return leaf.minx > leaf.maxx;
    }

    // The shape gets a leaf that waits on `syncs` for its first placement; no tree is touched.
    override public function __insert(shape:VPP_Shape):void {
      var node:VPP_AABBNode = VPP_AABBNode.take();
      node.shape = shape;
      shape.node = node;
      var body:VPP_Body = shape.body as VPP_Body;
      node.body = body;
      node.component = body.component;
      node.first_sync = true;
      node.synced = true;
      node.snext = syncs;
      syncs = node;
    }

    // The shape, its leaf and every pair it has leave the phase; the pairs' arbiters only lose their
    // link to them.
    override public function __remove(shape:VPP_Shape):void {
      var node:VPP_AABBNode = shape.node;
      if (!node.first_sync) (node.dyn ? dtree : stree).removeLeaf(node);
      shape.node = null;
      if (node.synced) {
        syncs = unlinkSync(syncs, node);
        node.synced = false;
      }
      if (node.moved) {
        moves = unlinkMove(moves, node);
        node.moved = false;
      }
      var pre:VPP_AABBPair = null;
      var p:VPP_AABBPair = pairs;
      while (p != null) {
        var following:VPP_AABBPair = p.next;
        if (p.n1 === node || p.n2 === node) {
          if (pre == null) {
            pairs = following;
          } else {
            pre.next = following;
          }
          p.n1.shape.pairs.remove(p);
          p.n2.shape.pairs.remove(p);
          p.release();
        } else {
          pre = p;
        }
        p = following;
      }
      // What is left in the shape's list are its sleeping pairs.
      VPP_AABBPair.releaseListed(node);
      node.release();
    }

    // The chain headed by `head` without `node`; the node's own link is cleared.
    private static function unlinkSync(head:VPP_AABBNode, node:VPP_AABBNode):VPP_AABBNode {
      if (head === node) {
        head = node.snext;
      } else {
        var pre:VPP_AABBNode = head;
        while (pre.snext !== node) pre = pre.snext;
        pre.snext = node.snext;
      }
      node.snext = null;
      return head;
    }

    private static function unlinkMove(head:VPP_AABBNode, node:VPP_AABBNode):VPP_AABBNode {
      if (head === node) {
        head = node.mnext;
      } else {
        var pre:VPP_AABBNode = head;
        while (pre.mnext !== node) pre = pre.mnext;
        pre.mnext = node.mnext;
      }
      node.mnext = null;
      return head;
    }

    // One leaf re-placed: out of its tree (unless never placed), a fresh box from its shape's box
    // (recomputed outside the continuous stage), and into the tree its body's state selects. A shape
    // at NaN or infinite coordinates gets the empty box, which keeps it out of every other leaf's
    // way. A queued leaf is always taken out and put back, even when nothing changed. `continuous` is
    // the space's continuous stage, asked once by the caller for its whole chain of leaves (nothing a
    // re-placement does changes it).
    public function syncLeaf(node:VPP_AABBNode, continuous:Boolean):void {
      // The parent the leaf leaves goes to its new place unreleased: nothing in between uses the pool.
      var spare:VPP_AABBNode = null;
      if (node.first_sync) {
        node.first_sync = false;
      } else {
        spare = (node.dyn ? dtree : stree).detachLeaf(node);
      }
      var shape:VPP_Shape = node.shape;
      if (!continuous) shape.aabb_validate();
      var s:VPP_AABB = shape.aabb;
      if (isFinite(s)) {
        node.minx = s.minx - FATTEN;
        node.miny = s.miny - FATTEN;
        node.maxx = s.maxx + FATTEN;
        node.maxy = s.maxy + FATTEN;
      } else {
        node.minx = node.miny = VPP_Const.POSINF();
        node.maxx = node.maxy = VPP_Const.NEGINF();
      }
      node.dyn = !node.component.sleeping && node.body.type != VPP_Flags.id_BodyType_STATIC;
      (node.dyn ? dtree : stree).placeLeaf(node, spare);
    }

    // Every waiting leaf synchronised and moved to `moves`, after the space's validation (which may
    // queue more). With `moves` empty the chain moves over whole, in its order; otherwise each leaf not
    // yet on `moves` goes to its head.
    override public function sync_broadphase():void {
      space.validation();
      if (syncs == null) return;
      var continuous:Boolean = space.continuousStage();
      var node:VPP_AABBNode;
      if (moves == null) {
        node = syncs;
        while (node != null) {
          syncLeaf(node, continuous);
          node.synced = false;
          node.moved = true;
          node.mnext = node.snext;
          node.snext = null;
          node = node.mnext;
        }
        moves = syncs;
        syncs = null;
        return;
      }
      while (syncs != null) {
        node = syncs;
        syncs = node.snext;
        node.snext = null;
        syncLeaf(node, continuous);
        node.synced = false;
        if (!node.moved) {
          node.moved = true;
          node.mnext = moves;
          moves = node;
        }
      }
    }

    // Boxes overlap when they touch at least.
    public static function overlaps(a:VPP_AABB, b:VPP_AABB):Boolean {
      return a.miny <= b.maxy && b.miny <= a.maxy && a.minx <= b.maxx && b.minx <= a.maxx;
    }

    public static function nodesOverlap(a:VPP_AABBNode, b:VPP_AABBNode):Boolean {
      return a.miny <= b.maxy && b.miny <= a.maxy && a.minx <= b.maxx && b.minx <= a.maxx;
    }

    // One step's pair finding: the waiting leaves re-placed, the re-placed and moved leaves of awake
    // bodies searched for new pairs (or sleeping ones to wake), then one walk over the awake pairs:
    // pairs whose widened boxes parted are released, pairs of two resting bodies go to sleep, and the
    // others whose shapes' own boxes overlap go to the narrow phase, which keeps the pair's arbiter.
    // A pair made or woken now reaches the narrow phase before it can be dropped or put to sleep.
    override public function broadphase(space:VPP_BroadphaseSpace, discrete:Boolean):void {
      var node:VPP_AABBNode;
      var continuous:Boolean = syncs != null && this.space.continuousStage();
      for (node = syncs; node != null; node = node.snext) {
        syncLeaf(node, continuous);
        node.synced = false;
      }
      while (syncs != null) {
        node = syncs;
        syncs = node.snext;
        node.snext = null;
        if (node.moved || node.component.sleeping) continue;
        query(node, dtree);
        query(node, stree);
      }
      while (moves != null) {
        node = moves;
        moves = node.mnext;
        node.mnext = null;
        node.moved = false;
        if (node.component.sleeping) continue;
        query(node, dtree);
        query(node, stree);
      }
      walkPairs(space, discrete);
    }

    private static function resting(b:VPP_Body):Boolean {
      return b.type == VPP_Flags.id_BodyType_STATIC || b.component.sleeping;
    }

    // Every leaf of the tree whose box overlaps the node's, depth first over a stack threaded through
    // the tree nodes' `next`, paired with the node unless both shapes share a body or are static.
    private function query(node:VPP_AABBNode, tree:VPP_AABBTree):void {
      if (tree.root == null) return;
      var s1:VPP_Shape = node.shape;
      var b1:VPP_Body = s1.body as VPP_Body;
      var stack:VPP_AABBNode = tree.root;
      stack.next = null;
      while (stack != null) {
        var cur:VPP_AABBNode = stack;
        stack = cur.next;
        cur.next = null;
        if (cur === node) continue;
        if (cur.child1 != null) {
          if (!nodesOverlap(cur, node)) continue;
          cur.child1.next = stack;
          cur.child2.next = cur.child1;
          stack = cur.child2;
          continue;
        }
        var s2:VPP_Shape = cur.shape;
        var b2:VPP_Body = s2.body as VPP_Body;
        if (b1 === b2) continue;
        if (b1.type == VPP_Flags.id_BodyType_STATIC && b2.type == VPP_Flags.id_BodyType_STATIC) continue;
        if (!nodesOverlap(cur, node)) continue;
        pairUp(node, cur);
      }
    }

    // The pair of the two leaves' shapes: an awake one is left be, a sleeping one wakes, a missing
    // one is made and listed by both shapes.
    private function pairUp(node:VPP_AABBNode, leaf:VPP_AABBNode):void {
      var s1:VPP_Shape = node.shape;
      var s2:VPP_Shape = leaf.shape;
      var id:int = s1.id < s2.id ? s1.id : s2.id;
      var di:int = s1.id < s2.id ? s2.id : s1.id;
      var list:VNPList_VPP_AABBPair = s1.pairs.length < s2.pairs.length ? s1.pairs : s2.pairs;
      for (var n:VNPNode_VPP_AABBPair = list.head; n != null; n = n.next) {
        var p:VPP_AABBPair = n.elt;
        if (p.id != id || p.di != di) continue;
        if (p.sleeping) {
          p.sleeping = false;
          p.next = pairs;
          pairs = p;
          p.first = true;
        }
        return;
      }
      var made:VPP_AABBPair = VPP_AABBPair.take();
      made.n1 = node;
      made.n2 = leaf;
      made.id = id;
      made.di = di;
      made.next = pairs;
      pairs = made;
      made.first = true;
      s1.pairs.add(made);
      s2.pairs.add(made);
    }

    // Outside the discrete step the pairs go to the continuous stage's impact search instead.
    private function walkPairs(space:VPP_BroadphaseSpace, discrete:Boolean):void {
      var pre:VPP_AABBPair = null;
      var p:VPP_AABBPair = pairs;
      while (p != null) {
        var following:VPP_AABBPair = p.next;
        var s1:VPP_Shape = p.n1.shape;
        var s2:VPP_Shape = p.n2.shape;
        var b1:VPP_Body = s1.body as VPP_Body;
        var b2:VPP_Body = s2.body as VPP_Body;
        if (!p.first && !nodesOverlap(p.n1, p.n2)) {
          if (pre == null) pairs = following; else pre.next = following;
          s1.pairs.remove(p);
          s2.pairs.remove(p);
          p.release();
          p = following;
          continue;
        }
        if (!p.first && resting(b1) && resting(b2)) {
          p.sleeping = true;
          if (pre == null) pairs = following; else pre.next = following;
          p.next = null;
          p = following;
          continue;
        }
        p.first = false;
        // The continuous stage sweeps no pair of two unswept bodies and leaves its arbiter as it is
        // (a pair's arbiter names the pair back), so such a pair costs no test and no call there.
        if (!discrete && b1.sweepFrozen && b2.sweepFrozen) {
          pre = p;
          p = following;
          continue;
        }
        if (overlaps(s1.aabb, s2.aabb)) {
          var stat:Boolean = b1.type != VPP_Flags.id_BodyType_DYNAMIC || b2.type != VPP_Flags.id_BodyType_DYNAMIC;
          var old:VPP_Arbiter = p.arb;
          p.arb = discrete ? space.narrowPhase(s1, s2, stat, old, false) : space.continuousEvent(s1, s2, stat, old, false);
          if (p.arb != null) p.arb.pair = p; else if (old != null) old.pair = null;
        }
        pre = p;
        p = following;
      }
    }

    // Empties the phase: every shape in it leaves the space once, every pair (sleeping ones too, which
    // would otherwise keep naming released leaves) and every node goes back to its pool.
    override public function clear():void {
      var node:VPP_AABBNode;
      while (syncs != null) {
        node = syncs;
        syncs = node.snext;
        node.snext = null;
        if (node.first_sync) {
          node.dismissShape();
          node.release();
        }
      }
      while (moves != null) {
        node = moves;
        moves = node.mnext;
        node.mnext = null;
      }
      while (pairs != null) {
        var p:VPP_AABBPair = pairs;
        pairs = p.next;
        p.n1.shape.pairs.remove(p);
        p.n2.shape.pairs.remove(p);
        p.release();
      }
      dtree.clear();
      stree.clear();
    }

    // ---- Queries ----

    // Both trees, the static and sleeping one first, each depth first with a node's second child
    // before its first, handing the leaves whose boxes meet the query's box to the query. In a box
    // query a node whose box lies inside the query's box hands its whole subtree over without
    // further tests.
    // A tree unchanged since the previous query is walked over its snapshot's packed layout, in the
    // same order.
    private function walkTrees():void {
      walkTreeOf(stree);
      walkTreeOf(dtree);
      region.finish();
    }

    private function walkTreeOf(tree:VPP_AABBTree):void {
      if (tree.readyForQuery() && tree.snapshot.firstPacked != null) walkPacked(tree.snapshot.firstPacked); else walkTree(tree.root);
    }

    // The box tests are written out (this loop is the queries' hot path). The walk goes on into a
    // node's second child at once and leaves the first on a stack threaded through the nodes' `next`.
    // Every walk leaves the links null, as the nodes come from the pool: a push then replaces no
    // reference, and a pop clears the link of a node the walk is about to read anyway.
    private function walkTree(root:VPP_AABBNode):void {
      var bounds:VPP_AABB = region.box;
      var minx:Number = bounds.minx;
      var miny:Number = bounds.miny;
      var maxx:Number = bounds.maxx;
      var maxy:Number = bounds.maxy;
      var whole:Boolean = region.kind == VPP_RegionQuery.BOX;
      var stack:VPP_AABBNode = null;
      var cur:VPP_AABBNode = root;
      while (cur != null) {
        if (!(cur.miny > maxy || miny > cur.maxy || cur.minx > maxx || minx > cur.maxx)) {
          if (whole && cur.minx >= minx && cur.miny >= miny && cur.maxx <= maxx && cur.maxy <= maxy) {
            handOver(cur, bounds);
          } else if (cur.child1 == null) {
            region.candidate(cur.shape);
          } else {
            cur.child1.next = stack;
            stack = cur.child1;
            cur = cur.child2;
            continue;
          }
        }
        cur = stack;
        if (cur != null) {
          stack = cur.next;
          cur.next = null;
        }
      }
    }

    // The walk of `walkTree` over a snapshot's packed layout: a record whose box misses the query's
    // box leads to the record after its subtree; an inner record to its second child (at the next
    // position) when that child's box, as the record holds it, meets the query's, else to its first
    // child when that one's does, else past its subtree, so that a child the query misses is not
    // read; a bucket to the next position (the record the stack would give). A bucket hands over
    // each of its leaves whose shape's box, as its copy holds it, touches the query's box: the same
    // shapes in the same order as the tree's walk, as a leaf's box holds its shape's, and a shape
    // whose box lies inside the query's passes the region's test as one handed over with a whole
    // subtree does. The four compares of each box test are joined into one branch, as the outcome
    // varies from record to record; a bucket's leaves are tested without a link followed, and shapes
    // the query passes by are never read.
    private function walkPacked(first:VPP_PackedNode):void {
      var bounds:VPP_AABB = region.box;
      var minx:Number = bounds.minx;
      var miny:Number = bounds.miny;
      var maxx:Number = bounds.maxx;
      var maxy:Number = bounds.maxy;
      var cur:VPP_PackedNode = first;
      while (cur != null) {
        if ((int(cur.miny > maxy) | int(miny > cur.maxy) | int(cur.minx > maxx) | int(minx > cur.maxx)) != 0) {
          cur = cur.skip;
          continue;
        }
        if (cur.shape1 != null) {
          if ((int(cur.miny1 <= maxy) & int(miny <= cur.maxy1) & int(cur.minx1 <= maxx) & int(minx <= cur.maxx1)) != 0) region.candidateTouching(cur.shape1);
          if ((int(cur.miny2 <= maxy) & int(miny <= cur.maxy2) & int(cur.minx2 <= maxx) & int(minx <= cur.maxx2)) != 0) region.candidateTouching(cur.shape2);
          if ((int(cur.miny3 <= maxy) & int(miny <= cur.maxy3) & int(cur.minx3 <= maxx) & int(minx <= cur.maxx3)) != 0) region.candidateTouching(cur.shape3);
          if ((int(cur.miny4 <= maxy) & int(miny <= cur.maxy4) & int(cur.minx4 <= maxx) & int(minx <= cur.maxx4)) != 0) region.candidateTouching(cur.shape4);
          cur = cur.following;
        } else if ((int(cur.miny1 <= maxy) & int(miny <= cur.maxy1) & int(cur.minx1 <= maxx) & int(minx <= cur.maxx1)) != 0) {
          cur = cur.following;
        } else if ((int(cur.miny2 <= maxy) & int(miny <= cur.maxy2) & int(cur.minx2 <= maxx) & int(minx <= cur.maxx2)) != 0) {
          cur = cur.child;
        } else {
          cur = cur.skip;
        }
      }
    }

    // Every leaf of the subtree; a shape out at NaN coordinates (an empty leaf box lies inside every
    // box) is tested like any other candidate.
    private function handOver(node:VPP_AABBNode, bounds:VPP_AABB):void {
      if (node.child1 != null) {
        handOver(node.child2, bounds);
        handOver(node.child1, bounds);
      } else {
        handOverLeaf(node.shape, bounds);
      }
    }

    private function handOverLeaf(s:VPP_Shape, bounds:VPP_AABB):void {
      if (VPP_RegionQuery.inside(s.aabb, bounds)) {
        region.candidateInside(s);
      } else {
        region.candidate(s);
      }
    }

    override public function shapesUnderPoint(x:Number, y:Number, filter:VPP_InteractionFilter, output:ShapeList):ShapeList {
      sync_broadphase();
      if (output == null) output = new ShapeList();
      region.beginPoint(x, y, filter, output, null);
      walkTrees();
      return output;
    }

    override public function bodiesUnderPoint(x:Number, y:Number, filter:VPP_InteractionFilter, output:BodyList):BodyList {
      sync_broadphase();
      if (output == null) output = new BodyList();
      region.beginPoint(x, y, filter, null, output);
      walkTrees();
      return output;
    }

    override public function shapesInAABB(aabb:VPP_AABB, strict:Boolean, containment:Boolean, filter:VPP_InteractionFilter,
                                          output:ShapeList):ShapeList {
      sync_broadphase();
      if (output == null) output = new ShapeList();
      region.beginBox(this, aabb, strict, containment, filter, output, null);
      walkTrees();
      return output;
    }

    override public function bodiesInAABB(aabb:VPP_AABB, strict:Boolean, containment:Boolean, filter:VPP_InteractionFilter,
                                          output:BodyList):BodyList {
      sync_broadphase();
      if (output == null) output = new BodyList();
      region.beginBox(this, aabb, strict, containment, filter, null, output);
      walkTrees();
      return output;
    }

    override public function shapesInCircle(x:Number, y:Number, r:Number, containment:Boolean, filter:VPP_InteractionFilter,
                                            output:ShapeList):ShapeList {
      sync_broadphase();
      if (output == null) output = new ShapeList();
      region.beginCircle(this, x, y, r, containment, filter, output, null);
      walkTrees();
      return output;
    }

    override public function bodiesInCircle(x:Number, y:Number, r:Number, containment:Boolean, filter:VPP_InteractionFilter,
                                            output:BodyList):BodyList {
      sync_broadphase();
      if (output == null) output = new BodyList();
      region.beginCircle(this, x, y, r, containment, filter, null, output);
      walkTrees();
      return output;
    }

    override public function shapesInShape(shape:VPP_Shape, containment:Boolean, filter:VPP_InteractionFilter,
                                           output:ShapeList):ShapeList {
      sync_broadphase();
      if (output == null) output = new ShapeList();
      region.beginShape(this, shape, containment, filter, output, null);
      walkTrees();
      return output;
    }

    override public function bodiesInShape(shape:VPP_Shape, containment:Boolean, filter:VPP_InteractionFilter,
                                           output:BodyList):BodyList {
      sync_broadphase();
      if (output == null) output = new BodyList();
      region.beginShape(this, shape, containment, filter, null, output);
      walkTrees();
      return output;
    }

    // The nearest hit, best first: the nodes the ray enters before the best hit so far wait on an
    // open chain (linked through `next`, nearest entry first, after the nodes of equal entry); the
    // node of nearest entry is explored next, and the walk ends when no open box can be entered
    // before the best hit. The two roots are opened first, the tree of awake shapes first, then the
    // first and second child of each internal node explored. Opening is written out here rather
    // than called, as it runs for every node a ray reaches.
    // Trees unchanged since the previous query are cast over their snapshots, node for node alike.
    override public function rayCast(ray:VPP_Ray, inner:Boolean, filter:VPP_InteractionFilter):RayResult {
      sync_broadphase();
      ray.validate_dir();
      var dynamicLaidOut:Boolean = dtree.readyForQuery();
      var staticLaidOut:Boolean = stree.readyForQuery();
      if (dynamicLaidOut && staticLaidOut) return rayCastLaidOut(ray, inner, filter);
      var best:Number = ray.maxdist;
      var result:RayResult = null;
      var chain:VPP_AABBNode = null;
      var first:VPP_AABBNode = dtree.root;
      var second:VPP_AABBNode = stree.root;
      var cur:VPP_AABBNode;
      while (first != null || second != null) {
        for (var k:int = 0; k < 2; k++) {
          var node:VPP_AABBNode = k == 0 ? first : second;
          if (node == null || !ray.aabbtest(node.minx, node.miny, node.maxx, node.maxy)) continue;
          var t:Number = ray.aabbsect(node.minx, node.miny, node.maxx, node.maxy);
          if (!(t >= 0 && t < best)) continue;
          node.rayt = t;
          if (chain == null || t < chain.rayt) {
            node.next = chain;
            chain = node;
            continue;
          }
          var pre:VPP_AABBNode = chain;
          var after:VPP_AABBNode = pre.next;
          while (after != null && after.rayt <= t) {
            pre = after;
            after = after.next;
          }
          node.next = after;
          pre.next = node;
        }
        first = null;
        second = null;
        while (chain != null && first == null) {
          cur = chain;
          chain = cur.next;
          cur.next = null;
          if (cur.rayt >= best) break;
          if (cur.child1 != null) {
            first = cur.child1;
            second = cur.child2;
            continue;
          }
          if (!VPP_RegionQuery.passes(filter, cur.shape)) continue;
          var hit:RayResult = rayHit(ray, cur.shape, inner, best);
          if (hit == null) continue;
          if (result != null) result.vpp_inner.free();
          result = hit;
          best = hit.vpp_inner.toiDistance;
        }
      }
      while (chain != null) {
        cur = chain;
        chain = cur.next;
        cur.next = null;
      }
      return result;
    }

    // `rayCast` over the two trees' snapshots: an internal record's second child is `following`, its
    // first the record after the second's subtree. An opened record that would take the chain's head
    // is held apart as `near` instead, as it is the one explored next: it joins the chain only when a
    // record opened after it enters before it, and so is explored without a link written or cleared.
    // The ray's `aabbtest` and `aabbsect` are written out over the ray's fields held in locals, in
    // the same operations: they run for every record the cast opens. A leaf's polygon is tried when
    // the ray's line crosses its record's copy of the shape's box, which spares reading the shape's.
    // An explored record's first child is tested on the record's copy of its box, so that a first
    // child the ray passes by is never read (the second is at the next position, beside it).
    private function rayCastLaidOut(ray:VPP_Ray, inner:Boolean, filter:VPP_InteractionFilter):RayResult {
      var ox:Number = ray.originx;
      var oy:Number = ray.originy;
      var dx:Number = ray.dirx;
      var dy:Number = ray.diry;
      var nx:Number = ray.normalx;
      var ny:Number = ray.normaly;
      var absnx:Number = ray.absnormalx;
      var absny:Number = ray.absnormaly;
      var idx:Number = ray.idirx;
      var idy:Number = ray.idiry;
      var maxdist:Number = ray.maxdist;
      var best:Number = maxdist;
      // The far end of the ray's reach up to the best hit so far, and a margin far beyond the rounding
      // of any entry distance: a record whose box lies outside the reach's box widened by the margin
      // (`lowx` to `highx`, `lowy` to `highy`, kept until the best hit changes) is entered at no
      // distance before the best hit, and is passed over before the ray's tests in one branch.
      var reachx:Number = ox + best * dx;
      var reachy:Number = oy + best * dy;
      var margin:Number = 1e-9 * ((ox < 0 ? -ox : ox) + (oy < 0 ? -oy : oy) + best + 1);
      var lowx:Number = (ox < reachx ? ox : reachx) - margin;
      var highx:Number = (ox > reachx ? ox : reachx) + margin;
      var lowy:Number = (oy < reachy ? oy : reachy) - margin;
      var highy:Number = (oy > reachy ? oy : reachy) + margin;
      var result:RayResult = null;
      var chain:VPP_LaidOutNode = null;
      var near:VPP_LaidOutNode = null;
      var first:VPP_LaidOutNode = dtree.snapshot.first;
      var second:VPP_LaidOutNode = stree.snapshot.first;
      // The explored record whose children `first` and `second` are, null for the roots.
      var parent:VPP_LaidOutNode = null;
      var cur:VPP_LaidOutNode;
      while (first != null || second != null) {
        for (var k:int = 0; k < 2; k++) {
          var node:VPP_LaidOutNode = k == 0 ? first : second;
          if (node == null) continue;
          var minx:Number;
          var miny:Number;
          var maxx:Number;
          var maxy:Number;
          if (k == 0 && parent != null) {
            minx = parent.sminx;
            miny = parent.sminy;
            maxx = parent.smaxx;
            maxy = parent.smaxy;
          } else {
            minx = node.minx;
            miny = node.miny;
            maxx = node.maxx;
            maxy = node.maxy;
          }
          if ((int(maxx < lowx) | int(minx > highx) | int(maxy < lowy) | int(miny > highy)) != 0) continue;
          var cx:Number = (minx + maxx) * 0.5;
          var cy:Number = (miny + maxy) * 0.5;
          var hx:Number = (maxx - minx) * 0.5;
          var hy:Number = (maxy - miny) * 0.5;
          if (!(Math.abs(nx * (ox - cx) + ny * (oy - cy)) < hx * absnx + hy * absny)) continue;
          var t:Number = -1;
          if (ox >= minx && ox <= maxx && oy >= miny && oy <= maxy) {
            t = 0;
          } else if (!(dx >= 0 && ox >= maxx || dx <= 0 && ox <= minx) && !(dy >= 0 && oy >= maxy || dy <= 0 && oy <= miny)) {
            var side:Number;
            if (dx != 0) {
              side = ((dx > 0 ? minx : maxx) - ox) * idx;
              if (side >= 0 && side <= maxdist) {
                var y:Number = oy + side * dy;
                if (y >= miny && y <= maxy) t = side;
              }
            }
            if (t < 0 && dy != 0) {
              side = ((dy > 0 ? miny : maxy) - oy) * idy;
              if (side >= 0 && side <= maxdist) {
                var x:Number = ox + side * dx;
                if (x >= minx && x <= maxx) t = side;
              }
            }
          }
          if (!(t >= 0 && t < best)) continue;
          node.rayt = t;
          if (near == null) {
            if (chain == null || t < chain.rayt) {
              near = node;
              continue;
            }
          } else if (t < near.rayt) {
            near.next = chain;
            chain = near;
            near = node;
            continue;
          }
          if (chain == null || t < chain.rayt) {
            node.next = chain;
            chain = node;
            continue;
          }
          var pre:VPP_LaidOutNode = chain;
          var after:VPP_LaidOutNode = pre.next;
          while (after != null && after.rayt <= t) {
            pre = after;
            after = after.next;
          }
          node.next = after;
          pre.next = node;
        }
        first = null;
        second = null;
        while (first == null) {
          if (near != null) {
            cur = near;
            near = null;
          } else if (chain != null) {
            cur = chain;
            chain = cur.next;
            cur.next = null;
          } else {
            break;
          }
          if (cur.rayt >= best) break;
          if (cur.shape == null) {
            first = cur.child;
            second = cur.following;
            parent = cur;
            continue;
          }
          if (!VPP_RegionQuery.passes(filter, cur.shape)) continue;
          var hit:RayResult = rayHitBoxed(ray, cur.shape, cur.sminx, cur.sminy, cur.smaxx, cur.smaxy, inner, best);
          if (hit == null) continue;
          if (result != null) result.vpp_inner.free();
          result = hit;
          best = hit.vpp_inner.toiDistance;
          reachx = ox + best * dx;
          reachy = oy + best * dy;
          margin = 1e-9 * ((ox < 0 ? -ox : ox) + (oy < 0 ? -oy : oy) + best + 1);
          lowx = (ox < reachx ? ox : reachx) - margin;
          highx = (ox > reachx ? ox : reachx) + margin;
          lowy = (oy < reachy ? oy : reachy) - margin;
          highy = (oy > reachy ? oy : reachy) + margin;
        }
      }
      while (chain != null) {
        cur = chain;
        chain = cur.next;
        cur.next = null;
      }
      return result;
    }

    // Every hit, over a stack of the nodes whose boxes the ray enters within its length (an
    // unbounded ray: whose boxes its line crosses).
    override public function rayMultiCast(ray:VPP_Ray, inner:Boolean, filter:VPP_InteractionFilter,
                                          output:RayResultList):RayResultList {
      sync_broadphase();
      ray.validate_dir();
      if (output == null) output = new RayResultList();
      var stack:VPP_AABBNode = reached(reached(null, dtree.root, ray), stree.root, ray);
      while (stack != null) {
        var cur:VPP_AABBNode = stack;
        stack = cur.next;
        cur.next = null;
        if (cur.child1 != null) {
          stack = reached(reached(stack, cur.child1, ray), cur.child2, ray);
        } else if (VPP_RegionQuery.passes(filter, cur.shape)) {
          rayHits(ray, cur.shape, inner, output);
        }
      }
      return output;
    }

    private static function reached(stack:VPP_AABBNode, node:VPP_AABBNode, ray:VPP_Ray):VPP_AABBNode {
      if (node == null || !ray.aabbtest(node.minx, node.miny, node.maxx, node.maxy)) return stack;
      if (ray.maxdist < VPP_Ray.UNBOUNDED) {
        var t:Number = ray.aabbsect(node.minx, node.miny, node.maxx, node.maxy);
        if (!(t >= 0 && t < ray.maxdist)) return stack;
      }
      node.next = stack;
      return node;
    }
  }
}

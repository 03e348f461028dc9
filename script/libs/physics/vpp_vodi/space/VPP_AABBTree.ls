// A bounding-box tree of the tree phase: leaves hold the phase's boxes of shapes, every internal node
// has two children and holds the union of their boxes and its height. A leaf goes in next to the
// node whose box grows least in perimeter, and every insertion and removal rebalances the path to
// the root by single rotations. Internal nodes come from and go back to the node pool.
//
// A tree that stays unchanged between two queries is laid out for the queries that follow
// (`VPP_TreeSnapshot`), until it changes again.
//
// Invariants: an internal node's box is the union of its children's and its height one more than the
// higher child's (leaves -1), and its `unbalanced` is set exactly when its children's heights differ
// by 2 or more; every child's `parent` names its node; the root's `parent` is null.
// While `laidOut` is true `snapshot` holds the tree as it stands.
package vpp_vodi.space {
  public final class VPP_AABBTree {
    public var root:VPP_AABBNode = null;
    // Insertions, removals and clears so far, and their number at the latest query.
    private var changes:int = 0;
    private var queried:int = -1;
    public var laidOut:Boolean = false;
    public var snapshot:VPP_TreeSnapshot = new VPP_TreeSnapshot();

    public function VPP_AABBTree() {}

    // A query is about to walk the tree: lays it out when nothing changed since the previous query,
    // and answers whether `snapshot` may be walked instead of the nodes. A shape's box that changed
    // since the snapshot counts as a change of the tree.
    public function readyForQuery():Boolean {
      if (laidOut && snapshot.stale) changed();
      if (!laidOut && queried == changes) {
        snapshot.take(root);
        laidOut = true;
      }
      queried = changes;
      return laidOut;
    }

    // Any change of the tree's nodes or boxes: the snapshot lets its shapes go.
    private function changed():void {
      changes++;
      if (!laidOut) return;
      laidOut = false;
      snapshot.clear();
    }

    // The union of the boxes of a and b, field by field into the box of `out`, which is neither of
    // them; the first box's coordinate wins only when it is strictly beyond the second's.
    public static function union(a:VPP_AABBNode, b:VPP_AABBNode, out:VPP_AABBNode):void {
      out.minx = a.minx < b.minx ? a.minx : b.minx;
      out.miny = a.miny < b.miny ? a.miny : b.miny;
      out.maxx = a.maxx > b.maxx ? a.maxx : b.maxx;
      out.maxy = a.maxy > b.maxy ? a.maxy : b.maxy;
    }

    // In `parent` (or as the root when it is null) `to` takes the place of `from`.
    private function replaceChild(parent:VPP_AABBNode, from:VPP_AABBNode, to:VPP_AABBNode):void {
      if (parent == null) {
        root = to;
      } else if (parent.child1 === from) {
        parent.child1 = to;
      } else {
        parent.child2 = to;
      }
    }

    // A detached leaf with its box joins the tree as the second child of a new parent beside the
    // sibling the perimeter cost chooses.
    public function insertLeaf(leaf:VPP_AABBNode):void {
      placeLeaf(leaf, null);
    }

    // `insertLeaf`, the new parent being `spare` when it is not null: an internal node that
    // `detachLeaf` took out of a tree, which the pool would hand out next had it been released (it
    // goes back to the pool when the tree is empty). Every field of it that differs from a node the
    // pool hands out (its links, height, balance and box) is written below or by the refit, so a
    // re-placement gives the same tree and leaves the same pool without releasing and taking it.
    public function placeLeaf(leaf:VPP_AABBNode, spare:VPP_AABBNode):void {
      changed();
      if (root == null) {
        root = leaf;
        leaf.parent = null;
        if (spare != null) spare.release();
        return;
      }
      var minx:Number = leaf.minx;
      var miny:Number = leaf.miny;
      var maxx:Number = leaf.maxx;
      var maxy:Number = leaf.maxy;
      var node:VPP_AABBNode = root;
      // Down while making the leaf a sibling of the node costs no less than going on into a child;
      // equal child costs go into the second child. The unions with the leaf and their perimeters are
      // written out: this descent is the hot loop of every re-placement. The node's perimeter and that
      // of its union with the leaf are the ones the level above found for it as a child, so each level
      // computes its children's alone.
      var area:Number = 2 * ((node.maxx - node.minx) + (node.maxy - node.miny));
      var carea:Number = 2 * (((node.maxx > maxx ? node.maxx : maxx) - (node.minx < minx ? node.minx : minx)) +
                              ((node.maxy > maxy ? node.maxy : maxy) - (node.miny < miny ? node.miny : miny)));
      while (node.child1 != null) {
        var cost:Number = 2 * carea;
        // The growth of the node's own box, which any placement further down causes as well.
        var inheritance:Number = 2 * (carea - area);
        var child1:VPP_AABBNode = node.child1;
        var b:VPP_AABBNode = child1;
        var carea1:Number = 2 * (((maxx > b.maxx ? maxx : b.maxx) - (minx < b.minx ? minx : b.minx)) +
                                 ((maxy > b.maxy ? maxy : b.maxy) - (miny < b.miny ? miny : b.miny)));
        var area1:Number = 0;
        var cost1:Number = carea1;
        if (child1.child1 != null) {
          area1 = 2 * ((b.maxx - b.minx) + (b.maxy - b.miny));
          cost1 -= area1;
        }
        cost1 += inheritance;
        var child2:VPP_AABBNode = node.child2;
        b = child2;
        var carea2:Number = 2 * (((maxx > b.maxx ? maxx : b.maxx) - (minx < b.minx ? minx : b.minx)) +
                                 ((maxy > b.maxy ? maxy : b.maxy) - (miny < b.miny ? miny : b.miny)));
        var area2:Number = 0;
        var cost2:Number = carea2;
        if (child2.child1 != null) {
          area2 = 2 * ((b.maxx - b.minx) + (b.maxy - b.miny));
          cost2 -= area2;
        }
        cost2 += inheritance;
        if (cost < cost1 && cost < cost2) break;
        if (cost1 < cost2) {
          node = child1;
          area = area1;
          carea = carea1;
        } else {
          node = child2;
          area = area2;
          carea = carea2;
        }
      }
      var sibling:VPP_AABBNode = node;
      var oldParent:VPP_AABBNode = sibling.parent;
      var p:VPP_AABBNode = spare != null ? spare : VPP_AABBNode.take();
      p.parent = oldParent;
      union(leaf, sibling, p);
      p.height = sibling.height + 1;
      replaceChild(oldParent, sibling, p);
      p.child1 = sibling;
      p.child2 = leaf;
      sibling.parent = p;
      leaf.parent = p;
      refit(p, false);
    }

    // The leaf leaves the tree, and its parent goes back to the pool; the leaf itself is not written,
    // so its `parent` still names the released node.
    public function removeLeaf(leaf:VPP_AABBNode):void {
      var parent:VPP_AABBNode = detachLeaf(leaf);
      if (parent != null) parent.release();
    }

    // `removeLeaf` short of the release: answers the leaf's parent (null when the leaf was the root),
    // out of the tree with its fields as they were, for `placeLeaf` to take as its spare.
    public function detachLeaf(leaf:VPP_AABBNode):VPP_AABBNode {
      changed();
      if (leaf === root) {
        root = null;
        return null;
      }
      var parent:VPP_AABBNode = leaf.parent;
      var grandParent:VPP_AABBNode = parent.parent;
      var sibling:VPP_AABBNode = parent.child1 === leaf ? parent.child2 : parent.child1;
      replaceChild(grandParent, parent, sibling);
      sibling.parent = grandParent;
      if (grandParent != null) refit(grandParent, true);
      return parent;
    }

    // From `a` to the root: a node whose stored height is 2 or more and whose children's heights differ
    // by 2 or more has its higher child rotated up in its place; then the node standing there gets its
    // height and box from its children (the union written out, as in the descent). Once a node that
    // was not rotated finds its height and box as they were, every node above it would get its own
    // back too: from there on only the rotation test runs, on each node's `unbalanced` (its heights are
    // current), and a rotation resumes the refitting.
    // (The comparison is exact: leaf coordinates are a shape's box widened, or infinite, never NaN or
    // a negative zero, and unions only choose among them.) `a` is the first node whose children may
    // have changed; its stored box and height are compared only when `compareFirst`, as a node just
    // made holds no earlier box of its own.
    private function refit(a:VPP_AABBNode, compareFirst:Boolean):void {
      var settled:Boolean = false;
      var compare:Boolean = compareFirst;
      while (a != null) {
        if (settled && !a.unbalanced) {
          a = a.parent;
          continue;
        }
        if (a.height >= 2) {
          var diff:int = a.child2.height - a.child1.height;
          if (diff >= 2) {
            var second:VPP_AABBNode = a.child2;
            rotateUp(a, second, a.child1, true);
            a = second;
            settled = false;
            compare = false;
          } else if (diff <= -2) {
            var first:VPP_AABBNode = a.child1;
            rotateUp(a, first, a.child2, false);
            a = first;
            settled = false;
            compare = false;
          }
        }
        if (!settled) {
          var c1:VPP_AABBNode = a.child1;
          var c2:VPP_AABBNode = a.child2;
          var height:int = 1 + (c1.height > c2.height ? c1.height : c2.height);
          var gap:int = c2.height - c1.height;
          a.unbalanced = gap >= 2 || gap <= -2;
          var minx:Number = c1.minx < c2.minx ? c1.minx : c2.minx;
          var miny:Number = c1.miny < c2.miny ? c1.miny : c2.miny;
          var maxx:Number = c1.maxx > c2.maxx ? c1.maxx : c2.maxx;
          var maxy:Number = c1.maxy > c2.maxy ? c1.maxy : c2.maxy;
          if (compare && height == a.height && minx == a.minx && miny == a.miny && maxx == a.maxx && maxy == a.maxy) {
            settled = true;
          } else {
            a.height = height;
            a.minx = minx;
            a.miny = miny;
            a.maxx = maxx;
            a.maxy = maxy;
          }
          compare = true;
        }
        a = a.parent;
      }
    }

    // `up`, a child of `a`, takes `a`'s place and `a` as its first child; it keeps its higher child
    // (its own second child on equal heights) and hands the other to `a` in the slot `up` left
    // (`a`'s second when `upWasSecond`). `other` is `a`'s remaining child.
    private function rotateUp(a:VPP_AABBNode, up:VPP_AABBNode, other:VPP_AABBNode, upWasSecond:Boolean):void {
      var f:VPP_AABBNode = up.child1;
      var g:VPP_AABBNode = up.child2;
      up.child1 = a;
      up.parent = a.parent;
      a.parent = up;
      replaceChild(up.parent, a, up);
      var kept:VPP_AABBNode = g;
      var given:VPP_AABBNode = f;
      if (f.height > g.height) {
        kept = f;
        given = g;
      }
      up.child2 = kept;
      if (upWasSecond) {
        a.child2 = given;
      } else {
        a.child1 = given;
      }
      given.parent = a;
      union(other, given, a);
      union(a, kept, up);
      a.height = 1 + (other.height > given.height ? other.height : given.height);
      var gap:int = other.height - given.height;
      a.unbalanced = gap >= 2 || gap <= -2;
      up.height = 1 + (a.height > kept.height ? a.height : kept.height);
    }

    // Every node goes back to the pool, leaves included, each leaf's shape leaving the space; a stack
    // through `next` visits second children before first ones.
    public function clear():void {
      changed();
      if (root == null) return;
      var stack:VPP_AABBNode = root;
      root.next = null;
      while (stack != null) {
        var node:VPP_AABBNode = stack;
        stack = node.next;
        node.next = null;
        if (node.child1 != null) {
          node.child1.next = stack;
          node.child2.next = node.child1;
          stack = node.child2;
        } else {
          node.dismissShape();
        }
        node.release();
      }
      root = null;
    }
  }
}

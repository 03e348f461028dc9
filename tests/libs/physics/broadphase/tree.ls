// The box tree on bare leaves: the first leaf becomes the root without taking a node; the second makes
// a root of height 0 over both (the old root first) with their union; a leaf exactly between two
// siblings goes into the second, and one whose cost beside a node only equals a child's goes on down;
// boxes in a row grow a tree that rotations keep balanced; removing a leaf hands its place to its
// sibling and its parent back to the pool, the last one empties the tree, and a removed leaf still
// names its released parent. Trees print as (first second)height, with each internal node's box where
// it matters.
package {
  import lumio.display.Sprite;
  import lumio.utils.Dictionary;

  import vpp_vodi.space.VPP_AABBNode;
  import vpp_vodi.space.VPP_AABBTree;

  public class tree extends Sprite {
    private var names:Dictionary = new Dictionary();

    private function leaf(name:String, minx:Number, miny:Number, maxx:Number, maxy:Number):VPP_AABBNode {
      var n:VPP_AABBNode = VPP_AABBNode.take();
      n.minx = minx;
      n.miny = miny;
      n.maxx = maxx;
      n.maxy = maxy;
      names[n] = name;
      return n;
    }

    private function shown(n:VPP_AABBNode):String {
      if (n == null) return "empty";
      if (n.child1 == null) return names[n];
      return "(" + shown(n.child1) + " " + shown(n.child2) + ")" + n.height;
    }

    private static function box(b:VPP_AABBNode):String {
      return "(" + b.minx + ", " + b.miny + ")-(" + b.maxx + ", " + b.maxy + ")";
    }

    private static function pooled():int {
      var count:int = 0;
      for (var n:VPP_AABBNode = VPP_AABBNode.vpp_pool; n != null; n = n.next) count++;
      return count;
    }

    public function tree() {
      var t:VPP_AABBTree = new VPP_AABBTree();
      var a:VPP_AABBNode = leaf("A", 0, 0, 1, 1);
      var before:int = pooled();
      t.insertLeaf(a);
      trace("one leaf:", shown(t.root), "parent", a.parent, "height", a.height, "nodes taken", before - pooled());
      var b:VPP_AABBNode = leaf("B", 2, 0, 3, 1);
      t.insertLeaf(b);
      trace("two leaves:", shown(t.root), "box", box(t.root), "parents", a.parent === t.root, b.parent === t.root);
      // Equally far from A and B: both children cost the same.
      var c:VPP_AABBNode = leaf("C", 1, 0, 2, 1);
      t.insertLeaf(c);
      trace("a tie between the children:", shown(t.root));

      // Making L the root's sibling costs 40, as does going into A (16 for the union with A, 24 for the
      // root's growth); a cost that only equals a child's goes on down.
      var pair:VPP_AABBTree = new VPP_AABBTree();
      pair.insertLeaf(leaf("A", 0, 0, 1, 1));
      pair.insertLeaf(leaf("B", 2, 0, 3, 1));
      pair.insertLeaf(leaf("L", -6, 0, -5, 1));
      trace("a sibling cost equal to a child's:", shown(pair.root));

      var row:VPP_AABBTree = new VPP_AABBTree();
      var rowLeaves:Array = [];
      var letters:String = "PQRSTUVW";
      for (var i:int = 0; i < letters.length; i++) {
        var n:VPP_AABBNode = leaf(letters.charAt(i), 10 * i, 0, 10 * i + 1, 1);
        rowLeaves.push(n);
        row.insertLeaf(n);
        trace("row of", i + 1 + ":", shown(row.root), box(row.root));
      }

      before = pooled();
      row.removeLeaf(rowLeaves[3]);
      trace("row without S:", shown(row.root), box(row.root), "nodes back", pooled() - before,
            "S still names its released parent", rowLeaves[3].parent != null && rowLeaves[3].parent.height == -1);
      for each (var k:int in [0, 7, 1, 6, 2]) {
        row.removeLeaf(rowLeaves[k]);
        trace("without", names[rowLeaves[k]] + ":", shown(row.root), box(row.root));
      }
      row.removeLeaf(rowLeaves[4]);
      trace("last two:", shown(row.root), "root parent", row.root.parent, "box", box(row.root));
      row.removeLeaf(rowLeaves[5]);
      trace("after the last:", shown(row.root));
    }
  }
}

// The box tree on bare leaves: the first leaf becomes the root without taking a node; the second makes
// a root of height 0 over both (the old root first) with their union; a leaf exactly between two
// siblings goes into the second, and one whose cost beside a node only equals a child's goes on down;
// boxes in a row grow a tree that rotations keep balanced; removing a leaf hands its place to its
// sibling and its parent back to the pool, the last one empties the tree, and a removed leaf still
// names its released parent. A tree unchanged between two queries is laid out for the queries that
// follow: its records in walk order (second children first), each internal node's record followed by
// its second child's and skipping past its subtree, until the next change; the region queries' packed
// layout holds each small subtree's leaves in one bucket, unless a shape's box lies outside its leaf's
// (written and not yet synchronised). Trees print as (first second)height, with each internal node's
// box where it matters.
package {
  import lumio.display.Sprite;
  import lumio.utils.Dictionary;

  import vodi.shape.Circle;

  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.space.VPP_AABBNode;
  import vpp_vodi.space.VPP_AABBTree;
  import vpp_vodi.space.VPP_LaidOutNode;
  import vpp_vodi.space.VPP_PackedNode;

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

    // The records of a laid-out tree: a leaf's by its name, an internal node's as *, each with the
    // position its skip link names (the count after the last).
    private function laidOut(t:VPP_AABBTree):String {
      var positions:Dictionary = new Dictionary();
      var at:int = 0;
      var r:VPP_LaidOutNode;
      for (r = t.snapshot.first; r != null; r = r.following) positions[r] = at++;
      var parts:Array = [];
      for (r = t.snapshot.first; r != null; r = r.following) {
        parts.push((r.shape != null ? names[r.shape] : "*") + ">" + (r.skip != null ? positions[r.skip] : at));
      }
      return parts.join(" ") + " (" + t.snapshot.count + " records)";
    }

    // The packed layout of a laid-out tree: an inner record as *, a bucket as its leaves' names in
    // brackets, each with the index its skip link names (the count after the last); "none" when the
    // tree was not packed.
    private function packed(t:VPP_AABBTree):String {
      if (t.snapshot.firstPacked == null) return "none";
      var indices:Dictionary = new Dictionary();
      var at:int = 0;
      var p:VPP_PackedNode;
      for (p = t.snapshot.firstPacked; p != null; p = p.following) indices[p] = at++;
      var parts:Array = [];
      for (p = t.snapshot.firstPacked; p != null; p = p.following) {
        var label:String = "*";
        if (p.shape1 != null) {
          var held:Array = [];
          for each (var s:VPP_Shape in [p.shape1, p.shape2, p.shape3, p.shape4]) {
            if (s != null) held.push(names[s]);
          }
          label = "[" + held.join(" ") + "]";
        }
        parts.push(label + ">" + (p.skip != null ? indices[p.skip] : at));
      }
      return parts.join(" ");
    }

    // The shape's own box written as the given one.
    private static function shapeBox(s:VPP_Shape, minx:Number, miny:Number, maxx:Number, maxy:Number):void {
      s.aabb.minx = minx;
      s.aabb.miny = miny;
      s.aabb.maxx = maxx;
      s.aabb.maxy = maxy;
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

      var laid:VPP_AABBTree = new VPP_AABBTree();
      var shaped:Array = [];
      for (i = 0; i < 5; i++) {
        var s:VPP_AABBNode = leaf("JKLMN".charAt(i), 10 * i, 0, 10 * i + 1, 1);
        s.shape = new Circle(1).vpp_inner;
        shapeBox(s.shape, 10 * i + 0.25, 0.25, 10 * i + 0.75, 0.75);
        names[s.shape] = names[s];
        shaped.push(s);
        laid.insertLeaf(s);
      }
      trace("to lay out:", shown(laid.root));
      trace("first query, just changed:", laid.readyForQuery(), "second:", laid.readyForQuery(), laidOut(laid),
            "third:", laid.readyForQuery());
      trace("packed, the small subtrees' leaves in buckets:", packed(laid));
      laid.removeLeaf(shaped[2]);
      shapeBox(shaped[0].shape, -0.5, 0.25, 0.75, 0.75);
      trace("after a removal:", laid.readyForQuery(), laid.snapshot.count, "records, emptied",
            shaped[2].shape != null && laid.snapshot.first == null);
      trace("unchanged again:", laid.readyForQuery(), shown(laid.root), laidOut(laid));
      trace("packed, a shape's box outside its leaf's:", packed(laid));
      var single:VPP_AABBTree = new VPP_AABBTree();
      single.insertLeaf(shaped[2]);
      trace("one leaf:", single.readyForQuery(), single.readyForQuery(), laidOut(single));
      single.removeLeaf(shaped[2]);
      trace("empty:", single.readyForQuery(), single.readyForQuery(), single.snapshot.first, single.snapshot.count);
    }
  }
}

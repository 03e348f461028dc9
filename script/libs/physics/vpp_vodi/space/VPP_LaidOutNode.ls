// One node of a tree's snapshot (`VPP_TreeSnapshot`): its box, its leaf's shape (null at an internal
// node), the node at the next position (`following`: an internal node's second child, whose `skip`
// is the first child) and the node after its subtree (`skip`: null after the last); a ray cast keeps
// its open nodes on a chain through `next`, each with the distance it enters at (`rayt`). A leaf's
// record also holds its tree node (`leaf`) and its shape's own box as the snapshot found it
// (`sminx` to `smaxy`), so that a walk tests the shape's box without reading the shape; an internal
// node's record holds its first child (`child`) and a copy of that child's box in the same fields,
// so that a ray cast tests the child, which lies past the second's subtree, without reading it. The
// records are made one after another and kept for the snapshots that follow, so that a walk in
// their order moves forward through memory.
package vpp_vodi.space {
  import vpp_vodi.shape.VPP_Shape;

  public final class VPP_LaidOutNode {
    public var following:VPP_LaidOutNode = null;
    public var skip:VPP_LaidOutNode = null;
    public var child:VPP_LaidOutNode = null;
    public var shape:VPP_Shape = null;
    public var minx:Number = 0;
    public var miny:Number = 0;
    public var maxx:Number = 0;
    public var maxy:Number = 0;
    public var sminx:Number = 0;
    public var sminy:Number = 0;
    public var smaxx:Number = 0;
    public var smaxy:Number = 0;
    public var rayt:Number = 0;
    public var next:VPP_LaidOutNode = null;
    public var leaf:VPP_AABBNode = null;
    public var snapshot:VPP_TreeSnapshot = null;

    public function VPP_LaidOutNode(snapshot:VPP_TreeSnapshot) {
      this.snapshot = snapshot;
    }
  }
}

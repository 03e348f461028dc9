// One record of a tree snapshot's packed layout for the region queries (`VPP_TreeSnapshot`): the
// nodes in the snapshot's walk order, each subtree of at most four leaves whose parent's subtree is
// larger packed into one record (a bucket) that holds its leaves' shapes and their own boxes in
// walk order, so that a walk tests a bucket's leaves together without following a link. The box is
// the node's; `following` is the record at the next position and `skip` the one after the node's
// subtree (a bucket's two are the same). An inner record holds no shape; its places 1 and 2 hold
// the boxes of its second child (`following`) and its first (`child`), so that a walk passes a
// child its query misses without reading it. A bucket's unused places hold NaN boxes, which touch
// nothing, and no shape.
package vpp_vodi.space {
  import vpp_vodi.shape.VPP_Shape;

  public final class VPP_PackedNode {
    public var following:VPP_PackedNode = null;
    public var skip:VPP_PackedNode = null;
    public var child:VPP_PackedNode = null;
    public var minx:Number = 0;
    public var miny:Number = 0;
    public var maxx:Number = 0;
    public var maxy:Number = 0;
    public var shape1:VPP_Shape = null;
    public var minx1:Number = 0;
    public var miny1:Number = 0;
    public var maxx1:Number = 0;
    public var maxy1:Number = 0;
    public var shape2:VPP_Shape = null;
    public var minx2:Number = 0;
    public var miny2:Number = 0;
    public var maxx2:Number = 0;
    public var maxy2:Number = 0;
    public var shape3:VPP_Shape = null;
    public var minx3:Number = 0;
    public var miny3:Number = 0;
    public var maxx3:Number = 0;
    public var maxy3:Number = 0;
    public var shape4:VPP_Shape = null;
    public var minx4:Number = 0;
    public var miny4:Number = 0;
    public var maxx4:Number = 0;
    public var maxy4:Number = 0;

    public function VPP_PackedNode() {}

    // The bucket's place `k` (1 to 4) holding the shape and box given (no shape and a NaN box for
    // an unused place).
    public function place(k:int, s:VPP_Shape, x0:Number, y0:Number, x1:Number, y1:Number):void {
      if (k == 1) {
        shape1 = s; minx1 = x0; miny1 = y0; maxx1 = x1; maxy1 = y1;
      } else if (k == 2) {
        shape2 = s; minx2 = x0; miny2 = y0; maxx2 = x1; maxy2 = y1;
      } else if (k == 3) {
        shape3 = s; minx3 = x0; miny3 = y0; maxx3 = x1; maxy3 = y1;
      } else {
        shape4 = s; minx4 = x0; miny4 = y0; maxx4 = x1; maxy4 = y1;
      }
    }

    // No shape held (an inner record's state, and a bucket's once its snapshot is cleared).
    public function dropShapes():void {
      shape1 = null;
      shape2 = null;
      shape3 = null;
      shape4 = null;
    }
  }
}

// The sweep-and-prune phase's record of one shape: a node of the phase's list, ordered by the left edge
// of the shape's own box, which the record shares rather than copies so that it always sees the
// current box. Released records wait on `vpp_pool`, linked through `next`. `phase` is the phase the
// record belongs to, told through `changes` when the shape's box is recomputed.
package vpp_vodi.space {
  import vpp_vodi.geom.VPP_AABB;
  import vpp_vodi.shape.VPP_Shape;

  public class VPP_SweepData {
    public static var vpp_pool:VPP_SweepData = null;

    public var shape:VPP_Shape = null;
    public var aabb:VPP_AABB = null;
    public var phase:VPP_SweepPhase = null;
    public var prev:VPP_SweepData = null;
    public var next:VPP_SweepData = null;

    public function VPP_SweepData() {}

    // The head of the pool, unlinked, or a new record.
    public static function take():VPP_SweepData {
      var ret:VPP_SweepData = vpp_pool;
      if (ret == null) return new VPP_SweepData();
      vpp_pool = ret.next;
      ret.next = null;
      return ret;
    }

    // Off the shape and on top of the pool; the caller has unlinked it from the list.
    public function release():void {
      shape.sweep = null;
      prev = null;
      shape = null;
      aabb = null;
      phase = null;
      next = vpp_pool;
      vpp_pool = this;
    }
  }
}

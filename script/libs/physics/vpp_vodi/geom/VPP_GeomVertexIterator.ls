// The pooled state of a walk over a polygon ring: from `start`, `ptr` the vertex handed out next,
// along `next` (forward) or `prev`. Each record stays bound to its public GeomVertexIterator, which
// goes back to the pool (`vpp_pool`, linked by `next`) with it when the walk ends.
package vpp_vodi.geom {
  import vodi.geom.GeomVertexIterator;

  public class VPP_GeomVertexIterator {
    public static var vpp_pool:VPP_GeomVertexIterator = null;

    public var start:VPP_GeomVert = null;
    public var ptr:VPP_GeomVert = null;
    public var outer:GeomVertexIterator = new GeomVertexIterator();
    public var next:VPP_GeomVertexIterator = null;
    public var forward:Boolean = false;
    public var first:Boolean = false;

    public function VPP_GeomVertexIterator() {}

    // A walk from `poly`; an empty ring (null) yields nothing.
    public static function get(poly:VPP_GeomVert, forward:Boolean):GeomVertexIterator {
      var ret:VPP_GeomVertexIterator = vpp_pool;
      if (ret === null) {
        ret = new VPP_GeomVertexIterator();
      } else {
        vpp_pool = ret.next;
        ret.next = null;
      }
      ret.outer.vpp_inner = ret;
      ret.ptr = poly;
      ret.forward = forward;
      ret.start = poly;
      ret.first = poly !== null;
      return ret.outer;
    }
  }
}

// A walk over a GeomPoly's vertices from the vertex current when it was made, each met once, handed
// out as live views. Call hasNext() before each next(); once hasNext() has answered false the
// iterator is back in its pool and must not be used again.
package vodi.geom {
  import vpp_vodi.geom.VPP_GeomVertexIterator;

  public class GeomVertexIterator {
    public var vpp_inner:VPP_GeomVertexIterator = null;

    public function GeomVertexIterator() {}

    public function hasNext():Boolean {
      var r:VPP_GeomVertexIterator = vpp_inner;
      var ret:Boolean = r.ptr !== r.start || r.first;
      r.first = false;
      if (!ret) {
        vpp_inner = null;
        r.start = null;
        r.ptr = null;
        r.next = VPP_GeomVertexIterator.vpp_pool;
        VPP_GeomVertexIterator.vpp_pool = r;
      }
      return ret;
    }

    public function next():Vec2 {
      var r:VPP_GeomVertexIterator = vpp_inner;
      var ret:Vec2 = r.ptr.wrapper();
      r.ptr = r.forward ? r.ptr.next : r.ptr.prev;
      return ret;
    }
  }
}

// The polygon arguments the debug drawers take, tested in this order: an Array of Vec2 (each element
// coerced to Vec2), a Vector.<Vec2>, a Vec2List (walked by its iterator) and a GeomPoly (its vertex
// ring once round from its first vertex); any other value, null included, has no vertex. After the
// vertices are gathered, the weak vectors the caller handed over are released and taken out of their
// container; a fixed Vector keeps them, and a GeomPoly holds no vectors.
package vpp_vodi.util {
  import vodi.geom.GeomPoly;
  import vodi.geom.Vec2;
  import vodi.geom.Vec2Iterator;
  import vodi.geom.Vec2List;

  import vpp_vodi.geom.VPP_GeomVert;

  public class VPP_DebugPolygon {
    public function VPP_DebugPolygon() {}

    // Maps each vertex through the drawer's transform into its `poly_x` and `poly_y`, in order, and
    // returns their count. Lengths are read again before every element.
    public static function gather(polygon:*, d:VPP_Debug):int {
      var count:int = 0;
      var i:int;
      if (polygon is Array) {
        var array:Array = polygon;
        for (i = 0; i < array.length; ++i) {
          var element:Vec2 = array[i];
          d.map(element);
          count = put(d, count);
        }
      } else if (polygon is Vector.<Vec2>) {
        var vector:Vector.<Vec2> = polygon;
        for (i = 0; i < vector.length; ++i) {
          d.map(vector[i]);
          count = put(d, count);
        }
      } else if (polygon is Vec2List) {
        var it:Vec2Iterator = Vec2List(polygon).iterator();
        while (it.hasNext()) {
          d.map(it.next());
          count = put(d, count);
        }
      } else if (polygon is GeomPoly) {
        var first:VPP_GeomVert = GeomPoly(polygon).vpp_inner.vertices;
        if (first != null) {
          var vertex:VPP_GeomVert = first;
          do {
            d.map_xy(vertex.x, vertex.y);
            count = put(d, count);
            vertex = vertex.next;
          } while (vertex != first);
        }
      }
      return count;
    }

    private static function put(d:VPP_Debug, count:int):int {
      d.poly_x[count] = d.mx;
      d.poly_y[count] = d.my;
      return count + 1;
    }

    // Releases the weak vectors of an Array, a Vector that is not fixed or a Vec2List and takes them
    // out of it; the other elements keep their order. An element released earlier in the same pass
    // (a weak vector given twice) is taken out too.
    public static function release(polygon:*):void {
      var i:int = 0;
      var v:Vec2;
      if (polygon is Array) {
        var array:Array = polygon;
        while (i < array.length) {
          v = array[i];
          if (spent(v)) {
            array.splice(i, 1);
          } else {
            ++i;
          }
        }
      } else if (polygon is Vector.<Vec2>) {
        var vector:Vector.<Vec2> = polygon;
        if (vector.fixed) return;
        while (i < vector.length) {
          if (spent(vector[i])) {
            vector.splice(i, 1);
          } else {
            ++i;
          }
        }
      } else if (polygon is Vec2List) {
        var record:VPP_Vec2List = Vec2List(polygon).vpp_inner;
        record.validate();
        var previous:VNPNode_VPP_Vec2 = null;
        var node:VNPNode_VPP_Vec2 = record.inner.head;
        while (node != null) {
          v = node.elt.outer;
          if (v != null && spent(v)) {
            node = record.inner.erase(previous);
          } else {
            previous = node;
            node = node.next;
          }
        }
      }
    }

    // Whether a vector is one to take out: weak (it is released now) or released already.
    private static function spent(v:Vec2):Boolean {
      if (v.vpp_inner == null) return true;
      if (!v.vpp_inner.weak) return false;
      v.dispose();
      return true;
    }
  }
}

// The public convex polygon over a VPP_Polygon. It owns copies of the vertices it is given (an
// Array or Vector of Vec2, a Vec2List or a GeomPoly; anything else, null included, gives none) and
// disposes the weak ones of the containers that hold them. It neither counts nor judges them:
// `validity()` tells whether they make a valid convex polygon.
package vodi.shape {
  import vodi.dynamics.InteractionFilter;
  import vodi.geom.GeomPoly;
  import vodi.geom.Vec2;
  import vodi.geom.Vec2List;
  import vodi.phys.Material;

  import vpp_vodi.geom.VPP_GeomVert;
  import vpp_vodi.geom.VPP_Vec2;
  import vpp_vodi.shape.VPP_Polygon;

  public final class Polygon extends Shape {
    public var vpp_inner_zn:VPP_Polygon = null;

    public function Polygon(localVerts:*, material:Material = null, filter:InteractionFilter = null) {
      vpp_inner_zn = new VPP_Polygon();
      vpp_inner_zn.outer = this;
      vpp_inner_zn.outer_zn = this;
      vpp_inner_zn.outer_i = this;
      vpp_inner = vpp_inner_zn;
      vpp_inner_i = vpp_inner_zn;
      var last:VPP_Vec2 = null;
      if (localVerts is Array) {
        var array:Array = localVerts as Array;
        for (var i:int = 0; i < array.length; i++) last = appendVertex(last, array[i]);
        disposeWeak(array);
      } else if (localVerts is Vector.<Vec2>) {
        var vector:Vector.<Vec2> = localVerts as Vector.<Vec2>;
        for (i = 0; i < vector.length; i++) last = appendVertex(last, vector[i]);
        if (!vector.fixed) disposeWeak(vector);
      } else if (localVerts is Vec2List) {
        var list:Vec2List = localVerts as Vec2List;
        for (i = 0; i < list.length; i++) last = appendVertex(last, list.at(i));
        disposeWeakOfList(list);
      } else if (localVerts is GeomPoly) {
        var start:VPP_GeomVert = GeomPoly(localVerts).vpp_inner.vertices;
        if (start != null) {
          var v:VPP_GeomVert = start;
          do {
            last = vpp_inner_zn.append_lvert(last, v.x, v.y);
            v = v.next;
          } while (v !== start);
        }
      }
      if (last != null) vpp_inner_zn.invalidate_lverts();
      Shape.finishShape(vpp_inner, material, filter);
    }

    // A copy of `vertex` after `last`, the vertex copied before it.
    private function appendVertex(last:VPP_Vec2, vertex:Vec2):VPP_Vec2 {
      return vpp_inner_zn.append_lvert(last, vertex.x, vertex.y);
    }

    // The weak vectors of an Array or Vector leave it, which keeps the others in order, and go back to
    // their pools.
    private static function disposeWeak(vertices:*):void {
      var kept:int = 0;
      for (var i:int = 0; i < vertices.length; i++) {
        var vertex:Vec2 = vertices[i];
        if (vertex.vpp_inner.weak) {
          vertex.dispose();
        } else {
          vertices[kept++] = vertex;
        }
      }
      vertices.length = kept;
    }

    private static function disposeWeakOfList(list:Vec2List):void {
      var weak:Array = [];
      for (var i:int = 0; i < list.length; i++) {
        if (list.at(i).vpp_inner.weak) weak.push(list.at(i));
      }
      for each (var vertex:Vec2 in weak) {
        list.remove(vertex);
        vertex.dispose();
      }
    }

    // (x, y), (x + width, y), (x + width, y + height), (x, y + height).
    public static function rect(x:Number, y:Number, width:Number, height:Number, weak:Boolean = false):Array {
      var right:Number = x + width;
      var bottom:Number = y + height;
      return [Vec2.get(x, y, weak), Vec2.get(right, y, weak), Vec2.get(right, bottom, weak), Vec2.get(x, bottom, weak)];
    }

    public static function box(width:Number, height:Number, weak:Boolean = false):Array {
      return rect(width * -0.5, height * -0.5, width, height, weak);
    }

    // `edgeCount` points on the ellipse, from `angleOffset` on; none for a count below 1.
    public static function regular(xRadius:Number, yRadius:Number, edgeCount:int, angleOffset:Number = 0,
                                   weak:Boolean = false):Array {
      var ret:Array = [];
      if (edgeCount < 1) return ret;
      var step:Number = (Math.PI + Math.PI) / edgeCount;
      for (var i:int = 0; i < edgeCount; i++) {
        var angle:Number = step * i + angleOffset;
        ret.push(Vec2.get(Math.cos(angle) * xRadius, Math.sin(angle) * yRadius, weak));
      }
      return ret;
    }

    public function get localVerts():Vec2List {
      if (vpp_inner_zn.wrap_lverts == null) vpp_inner_zn.getlverts();
      return vpp_inner_zn.wrap_lverts;
    }

    public function get worldVerts():Vec2List {
      if (vpp_inner_zn.wrap_gverts == null) vpp_inner_zn.getgverts();
      return vpp_inner_zn.wrap_gverts;
    }

    public function get edges():EdgeList {
      if (vpp_inner_zn.wrap_edges == null) vpp_inner_zn.getedges();
      return vpp_inner_zn.wrap_edges;
    }

    public function validity():ValidationResult {
      return vpp_inner_zn.valid();
    }
  }
}

// The outline of one body's shapes in the body's own frame, as a new Shape: each circle with a spoke
// along the body's +x axis from 0.3 of its radius to its rim, each polygon from its centre of mass
// to its first vertex, round its vertices and back to the first. One stroke of width 0.1 in 70 % of
// a colour falling from white with the body's id (not taken modulo anything); nothing is filled.
package vpp_vodi.util {
  import lumio.display.Graphics;
  import lumio.display.Shape;

  import vodi.geom.Vec2;
  import vodi.geom.Vec2List;
  import vodi.phys.Body;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.shape.ShapeIterator;

  public class VPP_BodyGraphic {
    public function VPP_BodyGraphic() {}

    public static function make(body:Body):Shape {
      var id:int = body.id;
      var result:Shape = new Shape();
      var g:Graphics = result.graphics;
      var col:int = int(16777215.0 * Math.exp(-id / 1500.0));
      var stroke:int = (int(((col >> 16) & 0xFF) * 0.7) << 16) | (int(((col >> 8) & 0xFF) * 0.7) << 8) |
                       int((col & 0xFF) * 0.7);
      g.lineStyle(0.1, stroke, 1.0, false, "normal", null, null, 3.0);
      for (var it:ShapeIterator = body.shapes.iterator(); it.hasNext();) {
        var shape:vodi.shape.Shape = it.next();
        var centre:Vec2 = shape.localCOM;
        var cx:Number = centre.x;
        var cy:Number = centre.y;
        if (shape.isCircle()) {
          var r:Number = Circle(shape).radius;
          g.drawCircle(cx, cy, r);
          g.moveTo(cx + r * 0.3, cy);
          g.lineTo(cx + r, cy);
        } else {
          var verts:Vec2List = Polygon(shape).localVerts;
          g.moveTo(cx, cy);
          var n:int = verts.length;
          for (var i:int = 0; i < n; ++i) g.lineTo(verts.at(i).x, verts.at(i).y);
          if (n > 0) g.lineTo(verts.at(0).x, verts.at(0).y);
        }
      }
      return result;
    }
  }
}

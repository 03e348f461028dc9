// Debug.createGraphic: a new Shape outlining a body's shapes in the body's frame, read back through
// readGraphicsData; its stroke colour from the body's id; a body without shapes; two calls, two
// shapes with the same drawing; a null body.
package {
  import lumio.display.GraphicsPath;
  import lumio.display.GraphicsSolidFill;
  import lumio.display.GraphicsStroke;
  import lumio.display.IGraphicsData;
  import lumio.display.Shape;
  import lumio.display.Sprite;

  import testsupport.attempt;

  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.util.Debug;

  public class graphic extends Sprite {
    // Strokes as "stroke WIDTH (R, G, B)", paths as their commands and the points they visit.
    private static function readBack(shape:Shape):String {
      var lines:Array = [];
      for each (var item:IGraphicsData in shape.graphics.readGraphicsData()) {
        if (item is GraphicsStroke) {
          var s:GraphicsStroke = GraphicsStroke(item);
          if (s.fill != null) {
            var c:uint = GraphicsSolidFill(s.fill).color;
            lines.push("stroke " + s.thickness + " (" + ((c >> 16) & 0xFF) + ", " + ((c >> 8) & 0xFF) + ", " + (c & 0xFF) + ")");
          }
        } else if (item is GraphicsPath) {
          lines.push("path " + GraphicsPath(item).commands + " data " + GraphicsPath(item).data);
        } else {
          lines.push("other " + item);
        }
      }
      return lines.join("\n");
    }

    public function graphic() {
      // The stroke colour of ids 0, 1 and 1500 (a shape to carry it), and a body without shapes,
      // whose line style alone reads back as nothing.
      for each (var id:int in [0, 1, 1500]) {
        var b:Body = new Body(BodyType.DYNAMIC, Vec2.weak(300, 300));
        b.shapes.add(new Circle(1));
        b.vpp_inner.id = id;
        trace("id " + id + ":", readBack(Debug.createGraphic(b)).split("\n")[0]);
      }
      trace("without shapes: [" + readBack(Debug.createGraphic(new Body())) + "]");
      var body:Body = new Body(BodyType.DYNAMIC, Vec2.weak(300, 300));
      body.rotation = 1;
      body.shapes.add(new Circle(10));
      trace("circle of radius 10 at the body's origin:\n" + readBack(Debug.createGraphic(body)));
      var triangle:Body = new Body(BodyType.DYNAMIC, Vec2.weak(-50, 20));
      triangle.shapes.add(new Polygon([Vec2.get(0, 0), Vec2.get(30, 0), Vec2.get(0, 30)]));
      triangle.shapes.add(new Circle(4, Vec2.weak(40, 40)));
      var first:Shape = Debug.createGraphic(triangle);
      var second:Shape = Debug.createGraphic(triangle);
      trace("triangle and offset circle:\n" + readBack(first));
      trace("two calls", first !== second, readBack(first) == readBack(second), first.x, first.y);
      attempt("null body", function ():* { return Debug.createGraphic(null); });
    }
  }
}

// The polygon arguments of the drawers (an Array, a Vector.<Vec2>, a Vec2List, a GeomPoly; anything
// else has no vertex), gathered through the transform as the figure operations receive them
// (doubles.FigureLog), and the weak vertices released after each call and taken out of their
// container, once; a fixed Vector keeps them. A bad vertex raises before anything is drawn or
// released, and the next polygon has only its own vertices. The vector drawer's paths of an outline
// and a fill, read back.
package {
  import lumio.display.GraphicsEndFill;
  import lumio.display.GraphicsPath;
  import lumio.display.GraphicsSolidFill;
  import lumio.display.GraphicsStroke;
  import lumio.display.IGraphicsData;
  import lumio.display.Sprite;

  import doubles.FigureLog;

  import testsupport.attempt;

  import vodi.geom.GeomPoly;
  import vodi.geom.Mat23;
  import vodi.geom.Vec2;
  import vodi.geom.Vec2List;
  import vodi.util.ShapeDebug;

  public class polygons extends Sprite {
    private static var log:FigureLog = new FigureLog();

    private static function weak(x:Number, y:Number):Vec2 {
      return Vec2.get(x, y, true);
    }

    // A vector as "released" or "(x, y)".
    private static function state(v:Vec2):String {
      return v.vpp_inner == null ? "released" : "(" + v.x + ", " + v.y + ")";
    }

    private static function states(vs:Array):String {
      return vs.map(function (v:Vec2, ...rest):String { return state(v); }).join(" ");
    }

    private static function figure(label:String, polygon:*, filled:Boolean = false):void {
      attempt(label, function ():* {
        log.polygon_figure(polygon, 0x80123456, filled);
        return log.take();
      });
      log.take();
    }

    private static function readBack(d:ShapeDebug):String {
      var lines:Array = [];
      for each (var item:IGraphicsData in d.display["graphics"].readGraphicsData()) {
        if (item is GraphicsSolidFill) lines.push("fill " + GraphicsSolidFill(item).color.toString(16));
        else if (item is GraphicsStroke) {
          var s:GraphicsStroke = GraphicsStroke(item);
          lines.push(s.fill == null ? "end stroke" : "stroke " + s.thickness + " " + GraphicsSolidFill(s.fill).color.toString(16));
        } else if (item is GraphicsPath) {
          lines.push("path " + GraphicsPath(item).commands + " data " + GraphicsPath(item).data);
        } else if (item is GraphicsEndFill) lines.push("end fill");
      }
      return lines.join("\n");
    }

    public function polygons() {
      // Each form, the fourth vertex weak where the form can hand it over.
      var a:Vec2 = Vec2.get(0, 0);
      var b:Vec2 = Vec2.get(10, 0);
      var c:Vec2 = Vec2.get(10, 5);
      var w:Vec2 = weak(0, 5);
      var array:Array = [a, b, c, w];
      figure("array", array);
      trace("array after", array.length, states([a, b, c, w]));

      var v1:Vec2 = weak(1, 1);
      var v2:Vec2 = Vec2.get(2, 1);
      var v3:Vec2 = weak(2, 2);
      var vector:Vector.<Vec2> = Vector.<Vec2>([v1, v2, v3]);
      figure("vector", vector, true);
      trace("vector after", vector.length, states([v1, v2, v3]));
      var f1:Vec2 = weak(3, 3);
      var fixed:Vector.<Vec2> = new Vector.<Vec2>(2, true);
      fixed[0] = f1;
      fixed[1] = Vec2.get(4, 3);
      figure("fixed vector", fixed);
      trace("fixed vector after", fixed.length, state(f1), f1.vpp_inner.weak);

      var l1:Vec2 = Vec2.get(5, 5);
      var l2:Vec2 = weak(6, 5);
      var l3:Vec2 = weak(6, 6);
      var list:Vec2List = Vec2List.fromArray([l1, l2, l3]);
      figure("list", list);
      trace("list after", list.length, states([l1, l2, l3]), list.at(0) === l1);

      var poly:GeomPoly = new GeomPoly([Vec2.get(0, 0), Vec2.get(4, 0), Vec2.get(0, 3)]);
      figure("geometric polygon", poly);
      trace("geometric polygon after", poly.size());

      // Degenerate and foreign arguments.
      figure("empty array", []);
      figure("one vertex", [weak(7, 7)]);
      figure("two vertices", [Vec2.get(1, 2), Vec2.get(3, 4)]);
      figure("empty geometric polygon", new GeomPoly());
      figure("null", null);
      figure("number", 3);
      figure("vector of objects", Vector.<Object>([Vec2.get(1, 1)]));
      var twice:Vec2 = weak(8, 8);
      var doubled:Array = [twice, Vec2.get(9, 8), twice];
      figure("one weak vector twice", doubled);
      trace("one weak vector twice after", doubled.length, state(twice));

      // Under a transform the vertices are mapped; the caller's vectors keep their values.
      log.drawer.transform = new Mat23(2, 0, 0, 2, 10, 0);
      var m1:Vec2 = weak(1, 1);
      var m2:Vec2 = Vec2.get(2, 1);
      var mapped:Array = [m1, m2];
      figure("scaled by 2", mapped, true);
      trace("scaled by 2 after", mapped.length, states([m1, m2]));
      log.drawer.transform = new Mat23();

      // Bad vertices: the error, nothing drawn, nothing released, the container unchanged; the next
      // fill draws its own vertices alone.
      var kept:Vec2 = weak(1, 1);
      var bad:Array = [kept, Vec2.get(2, 2), "vertex"];
      figure("wrong element", bad, true);
      trace("wrong element after", bad.length, state(kept));
      var gone:Vec2 = Vec2.get(3, 3);
      gone.dispose();
      figure("released element", [kept, gone], true);
      figure("null element", Vector.<Vec2>([kept, null]), true);
      figure("next fill", [Vec2.get(5, 5), Vec2.get(6, 5), Vec2.get(6, 6)], true);

      // The vector drawer's outline (in the drawer's thickness) and fill (no stroke), read back.
      var d:ShapeDebug = new ShapeDebug(50, 50);
      d.thickness = 2;
      d.drawPolygon([Vec2.get(10, 10), Vec2.get(30, 10), Vec2.get(30, 20)], 0xFF00FF00);
      trace("outline:\n" + readBack(d));
      d.clear();
      d.drawFilledPolygon([Vec2.get(10, 10), Vec2.get(30, 10), Vec2.get(30, 20)], 0x0000FF);
      trace("fill:\n" + readBack(d));
      d.clear();
      attempt("fill with a wrong element", function ():* {
        d.drawFilledPolygon([Vec2.get(10, 10), 5], 0x0000FF);
        return null;
      });
      d.drawLine(Vec2.get(0, 40), Vec2.get(20, 40), 0xFF0000);
      trace("a line after it, on its own:\n" + readBack(d));
    }
  }
}

// The vector drawer's primitives as the Graphics holds them (read back): outline and fill styles,
// colours without their top byte, circles scaled by the transform's length scale, boxes as rectangles
// and under a transform as closed paths, a box with unbounded sides drawing nothing under a transform,
// curves through points that are not finite drawing nothing; the spring's curves as it calls them
// (doubles.CallLog); weak vectors released once on every path; a null point's error.
package {
  import lumio.display.GraphicsEndFill;
  import lumio.display.GraphicsPath;
  import lumio.display.GraphicsSolidFill;
  import lumio.display.GraphicsStroke;
  import lumio.display.IGraphicsData;
  import lumio.display.Sprite;

  import doubles.CallLog;

  import testsupport.attempt;

  import vodi.geom.AABB;
  import vodi.geom.Mat23;
  import vodi.geom.Vec2;
  import vodi.util.ShapeDebug;

  import vpp_vodi.util.VPP_PubPool;

  public class primitives extends Sprite {
    private static var d:CallLog = new CallLog(100, 100);

    // Styles and paths; a path of more than six commands as its bounds.
    private static function readBack():String {
      var lines:Array = [];
      for each (var item:IGraphicsData in d.vpp_inner_zn.graphics.readGraphicsData()) {
        if (item is GraphicsSolidFill) {
          lines.push("fill " + GraphicsSolidFill(item).color.toString(16));
        } else if (item is GraphicsStroke) {
          var s:GraphicsStroke = GraphicsStroke(item);
          if (s.fill != null) lines.push("stroke " + s.thickness + " " + GraphicsSolidFill(s.fill).color.toString(16));
        } else if (item is GraphicsPath) {
          var p:GraphicsPath = GraphicsPath(item);
          if (p.commands.length <= 6) {
            lines.push("path " + p.commands + " data " + p.data);
          } else {
            var xs:Array = [];
            var ys:Array = [];
            for (var i:int = 0; i < p.data.length; i += 2) {
              xs.push(p.data[i]);
              ys.push(p.data[i + 1]);
            }
            lines.push("path of " + p.commands.length + " within (" + Math.min.apply(null, xs) + ", " +
                       Math.min.apply(null, ys) + ")-(" + Math.max.apply(null, xs) + ", " + Math.max.apply(null, ys) + ")");
          }
        } else if (item is GraphicsEndFill) {
          lines.push("end fill");
        }
      }
      d.clear();
      return lines.join("\n");
    }

    private static function show(label:String, draw:Function):void {
      attempt(label, function ():* {
        draw();
        return "\n" + readBack();
      });
      d.clear();
    }

    private static function released(v:Vec2):String {
      return v.vpp_inner == null ? "released" : "kept";
    }

    public function primitives() {
      d.thickness = 2;
      show("line", function ():void { d.drawLine(Vec2.get(1, 2), Vec2.get(30, 40), 0xFF00FF00); });
      show("curve", function ():void { d.drawCurve(Vec2.get(0, 0), Vec2.get(10, 20), Vec2.get(20, 0), 0x123456); });
      show("circle", function ():void { d.drawCircle(Vec2.get(50, 50), 10, 0xFF0000); });
      show("filled circle", function ():void { d.drawFilledCircle(Vec2.get(50, 50), 10, 0x7F00FF00); });
      show("filled triangle", function ():void {
        d.drawFilledTriangle(Vec2.get(10, 10), Vec2.get(30, 10), Vec2.get(10, 30), 0x0000FF);
      });
      show("box", function ():void { d.drawAABB(new AABB(5, 6, 20, 10), 0x00FFFF); });
      show("box with unbounded sides", function ():void { d.drawAABB(new AABB(-1.79e308, 6, 3.58e308, 10), 0x00FFFF); });
      show("curves through points not finite", function ():void {
        d.drawCurve(Vec2.get(0, 0), Vec2.get(NaN, 20), Vec2.get(20, 0), 0x123456);
        d.drawCurve(Vec2.get(Infinity, 0), Vec2.get(10, 20), Vec2.get(20, 0), 0x123456);
        d.drawCurve(Vec2.get(0, 0), Vec2.get(10, 20), Vec2.get(20, -Infinity), 0x123456);
        d.drawCircle(Vec2.get(50, 50), NaN, 0xFF0000);
      });

      // Under the scale by 2 the radius is 2.0033914420344923 times as long; the identity set as a
      // matrix keeps it; boxes become closed paths, even under a pure translation.
      d.transform = new Mat23(2, 0, 0, 2, 0, 0);
      show("circle scaled by 2", function ():void { d.drawCircle(Vec2.get(20, 20), 10, 0xFF0000); });
      show("box scaled by 2", function ():void { d.drawAABB(new AABB(5, 6, 20, 10), 0x00FFFF); });
      show("box with unbounded sides scaled by 2", function ():void {
        d.drawAABB(new AABB(-1.79e308, 6, 3.58e308, 10), 0x00FFFF);
        d.drawAABB(new AABB(5, 6, 20, 1.79e308), 0x00FFFF);
      });
      show("curve far out scaled by 2", function ():void {
        d.drawCurve(Vec2.get(10, 10), Vec2.get(1e12, 1e12), Vec2.get(20, 10), 0x123456);
      });
      d.transform = new Mat23(1, 0, 0, 1, 5, 0);
      show("box translated", function ():void { d.drawAABB(new AABB(5, 6, 20, 10), 0x00FFFF); });
      d.transform = new Mat23();
      show("circle under the identity", function ():void { d.drawCircle(Vec2.get(20, 20), 10, 0xFF0000); });

      // The spring's curves: two a coil, reaching out the radius either side; too short to draw;
      // no coils (a line); negative coils (nothing).
      d.take();
      d.drawSpring(Vec2.get(0, 0), Vec2.get(12, 0), 0xFF0000, 3, 3);
      trace("spring:\n" + d.take());
      d.drawSpring(Vec2.get(0, 0), Vec2.get(3, 0), 0xFF0000);
      trace("short spring: [" + d.take() + "]");
      d.clear();

      // Weak vectors: released once each, whatever the path.
      var a:Vec2 = Vec2.weak(1, 1);
      var b:Vec2 = Vec2.weak(2, 2);
      d.drawLine(a, b, 0);
      trace("line of weak ends", released(a), released(b), VPP_PubPool.poolVec2 === b, b.vpp_pool === a);
      a = Vec2.weak(1, 1);
      d.drawLine(a, a, 0);
      trace("one weak vector as both ends", released(a));
      d.transform = new Mat23(0, 1, -1, 0, 0, 0);
      var p0:Vec2 = Vec2.weak(1, 1);
      var p1:Vec2 = Vec2.weak(5, 1);
      var p2:Vec2 = Vec2.get(1, 5);
      d.drawFilledTriangle(p0, p1, p2, 0);
      trace("triangle under a turn", released(p0), released(p1), released(p2), p2.x, p2.y);
      d.transform = new Mat23();
      d.take();
      var ends:Array = [[0, "no coils"], [3, "too short"], [-2, "negative coils"]];
      for each (var e:Array in ends) {
        a = Vec2.weak(0, 0);
        b = Vec2.weak(e[0] == 0 ? 10 : 3, 0);
        d.drawSpring(a, b, 0xFF0000, e[0]);
        trace("spring with weak ends, " + e[1] + ":", released(a), released(b), "[" + d.take() + "]");
      }
      d.clear();

      // A null point: the error, with what was drawn before it kept.
      d.drawLine(Vec2.get(0, 0), Vec2.get(5, 5), 0xFF0000);
      attempt("null end", function ():* {
        d.drawLine(Vec2.get(0, 0), null, 0xFF0000);
        return null;
      });
      trace("after it:\n" + readBack());
      d.drawLine(Vec2.get(0, 0), Vec2.get(5, 5), 0xFF0000);
      d.clear();
      trace("cleared: [" + readBack() + "]");
      d.drawLine(Vec2.get(0, 0), Vec2.get(5, 5), 0xFF0000);
      d.clear();
      d.drawLine(Vec2.get(5, 5), Vec2.get(9, 5), 0xFF0000);
      trace("a line from where the one before a clear ended:\n" + readBack());
    }
  }
}

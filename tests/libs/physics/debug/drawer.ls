// The debug drawers' own calls, section by section: the settings, background and transform of a
// vector drawer with the values the transform derives; its primitives read back; the polygon
// arguments and the release of their weak vertices; Debug.createGraphic; Debug.clearObjectPools.
package {
  import lumio.display.Graphics;
  import lumio.display.GraphicsEndFill;
  import lumio.display.GraphicsPath;
  import lumio.display.GraphicsSolidFill;
  import lumio.display.GraphicsStroke;
  import lumio.display.IGraphicsData;
  import lumio.display.Shape;
  import lumio.display.Sprite;

  import doubles.CallLog;
  import doubles.FigureLog;

  import testsupport.attempt;
  import testsupport.hex;

  import vodi.dynamics.ArbiterIterator;
  import vodi.geom.AABB;
  import vodi.geom.GeomPoly;
  import vodi.geom.Mat23;
  import vodi.geom.Vec2;
  import vodi.geom.Vec2List;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.space.Space;
  import vodi.util.Debug;
  import vodi.util.ShapeDebug;

  import vpp_vodi.geom.VPP_AABB;
  import vpp_vodi.geom.VPP_ConvexRayResult;
  import vpp_vodi.util.VPP_Debug;
  import vpp_vodi.util.VPP_PoolReset;
  import vpp_vodi.util.VPP_PubPool;

  public class drawer extends Sprite {
    // The drawers the sections draw with: a vector drawer logging its lines and curves, and the
    // figure operations of the shared polygon forms.
    private static var d:CallLog = new CallLog(100, 100);
    private static var log:FigureLog = new FigureLog();

    private static function derived(label:String, g:Debug):void {
      var state:VPP_Debug = g.vpp_inner;
      trace(label + ":", "xnull", state.xnull, "xdet", state.xdet, "iport", state.iport.minx, state.iport.miny,
            state.iport.maxx, state.iport.maxy);
    }

    // What a Graphics holds, read back: fills and strokes with their colours, paths with their
    // commands and points, a path of more than six commands as its bounds.
    private static function readBack(g:Graphics):String {
      var lines:Array = [];
      for each (var item:IGraphicsData in g.readGraphicsData()) {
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
      return lines.join("\n");
    }

    // A drawing by the logging drawer, read back; then cleared.
    private static function show(label:String, draw:Function):void {
      attempt(label, function ():* {
        draw();
        return "\n" + readBack(d.vpp_inner_zn.graphics);
      });
      d.clear();
    }

    private static function released(v:Vec2):String {
      return v.vpp_inner == null ? "released" : "kept";
    }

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

    // A polygon argument as the figure operations receive it.
    private static function figure(label:String, polygon:*, filled:Boolean = false):void {
      attempt(label, function ():* {
        log.polygon_figure(polygon, 0x80123456, filled);
        return log.take();
      });
      log.take();
    }

    // The pools holding something, by class name.
    private static function filled():Array {
      var names:Array = [];
      var owner:Object;
      for each (owner in VPP_PoolReset.ITERATORS.concat(VPP_PoolReset.RECORDS)) {
        if (owner["vpp_pool"] != null) names.push(String(owner).replace("[class ", "").replace("]", ""));
      }
      for each (var head:String in VPP_PoolReset.PUBLIC_HEADS) {
        if (VPP_PubPool[head] != null) names.push(head);
      }
      return names;
    }

    public function drawer() {
      settings();
      primitives();
      polygons();
      bodyGraphic();
      pools();
    }

    // A vector drawer's settings, background colour and viewing transform: the defaults, the values the
    // transform derives (identity test, length scale, world rectangle) after each kind of change, the
    // culling test of world boxes, and what the accessors refuse.
    private static function settings():void {
      var g:ShapeDebug = new ShapeDebug(100, 50);
      trace("version", Debug.version());
      trace("on", g.drawBodies, g.drawShapeAngleIndicators);
      trace("off", g.drawShapeDetail, g.drawSensorArbiters, g.drawFluidArbiters, g.drawConstraints,
            g.drawCollisionArbiters, g.drawBodyDetail, g.cullingEnabled);
      trace("colour", g.colour, "thickness", g.thickness, "background", hex(g.bgColour, 6));
      trace("display", g.display is Shape, g.display.scrollRect);
      derived("new", g);

      // Reading the transform makes the live matrix as the identity and changes nothing else.
      var live:Mat23 = g.transform;
      trace("live", live, live === g.transform);
      derived("read", g);

      // Each change of the live matrix or a copy into it recomputes the derived values.
      var cases:Array = [
        ["translation", new Mat23(1, 0, 0, 1, 5, 0)],
        ["scale", new Mat23(2, 0, 0, 2, 0, 0)],
        ["quarter turn", new Mat23(0, -1, 1, 0, 0, 0)],
        ["half scale", new Mat23(0.5, 0, 0, 0.5, 0, 0)],
        ["singular", new Mat23(1, 2, 2, 4, 0, 0)],
        ["identity", new Mat23()]
      ];
      for each (var c:Array in cases) {
        g.transform = c[1];
        derived(c[0], g);
      }
      var m:Mat23 = new Mat23(1, 0, 0, 1, 3, 0);
      g.transform = m;
      m.tx = 7;
      derived("copy taken, not kept", g);
      live.tx = -10;
      derived("live tx changed", g);
      live.setAs(1, 0, 0, 1, 0, 0);
      derived("live set to identity", g);
      attempt("set null", function ():* { g.transform = null; return g.transform; });

      // The culling test of a world box against the drawer's rectangle: boxes that only touch it
      // overlap; under a transform the box's mapped corners are bounded first.
      var boxes:Array = [[-10, -10, 0, 0], [100.5, 0, 110, 10], [40, 20, 60, 30], [51, 0, 60, 10], [-5, 49, -1, 60]];
      for each (var t:Mat23 in [new Mat23(), new Mat23(2, 0, 0, 2, 0, 0), new Mat23(0, -1, 1, 0, 50, 0)]) {
        g.transform = t;
        var verdicts:Array = [];
        for each (var b:Array in boxes) verdicts.push(g.vpp_inner.cull(VPP_AABB.get(b[0], b[1], b[2], b[3])));
        trace("cull under " + t + ":", verdicts.join(" "));
      }
      g.transform = new Mat23();

      // The background's channels.
      g.bgColour = 0x123456;
      var inner:VPP_Debug = g.vpp_inner;
      trace("background", hex(g.bgColour, 6), inner.bg_r, inner.bg_g, inner.bg_b);
      g.bgColour = 0x7F00FF80;
      trace("background with a top byte", hex(g.bgColour), inner.bg_r, inner.bg_g, inner.bg_b);

      // The bare base has no drawer state.
      var bare:Debug = new Debug();
      attempt("bare transform", function ():* { return bare.transform; });
      bare.drawLine(null, null, 0);
      trace("bare primitives do nothing");
    }

    // The vector drawer's primitives as the Graphics holds them (read back): outline and fill styles,
    // colours without their top byte, circles scaled by the transform's length scale, boxes as rectangles
    // and under a transform as closed paths, a box with unbounded sides drawing nothing under a transform,
    // curves through points that are not finite drawing nothing; the spring's curves as it calls them
    // (doubles.CallLog); weak vectors released once on every path; a null point's error.
    private static function primitives():void {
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
      trace("after it:\n" + readBack(d.vpp_inner_zn.graphics));
      d.clear();
      d.drawLine(Vec2.get(0, 0), Vec2.get(5, 5), 0xFF0000);
      d.clear();
      trace("cleared: [" + readBack(d.vpp_inner_zn.graphics) + "]");
      d.drawLine(Vec2.get(0, 0), Vec2.get(5, 5), 0xFF0000);
      d.clear();
      d.drawLine(Vec2.get(5, 5), Vec2.get(9, 5), 0xFF0000);
      trace("a line from where the one before a clear ended:\n" + readBack(d.vpp_inner_zn.graphics));
      d.clear();
    }

    // The polygon arguments of the drawers (an Array, a Vector.<Vec2>, a Vec2List, a GeomPoly; anything
    // else has no vertex), gathered through the transform as the figure operations receive them
    // (doubles.FigureLog), and the weak vertices released after each call and taken out of their
    // container, once; a fixed Vector keeps them. A bad vertex raises before anything is drawn or
    // released, and the next polygon has only its own vertices. The vector drawer's paths of an outline
    // and a fill, read back.
    private static function polygons():void {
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
      var drawing:ShapeDebug = new ShapeDebug(50, 50);
      drawing.thickness = 2;
      drawing.drawPolygon([Vec2.get(10, 10), Vec2.get(30, 10), Vec2.get(30, 20)], 0xFF00FF00);
      trace("outline:\n" + readBack(drawing.vpp_inner_zn.graphics));
      drawing.clear();
      drawing.drawFilledPolygon([Vec2.get(10, 10), Vec2.get(30, 10), Vec2.get(30, 20)], 0x0000FF);
      trace("fill:\n" + readBack(drawing.vpp_inner_zn.graphics));
      drawing.clear();
      attempt("fill with a wrong element", function ():* {
        drawing.drawFilledPolygon([Vec2.get(10, 10), 5], 0x0000FF);
        return null;
      });
      drawing.drawLine(Vec2.get(0, 40), Vec2.get(20, 40), 0xFF0000);
      trace("a line after it, on its own:\n" + readBack(drawing.vpp_inner_zn.graphics));
    }

    // Debug.createGraphic: a new Shape outlining a body's shapes in the body's frame, read back through
    // readGraphicsData; its stroke colour from the body's id; a body without shapes; two calls, two
    // shapes with the same drawing; a null body.
    private static function bodyGraphic():void {
      // The stroke colour of ids 0, 1 and 1500 (a shape to carry it), and a body without shapes,
      // whose line style alone reads back as nothing.
      for each (var id:int in [0, 1, 1500]) {
        var b:Body = new Body(BodyType.DYNAMIC, Vec2.weak(300, 300));
        b.shapes.add(new Circle(1));
        b.vpp_inner.id = id;
        trace("id " + id + ":", readBack(Debug.createGraphic(b).graphics).split("\n")[0]);
      }
      trace("without shapes: [" + readBack(Debug.createGraphic(new Body()).graphics) + "]");
      var body:Body = new Body(BodyType.DYNAMIC, Vec2.weak(300, 300));
      body.rotation = 1;
      body.shapes.add(new Circle(10));
      trace("circle of radius 10 at the body's origin:\n" + readBack(Debug.createGraphic(body).graphics));
      var triangle:Body = new Body(BodyType.DYNAMIC, Vec2.weak(-50, 20));
      triangle.shapes.add(new Polygon([Vec2.get(0, 0), Vec2.get(30, 0), Vec2.get(0, 30)]));
      triangle.shapes.add(new Circle(4, Vec2.weak(40, 40)));
      var first:Shape = Debug.createGraphic(triangle);
      var second:Shape = Debug.createGraphic(triangle);
      trace("triangle and offset circle:\n" + readBack(first.graphics));
      trace("two calls", first !== second, readBack(first.graphics) == readBack(second.graphics), first.x, first.y);
      attempt("null body", function ():* { return Debug.createGraphic(null); });
    }

    // Debug.clearObjectPools empties every pool of released instances it names: each head null, each
    // instance that was on a pool unlinked (its other slots as they were), a disposed vector no longer
    // handed out again, a chain that loops back emptied all the same; the two pools of convex and ray
    // results keep theirs; a world in use keeps its members and steps on, refilling the pools.
    private static function pools():void {
      trace("pools named", VPP_PoolReset.ITERATORS.length + VPP_PoolReset.RECORDS.length + VPP_PoolReset.PUBLIC_HEADS.length);

      // A world stepped, its vectors and iterators used and released.
      var space:Space = new Space(Vec2.weak(0, 100));
      var floor:Body = new Body(BodyType.STATIC);
      floor.shapes.add(new Polygon(Polygon.rect(0, 100, 200, 10)));
      floor.space = space;
      var ball:Body = new Body(BodyType.DYNAMIC, Vec2.weak(50, 95));
      ball.shapes.add(new Circle(6));
      ball.space = space;
      for (var i:int = 0; i < 10; ++i) space.step(1 / 60);
      for (var it:ArbiterIterator = space.arbiters.iterator(); it.hasNext();) it.next();
      var list:Vec2List = Vec2List.fromArray([Vec2.get(1, 2)]);
      for (var v:* in list) {}
      list.iterator().hasNext();
      new AABB(1, 2, 3, 4).vpp_inner.release();
      var a:Vec2 = Vec2.get(1, 1);
      var b:Vec2 = Vec2.get(2, 2);
      var c:Vec2 = Vec2.get(3, 3);
      c.dispose();
      b.dispose();
      a.dispose();
      trace("vector pool", VPP_PubPool.poolVec2 === a, a.vpp_pool === b, b.vpp_pool === c);
      var convex:VPP_ConvexRayResult = new VPP_ConvexRayResult();
      VPP_ConvexRayResult.convexPool = convex;
      VPP_ConvexRayResult.rayPool = convex;
      trace("filled before", filled().length > 3, filled().indexOf("poolVec2") >= 0);

      Debug.clearObjectPools();
      trace("filled after", filled());
      trace("links", a.vpp_pool, b.vpp_pool, c.vpp_pool);
      trace("convex and ray pools kept", VPP_ConvexRayResult.convexPool === convex, VPP_ConvexRayResult.rayPool === convex);
      var fresh:Vec2 = Vec2.get(5, 6);
      trace("a new vector", fresh !== a && fresh !== b && fresh !== c, fresh.x, fresh.y);

      // A chain that loops back to its head.
      var box1:VPP_AABB = new VPP_AABB();
      var box2:VPP_AABB = new VPP_AABB();
      box1.next = box2;
      box2.next = box1;
      box1.minx = 7;
      VPP_AABB.vpp_pool = box1;
      Debug.clearObjectPools();
      trace("loop", VPP_AABB.vpp_pool, box1.next, box2.next, box1.minx);
      Debug.clearObjectPools();
      trace("again", filled());

      // The world keeps its members and steps on.
      for (i = 0; i < 10; ++i) space.step(1 / 60);
      trace("world", space.bodies.length, ball.shapes.length, space.arbiters.length, Math.round(ball.position.y));
      trace("refilled", filled().length > 0);
    }
  }
}

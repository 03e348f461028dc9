// The one call that brings a shape's world data up to date before collision tests: nothing changes
// without a body; after a move and a turn a polygon's world vertices, edge normals and projections,
// box and centre follow, and a second call changes nothing; a circle's box is its centre plus and
// minus the radius. Point containment on that data.
package {
  import doubles.TestBody;

  import lumio.display.Sprite;

  import testsupport.attempt;

  import vodi.geom.Vec2;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vpp_vodi.geom.VPP_AABB;
  import vpp_vodi.geom.VPP_Geom;
  import vpp_vodi.shape.VPP_Edge;
  import vpp_vodi.shape.VPP_Polygon;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.util.VNPNode_VPP_Edge;

  public class world_update extends Sprite {
    private static function world(s:VPP_Shape):String {
      var b:VPP_AABB = s.aabb;
      var text:String = "box [" + [b.minx, b.miny, b.maxx, b.maxy].join(" ") + "] centre (" + s.worldCOMx + ", " +
                        s.worldCOMy + ") flags " + int(s.zip_aabb) + int(s.zip_worldCOM);
      if (s.polygon == null) return text;
      var p:VPP_Polygon = s.polygon;
      text += String(int(p.zip_gverts)) + int(p.zip_gaxi) + " edges";
      for (var node:VNPNode_VPP_Edge = p.edges.head; node != null; node = node.next) {
        var e:VPP_Edge = node.elt;
        text += " (" + e.gnormx.toFixed(6) + ", " + e.gnormy.toFixed(6) + ") " + e.gprojection.toFixed(6);
      }
      return text;
    }

    public function world_update() {
      var free:Polygon = new Polygon(Polygon.box(2, 2));
      VPP_Geom.validateShape(free.vpp_inner);
      trace("no body:", world(free.vpp_inner));
      var body:TestBody = new TestBody(5, 5, 0);
      body.add(free.vpp_inner);
      VPP_Geom.validateShape(free.vpp_inner);
      trace("at (5, 5):", world(free.vpp_inner));
      body.place(-3, 2, Math.PI / 6);
      trace("moved, before:", world(free.vpp_inner));
      VPP_Geom.validateShape(free.vpp_inner);
      var once:String = world(free.vpp_inner);
      VPP_Geom.validateShape(free.vpp_inner);
      trace("at (-3, 2) turned 30 degrees:", once, "second call the same", world(free.vpp_inner) == once);
      trace("world vertices", free.worldVerts);

      var ball:Circle = new Circle(2, new Vec2(1, 0));
      body.add(ball.vpp_inner);
      VPP_Geom.validateShape(ball.vpp_inner);
      trace("circle of radius 2 at local (1, 0):", world(ball.vpp_inner));
      attempt("no shape:", function():* { VPP_Geom.validateShape(null); });

      // Containment on the world data: a polygon's boundary is inside, a circle's is not.
      var square:Polygon = new Polygon(Polygon.box(2, 2));
      var unit:Circle = new Circle(1);
      var at:TestBody = new TestBody(10, 0, 0);
      at.add(square.vpp_inner);
      at.add(unit.vpp_inner);
      var cases:Array = [[10, 0], [11, 0], [11.000001, 0], [10.5, 0.5], [10.5, 0.9], [9, 1], [0, 0]];
      for each (var c:Array in cases) {
        var point:Vec2 = Vec2.weak(c[0], c[1]);
        var inSquare:Boolean = square.contains(point);
        trace("(" + c[0] + ", " + c[1] + ") in the square", inSquare, "in the circle", unit.contains(Vec2.weak(c[0], c[1])),
              "point disposed", point.vpp_inner == null);
      }
      at.place(0, 0, Math.PI / 4);
      trace("turned an eighth: (1.2, 0) in the square", square.contains(Vec2.weak(1.2, 0)), "(1.5, 0)",
            square.contains(Vec2.weak(1.5, 0)));
      attempt("null point:", function():* { return unit.contains(null); });
      var segment:Polygon = new Polygon([new Vec2(0, 0)]);
      body.add(segment.vpp_inner);
      VPP_Geom.validateShape(segment.vpp_inner);
      trace("one vertex:", world(segment.vpp_inner));
    }
  }
}

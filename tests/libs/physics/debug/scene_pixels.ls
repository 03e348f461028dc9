// A physics scene drawn by the vector drawer under a scale and a translation, and primitives drawn
// over it, for scene_pixels.py to compare with cairo's drawing of what the lines starting "scene"
// say: the drawer, its transform, each shape in the walk's order (world centre, radius and turn of a
// circle; world vertices of a polygon; body and shape ids and whether the body sleeps, for the
// colours), each arbiter (a sensor's
// two centres of mass, a fluid's centroid, a collision's normal and contacts) and each primitive
// call, far-out ones included. Curves through non-finite points are drawn too: the frame comes out
// all the same, and they leave no pixel in it.
package {
  import lumio.display.Sprite;

  import vodi.dynamics.Arbiter;
  import vodi.dynamics.ArbiterIterator;
  import vodi.dynamics.ContactList;
  import vodi.geom.AABB;
  import vodi.geom.GeomPoly;
  import vodi.geom.Mat23;
  import vodi.geom.Vec2;
  import vodi.geom.Vec2Iterator;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.phys.FluidProperties;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.shape.Shape;
  import vodi.shape.ShapeIterator;
  import vodi.space.Space;
  import vodi.util.ShapeDebug;

  import vpp_vodi.util.VNPNode_VPP_Body;

  public class scene_pixels extends Sprite {
    private static function body(s:Space, type:BodyType, x:Number, y:Number, shape:Shape, turn:Number = 0):Body {
      var b:Body = new Body(type, Vec2.weak(x, y));
      b.rotation = turn;
      b.shapes.add(shape);
      b.space = s;
      return b;
    }

    private static function scene(words:Array):void {
      trace("scene " + words.join(" "));
    }

    public function scene_pixels() {
      var space:Space = new Space(Vec2.weak(0, 0));
      body(space, BodyType.STATIC, 0, 0, new Polygon(Polygon.rect(0, 150, 240, 12)));
      body(space, BodyType.DYNAMIC, 40, 138.5, new Polygon(Polygon.box(30, 24)));
      body(space, BodyType.DYNAMIC, 100, 140.5, new Circle(10));
      body(space, BodyType.DYNAMIC, 150, 120, new Polygon(Polygon.regular(14, 14, 5)), 0.4);
      var zone:Shape = new Circle(22);
      zone.sensorEnabled = true;
      body(space, BodyType.STATIC, 200, 60, zone);
      body(space, BodyType.DYNAMIC, 210, 66, new Circle(6));
      var pool:Shape = new Polygon(Polygon.rect(0, 0, 50, 30));
      pool.fluidEnabled = true;
      pool.fluidProperties = new FluidProperties(1, 0);
      body(space, BodyType.STATIC, 20, 40, pool);
      body(space, BodyType.DYNAMIC, 45, 52, new Circle(8), 1.1);
      for (var i:int = 0; i < 3; ++i) space.step(1 / 60);

      var d:ShapeDebug = new ShapeDebug(400, 300);
      d.thickness = 2;
      d.drawCollisionArbiters = d.drawFluidArbiters = d.drawSensorArbiters = true;
      d.transform = new Mat23(1.5, 0, 0, 1.5, 15, 20);
      addChild(d.display);
      d.clear();
      d.draw(space);
      scene(["drawer", 400, 300, d.thickness, d.bgColour]);
      var m:Mat23 = d.transform;
      scene(["transform", m.a, m.b, m.c, m.d, m.tx, m.ty]);
      for (var node:VNPNode_VPP_Body = space.vpp_inner.bodies.head; node != null; node = node.next) {
        var b:Body = node.elt.outer;
        var asleep:int = node.elt.component.sleeping ? 1 : 0;
        for (var it:ShapeIterator = b.shapes.iterator(); it.hasNext();) {
          var s:Shape = it.next();
          if (s.isCircle()) {
            scene(["circle", b.id, asleep, s.id, s.worldCOM.x, s.worldCOM.y, Circle(s).radius, b.rotation]);
          } else {
            var words:Array = ["polygon", b.id, asleep, s.id, s.worldCOM.x, s.worldCOM.y];
            for (var v:Vec2Iterator = Polygon(s).worldVerts.iterator(); v.hasNext();) {
              var p:Vec2 = v.next();
              words.push(p.x, p.y);
            }
            scene(words);
          }
        }
      }
      for (var arbiters:ArbiterIterator = space.arbiters.iterator(); arbiters.hasNext();) {
        var a:Arbiter = arbiters.next();
        if (a.isSensorArbiter()) {
          scene(["sensor", a.shape1.worldCOM.x, a.shape1.worldCOM.y, a.shape2.worldCOM.x, a.shape2.worldCOM.y]);
        } else if (a.isFluidArbiter()) {
          scene(["fluid", a.fluidArbiter.position.x, a.fluidArbiter.position.y]);
        } else {
          var contacts:ContactList = a.collisionArbiter.contacts;
          words = ["collision", a.collisionArbiter.normal.x, a.collisionArbiter.normal.y];
          for (var k:int = 0; k < contacts.length; ++k) words.push(contacts.at(k).position.x, contacts.at(k).position.y);
          scene(words);
        }
      }

      // Primitives in world coordinates, through the same transform.
      d.drawLine(Vec2.weak(180, 100), Vec2.weak(240, 130), 0x8000C0);
      scene(["line", 180, 100, 240, 130, 0x8000C0]);
      d.drawCurve(Vec2.weak(10, 170), Vec2.weak(60, 120), Vec2.weak(110, 175), 0x008080);
      scene(["curve", 10, 170, 60, 120, 110, 175, 0x008080]);
      d.drawFilledCircle(Vec2.weak(225, 15), 8, 0xC06000);
      scene(["filled_circle", 225, 15, 8, 0xC06000]);
      d.drawCircle(Vec2.weak(225, 15), 11, 0x206020);
      scene(["circle_primitive", 225, 15, 11, 0x206020]);
      d.drawFilledTriangle(Vec2.weak(90, 10), Vec2.weak(130, 20), Vec2.weak(100, 40), 0x4040FF);
      scene(["filled_triangle", 90, 10, 130, 20, 100, 40, 0x4040FF]);
      d.drawAABB(new AABB(140, 5, 30, 20), 0xA00000);
      scene(["aabb", 140, 5, 170, 25, 0xA00000]);
      d.drawAABB(new AABB(-1.79e308, 5, 3.58e308, 20), 0xA00000);
      d.drawFilledPolygon([Vec2.get(160, 175), Vec2.get(190, 165), Vec2.get(230, 185), Vec2.get(175, 190)], 0x70B030);
      scene(["filled_polygon", 0x70B030, 160, 175, 190, 165, 230, 185, 175, 190]);
      d.drawPolygon(new GeomPoly([Vec2.get(60, 5), Vec2.get(80, 5), Vec2.get(70, 25)]), 0x303030);
      scene(["polygon_primitive", 0x303030, 60, 5, 80, 5, 70, 25]);
      d.drawSpring(Vec2.weak(245, 30), Vec2.weak(245, 140), 0x905000, 4, 5);
      scene(["spring", 245, 30, 245, 140, 0x905000, 4, 5]);
      // Far out: a line from a point beyond the renderer's range, a curve whose control point lies
      // there, which shows as its two ends' tangents, and a triangle with a corner there.
      d.drawLine(Vec2.weak(-3e12, 1e12), Vec2.weak(120, 60), 0x2080FF);
      scene(["far_line", -3e12, 1e12, 120, 60, 0x2080FF]);
      d.drawCurve(Vec2.weak(150, 150), Vec2.weak(1e11, -1e11), Vec2.weak(170, 150), 0xB000B0);
      scene(["far_curve", 150, 150, 1e11, -1e11, 170, 150, 0xB000B0]);
      d.drawFilledPolygon([Vec2.weak(200, 170), Vec2.weak(215, 170), Vec2.weak(2e12, -1e12)], 0x00C0C0);
      scene(["far_fill", 200, 170, 215, 170, 2e12, -1e12, 0x00C0C0]);
      d.drawCurve(Vec2.weak(-40, -30), Vec2.weak(NaN, Infinity), Vec2.weak(-30, -40), 0xFF0000);
      d.drawCurve(Vec2.weak(-40, -30), Vec2.weak(-Infinity, 1e300), Vec2.weak(-50, -20), 0xFF0000);
      d.drawCurve(Vec2.weak(-1e300, NaN), Vec2.weak(3e9, -3e9), Vec2.weak(-20, -1e12), 0xFF0000);
      trace("drawn");
    }
  }
}

// Warm bitmap frames make no object: once the bitmap drawer has drawn a stepped scene (bodies,
// collision, fluid and sensor arbiters) with every setting on under a transform, and its primitives
// (lines, circles, curves, a spring, triangles, boxes, polygons from a Vector), the same frames
// again (clear, draw, flush) take everything from what the first made and from the pools, counted by
// the sampler's new-object samples over 30 frames.
package {
  import lumio.display.Sprite;
  import lumio.sampler.NewObjectSample;
  import lumio.sampler.Sample;
  import lumio.sampler.clearSamples;
  import lumio.sampler.getSamples;
  import lumio.sampler.pauseSampling;
  import lumio.sampler.startSampling;
  import lumio.sampler.stopSampling;
  import lumio.utils.getQualifiedClassName;

  import vodi.geom.AABB;
  import vodi.geom.Mat23;
  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.phys.FluidProperties;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.shape.Shape;
  import vodi.space.Space;
  import vodi.util.BitmapDebug;

  public class bitmap_warm extends Sprite {
    private static function body(s:Space, type:BodyType, x:Number, y:Number, shape:Shape):Body {
      var b:Body = new Body(type, Vec2.weak(x, y));
      b.shapes.add(shape);
      b.space = s;
      return b;
    }

    private static function madeTypes():Array {
      var types:Array = [];
      for each (var sample:Sample in getSamples()) {
        var made:NewObjectSample = sample as NewObjectSample;
        if (made) types.push(getQualifiedClassName(made.type));
      }
      return types;
    }

    public function bitmap_warm() {
      var space:Space = new Space(Vec2.weak(0, 100));
      body(space, BodyType.STATIC, 0, 0, new Polygon(Polygon.rect(0, 150, 300, 10)));
      for (var k:int = 0; k < 4; ++k) body(space, BodyType.DYNAMIC, 30 + 40 * k, 135, new Polygon(Polygon.box(20, 20)));
      var zone:Shape = new Circle(30);
      zone.sensorEnabled = true;
      body(space, BodyType.STATIC, 220, 60, zone);
      var pool:Shape = new Polygon(Polygon.rect(0, 0, 60, 40));
      pool.fluidEnabled = true;
      pool.fluidProperties = new FluidProperties(1, 0);
      body(space, BodyType.STATIC, 20, 40, pool);
      body(space, BodyType.DYNAMIC, 220, 60, new Circle(5));
      body(space, BodyType.DYNAMIC, 50, 60, new Circle(5));
      for (k = 0; k < 30; ++k) space.step(1 / 60);

      var d:BitmapDebug = new BitmapDebug(400, 300);
      addChild(d.display);
      d.drawShapeDetail = d.drawBodyDetail = true;
      d.drawCollisionArbiters = d.drawFluidArbiters = d.drawSensorArbiters = true;
      d.transform = new Mat23(1.2, 0.1, -0.1, 1.2, 10, 5);
      var a:Vec2 = new Vec2(10, 10);
      var b:Vec2 = new Vec2(200, 120);
      var c:Vec2 = new Vec2(40, 200);
      var box:AABB = new AABB(20, 30, 50, 40);
      var ring:Vector.<Vec2> = Vector.<Vec2>([a, b, c, new Vec2(5, 150)]);
      var frame:int;
      for (frame = 0; frame < 34; ++frame) {
        if (frame == 4) {
          clearSamples();
          startSampling();
        }
        d.clear();
        d.draw(space);
        d.drawLine(a, b, 0xFF0000);
        d.drawCircle(b, 12, 0x00FF00);
        d.drawFilledCircle(c, 9, 0x0000FF);
        d.drawCurve(a, b, c, 0xFFFF00FF);
        d.drawSpring(a, c, 0xFFFFFF, 4, 5);
        d.drawFilledTriangle(a, b, c, 0xFF808080);
        d.drawAABB(box, 0x804020);
        d.drawPolygon(ring, 0x208040);
        d.drawFilledPolygon(ring, 0x402080);
        d.flush();
      }
      pauseSampling();
      var made:Array = madeTypes();
      trace("warm bitmap frames: arbiters", space.arbiters.length, "objects made", made.length, made.slice(0, 5).join(" "));
      stopSampling();
    }
  }
}

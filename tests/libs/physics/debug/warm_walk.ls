// A warm walk makes no object: once a vector drawer has drawn a stepped scene (bodies, compounds,
// collision, fluid and sensor arbiters) with every setting on, under a transform, with culling and
// without, its later draws take their working lists, iterators and vectors from what the first made
// and from the pools, counted by the sampler's new-object samples over 30 frames.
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

  import vodi.geom.Mat23;
  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.phys.Compound;
  import vodi.phys.FluidProperties;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.shape.Shape;
  import vodi.space.Space;
  import vodi.util.ShapeDebug;

  public class warm_walk extends Sprite {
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

    public function warm_walk() {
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
      var outer:Compound = new Compound();
      var inner:Compound = new Compound();
      new Body(BodyType.DYNAMIC, Vec2.weak(260, 100)).compound = outer;
      Body(outer.bodies.at(0)).shapes.add(new Circle(4));
      inner.compound = outer;
      outer.space = space;
      for (k = 0; k < 30; ++k) space.step(1 / 60);

      var d:ShapeDebug = new ShapeDebug(400, 300);
      addChild(d.display);
      d.drawShapeDetail = d.drawBodyDetail = d.drawConstraints = true;
      d.drawCollisionArbiters = d.drawFluidArbiters = d.drawSensorArbiters = true;
      d.transform = new Mat23(1.2, 0.1, -0.1, 1.2, 10, 5);
      var frame:int;
      for (frame = 0; frame < 4; ++frame) {
        d.cullingEnabled = frame % 2 == 1;
        d.drawBodyDetail = frame % 4 < 2;
        d.clear();
        d.draw(space);
      }
      clearSamples();
      startSampling();
      for (frame = 0; frame < 30; ++frame) {
        d.cullingEnabled = frame % 2 == 1;
        d.drawBodyDetail = frame % 4 < 2;
        d.clear();
        d.draw(space);
      }
      pauseSampling();
      var made:Array = madeTypes();
      trace("warm draws: arbiters", space.arbiters.length, "objects made", made.length, made.slice(0, 5).join(" "));
      stopSampling();
    }
  }
}

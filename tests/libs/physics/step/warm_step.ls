// A steady step makes no object: once a scene of stacked boxes and balls bouncing in a walled box has
// run a while, with sleep kept off, its steps (validation, pair finding, the narrow phase, the
// pre-step, the solver and the position update with its box synchronisation) take every record they
// need from their pools, counted by the sampler's new-object samples over 60 steps. A space's first
// steps, which fill the pools, show what the samples catch.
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

  import vodi.Config;
  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.phys.Material;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.space.Space;

  public class warm_step extends Sprite {
    private static function scene():Space {
      var s:Space = new Space(Vec2.weak(0, 600));
      var walls:Body = new Body(BodyType.STATIC);
      for each (var wall:Array in [[200, 410, 420, 20], [-10, 200, 20, 420], [410, 200, 20, 420]]) {
        walls.shapes.add(new Polygon(Polygon.box(wall[2], wall[3])).translate(Vec2.weak(wall[0], wall[1])));
      }
      walls.space = s;
      for (var k:int = 0; k < 5; k++) {
        var box:Body = new Body(BodyType.DYNAMIC, Vec2.weak(60, 380 - 40 * k));
        box.shapes.add(new Polygon(Polygon.box(40, 40)));
        box.space = s;
      }
      var bouncy:Material = new Material(0.9, 0.2, 0.3);
      for (k = 0; k < 12; k++) {
        var ball:Body = new Body(BodyType.DYNAMIC, Vec2.weak(150 + (k % 4) * 60, 100 + int(k / 4) * 60));
        ball.shapes.add(new Circle(8 + k % 3 * 4, null, bouncy));
        ball.velocity = Vec2.weak(200 - 37 * k, 50 * (k % 5) - 100);
        ball.space = s;
      }
      return s;
    }

    public function warm_step() {
      var delay:int = Config.sleepDelay;
      Config.sleepDelay = 1000000;
      var s:Space = scene();
      clearSamples();
      startSampling();
      for (var i:int = 0; i < 5; i++) s.step(1 / 60, 10, 10);
      pauseSampling();
      trace("first steps: objects made", madeTypes().length > 0);
      for (i = 0; i < 600; i++) s.step(1 / 60, 10, 10);
      var touching:int = s.vpp_inner.c_arbiters_true.length + s.vpp_inner.c_arbiters_false.length;
      clearSamples();
      startSampling();
      for (i = 0; i < 60; i++) s.step(1 / 60, 10, 10);
      pauseSampling();
      var made:Array = madeTypes();
      trace("steady steps: collisions", touching > 5, "objects made", made.length, made.slice(0, 5).join(" "));
      stopSampling();
      Config.sleepDelay = delay;
    }

    private static function madeTypes():Array {
      var types:Array = [];
      for each (var sample:Sample in getSamples()) {
        var made:NewObjectSample = sample as NewObjectSample;
        if (made) types.push(getQualifiedClassName(made.type));
      }
      return types;
    }
  }
}

// A steady step makes no object: once a scene has run a while, with sleep kept off, its steps
// (validation, pair finding, the narrow phase, the pre-step, the solver and the position update with
// its box synchronisation) take every record they need from their pools, counted by the sampler's
// new-object samples over the steps that follow. The scenes: stacked boxes and balls bouncing in a
// walled box; a pyramid of base 20 (210 boxes) standing on the ground; a rain of 100 boxes settled
// into a walled pit (the benchmark's rain, of fewer rows, dropped from lower). A space's first steps, which fill the pools, show what the samples catch.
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
    private static function box(s:Space, dynamic:Boolean, x:Number, y:Number, w:Number, h:Number):void {
      var b:Body = new Body(dynamic ? BodyType.DYNAMIC : BodyType.STATIC, Vec2.weak(x, y));
      b.shapes.add(new Polygon(Polygon.box(w, h), new Material(0, 0.5, 0.5, 1)));
      b.space = s;
    }

    private static function bouncing(s:Space):void {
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
    }

    // Rows of 20, 19, ... boxes of 20 px, 0.5 px apart sideways, each row centred on the one below.
    private static function pyramid(s:Space):void {
      box(s, false, 0, 10, 8000, 20);
      for (var row:int = 0; row < 20; row++) {
        var n:int = 20 - row;
        for (var i:int = 0; i < n; i++) box(s, true, (i - (n - 1) / 2) * 20.5, -10 - 20 * row, 20, 20);
      }
    }

    // Boxes of 10 px, 4 rows of 25 columns 24 px apart, each row shifted by 6 px from the one below,
    // dropped from 20 px above the floor of a pit 800 px wide.
    private static function rain(s:Space):void {
      box(s, false, 0, 10, 8000, 20);
      box(s, false, -410, -500, 20, 1000);
      box(s, false, 410, -500, 20, 1000);
      for (var row:int = 0; row < 4; row++) {
        for (var column:int = 0; column < 25; column++) box(s, true, -288 + 24 * column + 6 * (row % 2), -25 - 24 * row, 10, 10);
      }
    }

    // SCENES: name, build function, gravity, steps before the sampled ones, steps sampled.
    private static const SCENES:Array = [["bouncing", bouncing, 600, 600, 60], ["pyramid20", pyramid, 400, 30, 20],
                                          ["rain", rain, 400, 90, 20]];

    public function warm_step() {
      var delay:int = Config.sleepDelay;
      Config.sleepDelay = 1000000;
      for each (var scene:Array in SCENES) {
        var s:Space = new Space(Vec2.weak(0, scene[2]));
        scene[1](s);
        clearSamples();
        startSampling();
        for (var i:int = 0; i < 5; i++) s.step(1 / 60, 10, 10);
        pauseSampling();
        var first:Boolean = madeTypes().length > 0;
        for (i = 5; i < scene[3]; i++) s.step(1 / 60, 10, 10);
        var touching:int = s.vpp_inner.c_arbiters_true.length + s.vpp_inner.c_arbiters_false.length;
        clearSamples();
        startSampling();
        for (i = 0; i < scene[4]; i++) s.step(1 / 60, 10, 10);
        pauseSampling();
        var made:Array = madeTypes();
        trace(scene[0]);
        trace("first steps: objects made", first);
        trace("steady steps: collisions", touching > 5, "objects made", made.length, made.slice(0, 5).join(" "));
        stopSampling();
      }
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

// A steady step makes no object: once a scene has run a while, with sleep kept off, its steps
// (validation, pair finding, the narrow phase, the pre-step, the solver and the position update with
// its box synchronisation) take every record they need from their pools, counted by the sampler's
// new-object samples over the steps that follow. The scenes: stacked boxes and balls bouncing in a
// walled box; a pyramid of base 20 (210 boxes) standing on the ground; a rain of 100 boxes settled
// into a walled pit (the benchmark's rain, of fewer rows, dropped from lower). A space's first steps, which fill the pools, show what the samples catch.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;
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

    // SCENES: name, build function, gravity, steps before the sampled ones, steps sampled, steps a
    // frame (so that no frame's script runs long).
    private static const SCENES:Array = [["bouncing", bouncing, 600, 600, 60, 200], ["pyramid20", pyramid, 400, 30, 20, 10],
                                          ["rain", rain, 400, 90, 20, 10]];
    // The first steps and the last ones are sampled.
    private static const FIRST_STEPS:int = 5;

    private var delay:int;
    private var scene:int = -1;
    private var space:Space = null;
    private var step:int = 0;
    private var first:Boolean = false;
    private var touching:int = 0;

    public function warm_step() {
      delay = Config.sleepDelay;
      Config.sleepDelay = 1000000;
      addEventListener(Event.ENTER_FRAME, stepSome);
    }

    // Some steps of the scene under way (the next scene's first ones once it is done), sampled only
    // while they run.
    private function stepSome(event:Event):void {
      if (space == null && !nextScene()) return;
      var row:Array = SCENES[scene];
      var warm:int = row[3];
      var end:int = warm + row[4];
      for (var n:int = 0; n < row[5] && step < end; n++, step++) {
        if (step == FIRST_STEPS) {
          first = madeTypes().length > 0;
        } else if (step == warm) {
          touching = space.vpp_inner.c_arbiters_true.length + space.vpp_inner.c_arbiters_false.length;
          clearSamples();
        }
        var sampled:Boolean = step < FIRST_STEPS || step >= warm;
        if (sampled) startSampling();
        space.step(1 / 60, 10, 10);
        if (sampled) pauseSampling();
      }
      if (step < end) return;
      var made:Array = madeTypes();
      trace(row[0]);
      trace("first steps: objects made", first);
      trace("steady steps: collisions", touching > 5, "objects made", made.length, made.slice(0, 5).join(" "));
      stopSampling();
      space = null;
    }

    // The next scene's space, or false (the listener gone) after the last one.
    private function nextScene():Boolean {
      if (++scene == SCENES.length) {
        removeEventListener(Event.ENTER_FRAME, stepSome);
        Config.sleepDelay = delay;
        return false;
      }
      space = new Space(Vec2.weak(0, SCENES[scene][2]));
      SCENES[scene][1](space);
      step = 0;
      clearSamples();
      return true;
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

// Delivering callbacks makes no object: with BEGIN, ONGOING and END listeners and a pre-listener on
// every pair of bodies in a walled box of stacked boxes and bouncing balls (sleep kept off), the
// steady steps take every callback record, callback set and public callback object from their pools
// and reuse the callbacks' arbiter lists, while the handlers read their interactors and arbiters,
// walk the arbiters' contact views and read the space's and a body's arbiter views;
// counted by the sampler's new-object samples over 60 steps.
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
  import vodi.callbacks.CbEvent;
  import vodi.callbacks.CbType;
  import vodi.callbacks.InteractionCallback;
  import vodi.callbacks.InteractionListener;
  import vodi.callbacks.InteractionType;
  import vodi.callbacks.PreCallback;
  import vodi.callbacks.PreFlag;
  import vodi.callbacks.PreListener;
  import vodi.dynamics.CollisionArbiter;
  import vodi.dynamics.ContactIterator;
  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.phys.Material;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.space.Space;

  public class warm_delivery extends Sprite {
    private var heard:Array = [0, 0, 0, 0];
    private var touched:Number = 0;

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

    // Each handler also walks its arbiters' contacts and reads their positions, and the space's and
    // a body's arbiter views.
    private function counting(index:int, s:Space):Function {
      return function(cb:InteractionCallback):void {
        if (cb.int1 != null && cb.arbiters.length > 0) heard[index]++;
        for (var i:int = 0; i < cb.arbiters.length; i++) {
          var col:CollisionArbiter = cb.arbiters.at(i).collisionArbiter;
          if (col == null) continue;
          for (var it:ContactIterator = col.contacts.iterator(); it.hasNext();) touched += it.next().position.x;
        }
        touched += s.arbiters.length + cb.int1.castBody.arbiters.length;
      };
    }

    public function warm_delivery() {
      var delay:int = Config.sleepDelay;
      Config.sleepDelay = 1000000;
      var s:Space = scene();
      var events:Array = [CbEvent.BEGIN, CbEvent.ONGOING, CbEvent.END];
      for (var e:int = 0; e < 3; e++) {
        new InteractionListener(events[e], InteractionType.ANY, CbType.ANY_BODY, CbType.ANY_BODY, counting(e, s)).space = s;
      }
      new PreListener(InteractionType.COLLISION, CbType.ANY_BODY, CbType.ANY_BODY, function(cb:PreCallback):PreFlag {
        if (cb.arbiter != null) heard[3]++;
        return PreFlag.ACCEPT_ONCE;
      }).space = s;
      for (var i:int = 0; i < 600; i++) s.step(1 / 60, 10, 10);
      heard = [0, 0, 0, 0];
      clearSamples();
      startSampling();
      for (i = 0; i < 60; i++) s.step(1 / 60, 10, 10);
      pauseSampling();
      var made:Array = madeTypes();
      trace("steady steps: heard ONGOING", heard[1] > 100, "PRE", heard[3] > 100, "objects made", made.length,
            made.slice(0, 5).join(" "));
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

// CountScenes.h's scenes built with the library, printing the lines box2d_counts and chipmunk_counts
// print (the sizes and settings here must stay equal to those) for compare_counts.py: a BEGIN and an
// END listener on every pair of bodies count what the other engines' contact listeners count, the
// box's impulses are summed from its own impulse query after every step, and taking every body out
// ends what still touches. Sleeping is off (a delay beyond every run) and the world drags are 0.
package {
  import vodi.Config;
  import vodi.callbacks.CbEvent;
  import vodi.callbacks.CbType;
  import vodi.callbacks.InteractionCallback;
  import vodi.callbacks.InteractionListener;
  import vodi.callbacks.InteractionType;
  import vodi.geom.Vec2;
  import vodi.geom.Vec3;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.phys.Material;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.space.Space;

  public class counts {
    private static const GRAVITY:Number = 400;
    private static const FRICTION:Number = 0.5;
    private static const RAIN_STEPS:int = 180;
    private static const POUR_STEPS:int = 200;

    private var space:Space = null;
    private var begins:int = 0;
    private var ends:int = 0;

    private function scene():void {
      space = new Space(Vec2.weak(0, GRAVITY));
      space.worldLinearDrag = 0;
      space.worldAngularDrag = 0;
      begins = ends = 0;
      new InteractionListener(CbEvent.BEGIN, InteractionType.COLLISION, CbType.ANY_BODY, CbType.ANY_BODY,
                              function(cb:InteractionCallback):void { begins++; }).space = space;
      new InteractionListener(CbEvent.END, InteractionType.COLLISION, CbType.ANY_BODY, CbType.ANY_BODY,
                              function(cb:InteractionCallback):void { ends++; }).space = space;
    }

    private function add(dynamic:Boolean, x:Number, y:Number, shape:*):Body {
      var b:Body = new Body(dynamic ? BodyType.DYNAMIC : BodyType.STATIC, Vec2.weak(x, y));
      b.shapes.add(shape);
      b.space = space;
      return b;
    }

    private function box(dynamic:Boolean, x:Number, y:Number, hw:Number, hh:Number, angle:Number = 0):Body {
      var b:Body = add(dynamic, x, y, new Polygon(Polygon.box(2 * hw, 2 * hh), new Material(0, FRICTION, FRICTION, 1)));
      b.rotation = angle;
      return b;
    }

    private static function line(scene:String, statistic:String, value:Number):void {
      trace(scene + " " + statistic + " " + value);
    }

    private function finish(name:String):void {
      line(name, "begin", begins);
      line(name, "end", ends);
      line(name, "touching", begins - ends);
      while (space.bodies.length > 0) space.bodies.at(0).space = null;
      space.step(1 / 60, 10, 10);
      line(name, "end_after_removal", ends);
    }

    private function rain():void {
      scene();
      var container:Array = [box(false, 0, 400, 210, 10), box(false, -210, 200, 10, 210), box(false, 210, 200, 10, 210)];
      var mass:Number = 0;
      for (var i:int = 0; i < 500; i++) {
        var b:Body = add(true, -180 + (i % 25) * 15 + (int(i / 25) % 2) * 5, -200 + int(i / 25) * 15,
                         new Circle(6, null, new Material(0, FRICTION, FRICTION, 1)));
        mass += b.mass;
      }
      var impulse:Number = 0;
      for (i = 0; i < RAIN_STEPS; i++) {
        space.step(1 / 60, 10, 10);
        for each (var c:Body in container) {
          var v:Vec3 = c.totalImpulse();
          impulse += v.y;
          v.dispose();
        }
      }
      line("rain500", "box_impulse_over_weight", impulse / (mass * GRAVITY * RAIN_STEPS / 60));
      finish("rain500");
    }

    private function pour():void {
      scene();
      box(false, 0, 0, 300, 10, 30 * Math.PI / 180);
      box(false, 400, 200, 600, 10);
      for (var i:int = 0; i < 200; i++) box(true, -250 + (i % 10) * 12, -480 + int(i / 10) * 12, 5, 5);
      for (i = 0; i < POUR_STEPS; i++) space.step(1 / 60, 10, 10);
      finish("ramp200");
    }

    public function counts() {
      Config.sleepDelay = 1000000;
      rain();
      pour();
    }
  }
}
new counts();

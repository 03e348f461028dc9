// A space's gravity through its public vector: reading shows the current gravity, a new value wakes
// every body of the space (bodies in nested compounds too, sleeping ones with their islands) and gives
// kinematic bodies their delayed sleep, the same value wakes nothing; the world body is never woken.
package {
  import lumio.display.Sprite;

  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.phys.Compound;
  import vodi.shape.Polygon;
  import vodi.space.Space;

  public class gravity extends Sprite {
    private static function box(type:BodyType, x:Number):Body {
      var b:Body = new Body(type, Vec2.weak(x, 0));
      b.shapes.add(new Polygon(Polygon.box(10, 10)));
      return b;
    }

    private static function asleep(bodies:Array):String {
      var states:Array = [];
      for each (var b:Body in bodies) states.push(b.isSleeping);
      return states.join(" ");
    }

    public function gravity() {
      var space:Space = new Space(Vec2.weak(0, 0));
      space.worldLinearDrag = 0;
      space.worldAngularDrag = 0;
      var loose:Body = box(BodyType.DYNAMIC, 0);
      loose.space = space;
      var outer:Compound = new Compound();
      var inner:Compound = new Compound();
      var inOuter:Body = box(BodyType.DYNAMIC, 100);
      var inInner:Body = box(BodyType.DYNAMIC, 200);
      inOuter.compound = outer;
      inInner.compound = inner;
      inner.compound = outer;
      outer.space = space;
      var kinematic:Body = box(BodyType.KINEMATIC, 300);
      kinematic.space = space;
      var bodies:Array = [loose, inOuter, inInner];
      for (var i:int = 0; i < 200; i++) space.step(1 / 60);
      trace("at rest, asleep:", asleep(bodies), "gravity", space.gravity.x, space.gravity.y);

      var g:Vec2 = space.gravity;
      g.x = 0;
      g.y = 0;
      trace("the same gravity written: asleep", asleep(bodies), "same vector", space.gravity === g);
      space.gravity = Vec2.weak(0, 0);
      trace("the same gravity assigned: asleep", asleep(bodies));

      kinematic.vpp_inner.kinematicDelaySleep = false;
      var stamp:int = space.timeStamp;
      space.gravity = Vec2.weak(0, 600);
      trace("new gravity: asleep", asleep(bodies), "wake stamps one past the step's", loose.vpp_inner.component.waket - stamp,
            inInner.vpp_inner.component.waket - stamp, "kinematic delayed sleep", kinematic.vpp_inner.kinematicDelaySleep,
            "reads", space.gravity.x, space.gravity.y);
      space.step(1 / 60);
      trace("after a step the bodies fall:", loose.velocity.y > 0, inOuter.velocity.y > 0, inInner.velocity.y > 0);

      // The internal gravity changed behind the vector's back shows on the next read.
      space.vpp_inner.gravityy = -5;
      trace("read after an internal change:", space.gravity.y);
    }
  }
}

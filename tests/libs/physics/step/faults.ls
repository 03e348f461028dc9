// Inputs the step must survive soundly. A dynamic body with no mass or no inertia (no shapes, shapes of
// zero density, a mass fixed at 0) has an infinite inverse mass: the solver takes it as 0, so the
// body stays where it is and no NaN reaches it or the bodies that hit it, while a normal box resting
// on it keeps falling onto it and stopping. A listener that arrives while an interaction runs gives the
// pair its callback set at once, so the end is heard and frees the set; one that began with the
// listener present makes its set and frees it again once it ends. A static body moved, turned or
// integrated while in a space is met where it is now (the space places it again), not where it
// entered, and a body asleep on it wakes.
package {
  import lumio.display.Sprite;

  import vodi.callbacks.CbEvent;
  import vodi.callbacks.CbType;
  import vodi.callbacks.InteractionCallback;
  import vodi.callbacks.InteractionListener;
  import vodi.callbacks.InteractionType;
  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.phys.Material;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.space.Space;

  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.util.VPP_Flags;

  public class faults extends Sprite {
    private static function finite(b:Body):Boolean {
      var v:Array = [b.position.x, b.position.y, b.velocity.x, b.velocity.y, b.rotation, b.angularVel];
      for each (var x:Number in v) {
        if (!(x - x == 0)) return false;
      }
      return true;
    }

    private static function dynamicBox(s:Space, x:Number, y:Number, m:Material = null):Body {
      var b:Body = new Body(BodyType.DYNAMIC, Vec2.weak(x, y));
      b.shapes.add(new Polygon(Polygon.box(40, 40), m));
      b.space = s;
      return b;
    }

    public function faults() {
      massless();
      unsetEnds();
      movedStatic();
    }

    // A ball dropped at x from y = -200 onto the static body for 2 s: where it ends (a ball that
    // misses falls about 800 px).
    private static function dropBall(s:Space, x:Number):Body {
      var ball:Body = new Body(BodyType.DYNAMIC, Vec2.weak(x, -200));
      ball.shapes.add(new Circle(5));
      ball.space = s;
      return ball;
    }

    private function movedStatic():void {
      var cases:Array = [
        ["turned upright (100 x 20 to 20 x 100)", function(b:Body):void { b.rotation = Math.PI / 2; }, [0, 30]],
        ["moved 200 px right", function(b:Body):void { b.position = Vec2.weak(200, 0); }, [0, 200]],
        ["integrated 1 s at 200 px/s right", function(b:Body):void {
          b.velocity = Vec2.weak(200, 0);
          b.integrate(1);
          b.velocity = Vec2.weak(0, 0);
        }, [0, 200]]];
      for each (var c:Array in cases) {
        for each (var before:Boolean in [true, false]) {
          var s:Space = new Space(Vec2.weak(0, 400));
          var wall:Body = new Body(BodyType.STATIC);
          wall.shapes.add(new Polygon(Polygon.box(100, 20)));
          if (before) c[1](wall);
          wall.space = s;
          if (!before) c[1](wall);
          var balls:Array = [dropBall(s, c[2][0]), dropBall(s, c[2][1])];
          for (var i:int = 0; i < 120; i++) s.step(1 / 60);
          trace(c[0], before ? "before entering:" : "inside the space:", "balls at x", c[2][0], "and", c[2][1], "end at y",
                Math.round(balls[0].position.y), Math.round(balls[1].position.y));
        }
      }
      s = new Space(Vec2.weak(0, 400));
      var floor:Body = new Body(BodyType.STATIC, Vec2.weak(0, 10));
      floor.shapes.add(new Polygon(Polygon.box(400, 20)));
      floor.space = s;
      var box:Body = dynamicBox(s, 0, -20);
      for (i = 0; i < 600 && !box.isSleeping; i++) s.step(1 / 60);
      var slept:Boolean = box.isSleeping;
      floor.position = Vec2.weak(0, 110);
      var woke:Boolean = !box.isSleeping;
      for (i = 0; i < 120; i++) s.step(1 / 60);
      trace("a box asleep on a floor moved 100 px down: slept", slept, "woke", woke, "rests on it again",
            Math.abs(box.position.y - 80) < 1 && Math.abs(box.velocity.y) < 1);
    }

    private function massless():void {
      var cases:Array = [
        ["no shapes", function(b:Body):void { b.shapes.clear(); }],
        ["zero density", function(b:Body):void {}],
        ["mass fixed at 0", function(b:Body):void {
          var inner:VPP_Body = b.vpp_inner;
          inner.massMode = VPP_Flags.id_MassMode_FIXED;
          inner.cmass = 0;
          inner.inertiaMode = VPP_Flags.id_InertiaMode_FIXED;
          inner.cinertia = 0;
          inner.invalidate_mass();
          inner.invalidate_inertia();
        }]];
      for each (var c:Array in cases) {
        var s:Space = new Space(Vec2.weak(0, 600));
        var light:Body = dynamicBox(s, 0, 300, c[0] == "zero density" ? new Material(0, 1, 2, 0) : null);
        c[1](light);
        var onTop:Body = dynamicBox(s, 0, 200);
        var hit:Body = new Body(BodyType.DYNAMIC, Vec2.weak(-100, 300));
        hit.shapes.add(new Circle(10));
        hit.velocity = Vec2.weak(300, 0);
        hit.space = s;
        var sound:Boolean = true;
        for (var i:int = 0; i < 120; i++) {
          s.step(1 / 60);
          if (!finite(light) || !finite(onTop) || !finite(hit)) sound = false;
        }
        var stops:String = light.shapes.length == 0 ? "nothing to hit" :
            "the box on it rests " + (onTop.position.y < 261 && onTop.velocity.y < 1) + ", the ball stops short of it " +
            (hit.position.x < 0);
        trace(c[0] + ": no NaN", sound, "the massless body stays", light.position.x, light.position.y, light.velocity.y,
              light.angularVel, stops);
      }
    }

    private function unsetEnds():void {
      var s:Space = new Space();
      s.worldLinearDrag = 0;
      var kind:CbType = new CbType();
      var a:Body = dynamicBox(s, 0, 0);
      var b:Body = dynamicBox(s, 39, 0);
      a.cbTypes.add(kind);
      b.cbTypes.add(kind);
      s.step(1 / 60);
      var heard:Array = [];
      var hear:Function = function(cb:InteractionCallback):void { heard.push(String(cb.event)); };
      new InteractionListener(CbEvent.END, InteractionType.COLLISION, kind, kind, hear).space = s;
      new InteractionListener(CbEvent.BEGIN, InteractionType.COLLISION, kind, kind, hear).space = s;
      trace("a listener arriving mid-contact: the running pair's set made", a.vpp_inner.cbsets.length, "listing the arbiter",
            a.vpp_inner.cbsets.head.elt.arbiters.length);
      b.velocity = Vec2.weak(300, 0);
      for (var i:int = 0; i < 10; i++) s.step(1 / 60);
      trace("its end: heard", heard.join(" "), "the set freed", a.vpp_inner.cbsets.length, s.vpp_inner.callbackset_list.length);

      b.velocity = Vec2.weak(-300, 0);
      var seen:int = 0;
      for (i = 0; i < 30 && seen == 0; i++) {
        s.step(1 / 60);
        seen = a.vpp_inner.cbsets.length;
      }
      trace("a begin with the listener: its set made", seen, "listing the arbiter", a.vpp_inner.cbsets.head.elt.arbiters.length);
      b.velocity = Vec2.weak(300, 0);
      a.velocity = Vec2.weak(-300, 0);
      for (i = 0; i < 10; i++) s.step(1 / 60);
      trace("its end: heard", heard.join(" "), "the set freed", a.vpp_inner.cbsets.length, s.vpp_inner.callbackset_list.length);
    }
  }
}

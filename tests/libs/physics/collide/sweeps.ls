// Sweeps of posed bodies over a step of 1: a circle moving onto a square's face (the time it touches),
// a pair already overlapping while approaching (time 0), apart and moving apart (-1 after one
// measure), stopping short of each other (the end of the step decides -1) or meeting exactly at its
// end (1), an advance below 1e-6 raised to it, a spinning off-centre circle that gives up after 40
// advances, a pair within the threshold sliding apart (slipped, then -1), the dynamic sweep's early
// reject of slow pairs and its convex-cast form, both bodies moving, and the motion itself: a turn
// by sine and cosine and by the small-turn series, no turn without angular velocity, and a second
// advance to the same time changing nothing.
package {
  import doubles.TestBody;

  import lumio.display.Sprite;

  import vodi.geom.Vec2;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.shape.Shape;

  import vpp_vodi.geom.VPP_Geom;
  import vpp_vodi.geom.VPP_SweepDistance;
  import vpp_vodi.geom.VPP_SweepMotion;
  import vpp_vodi.geom.VPP_ToiEvent;
  import vpp_vodi.shape.VPP_Shape;

  public class sweeps extends Sprite {
    // A shape on a body at (x, y) moving with (vx, vy) and turning with w (its angular and sweep
    // angular velocity).
    private static function moving(shape:Shape, x:Number, y:Number, vx:Number = 0, vy:Number = 0, w:Number = 0):VPP_Shape {
      var b:TestBody = new TestBody(x, y, 0);
      b.attach(shape);
      b.validate_axis();
      b.velx = vx;
      b.vely = vy;
      b.angvel = w;
      b.sweep_angvel = w;
      VPP_Geom.validateShape(shape.vpp_inner);
      shape.vpp_inner.validate_sweepRadius();
      return shape.vpp_inner;
    }

    private static function n(x:Number):Number {
      var r:Number = Math.round(x * 1e9) / 1e9;
      return r == 0 ? 0 : r;
    }

    private static function event(s1:VPP_Shape, s2:VPP_Shape):VPP_ToiEvent {
      var e:VPP_ToiEvent = new VPP_ToiEvent();
      e.s1 = s1;
      e.s2 = s2;
      return e;
    }

    private static function told(label:String, e:VPP_ToiEvent):void {
      var b1:TestBody = e.s1.body as TestBody;
      var b2:TestBody = e.s2.body as TestBody;
      trace(label + ": toi", n(e.toi), "failed", e.failed, "slipped", e.slipped, "times", n(b1.sweepTime), n(b2.sweepTime),
            "at", n(b1.posx), n(b2.posx));
    }

    public function sweeps() {
      var square:Shape = new Polygon(Polygon.box(2, 2));
      var statics:Array = [
        ["circle onto the square's face", moving(new Circle(0.5), -5, 0, 10), moving(square, 0, 0), 0],
        ["overlapping and approaching", moving(new Circle(1), 0, 0, 10), moving(new Circle(1), 1.9, 0), 0],
        ["apart and moving apart", moving(new Circle(1), 0, 0, -10), moving(new Circle(1), 3, 0), 0],
        ["stopping short", moving(new Circle(1), 0, 0, 1), moving(new Circle(1), 7, 0), 0],
        ["meeting at the step's end", moving(new Polygon(Polygon.box(2, 2)), 0, 0, 1), moving(new Polygon(Polygon.box(2, 2)), 3, 0), 0],
        ["advance below 1e-6", moving(new Circle(1), 0, 0, 1e6), moving(new Circle(1), 2.06, 0), 0],
        ["spinning off-centre circle", moving(new Circle(0.5, Vec2.get(1, 0)), 0, 0, 0, 0, 1000), moving(new Circle(0.5), 5, 0), 0],
        ["sliding apart within the threshold", moving(new Circle(1), 0, 0, -1), moving(new Circle(1), 2.04, 0), 0],
        ["the slope of the simulation", moving(new Circle(0.5), -5, 0, 10), moving(new Polygon(Polygon.box(2, 2)), 0, 0), 0.5]
      ];
      for each (var c:Array in statics) {
        var e:VPP_ToiEvent = event(c[1], c[2]);
        VPP_SweepDistance.staticSweep(e, 1, 0, c[3]);
        told("static, " + c[0], e);
      }

      var dynamics:Array = [
        ["slow pair", moving(new Circle(1), 0, 0, 5), moving(new Circle(1), 2.04, 0, -1), false, false],
        ["slow pair, kinematic", moving(new Circle(1), 0, 0, 5), moving(new Circle(1), 4, 0, -1), false, true],
        ["slow pair sliding apart, convex cast", moving(new Circle(1), 0, 0, -1), moving(new Circle(1), 2.04, 0, 1), true, false],
        ["head-on, both moving", moving(new Circle(0.5), -10, 0, 20), moving(new Polygon(Polygon.box(2, 2)), 10, 0, -20), false, false],
        ["crossing paths", moving(new Circle(0.5), -10, 0, 30), moving(new Circle(0.5), 0, -10, 0, 30), false, false]
      ];
      for each (c in dynamics) {
        e = event(c[1], c[2]);
        e.kinematic = c[4];
        VPP_SweepDistance.dynamicSweep(e, 1, 0, 0, c[3]);
        told("dynamic, " + c[0], e);
      }

      var body:TestBody = new TestBody(0, 0, 0);
      body.validate_axis();
      body.angvel = 1;
      for each (var w:Number in [2, 0.005]) {
        body.sweep_angvel = w;
        VPP_SweepMotion.advanceToSweepTime(body, body.sweepTime + 1);
        trace("turn by", w, "to", n(body.rot), "sine", n(body.axisx), "against", n(Math.sin(body.rot)), "cosine", n(body.axisy),
              "against", n(Math.cos(body.rot)));
      }
      body.angvel = 0;
      body.sweep_angvel = 3;
      body.velx = 2;
      var rot:Number = body.rot;
      VPP_SweepMotion.advanceToSweepTime(body, body.sweepTime + 0.5);
      trace("no angular velocity: turned", body.rot != rot, "moved to", n(body.posx), "time", body.sweepTime);
      VPP_SweepMotion.advanceToSweepTime(body, body.sweepTime);
      trace("the same time again: at", n(body.posx), "time", body.sweepTime);
    }
  }
}

// The arbiter marks shared by every drawer, as the figure operations they call (doubles.FigureLog):
// a stepped scene with a box resting on a floor (two contacts), a ball on it (one contact), a ball
// in a sensor and a ball in a fluid, drawn by each switch alone and all together, under a scale;
// the two-contact band for contacts pinned in both orders; the mark colours over three backgrounds.
package {
  import lumio.display.Sprite;

  import doubles.FigureLog;

  import vodi.dynamics.Arbiter;
  import vodi.dynamics.ArbiterIterator;
  import vodi.geom.Mat23;
  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.phys.FluidProperties;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.shape.Shape;
  import vodi.space.Space;
  import vodi.util.Debug;

  import vpp_vodi.dynamics.VPP_ColArbiter;
  import vpp_vodi.dynamics.VPP_Contact;
  import vpp_vodi.util.VPP_DebugArbiter;
  import vpp_vodi.util.VPP_DebugColours;

  public class arbiters extends Sprite {
    private static function body(s:Space, type:BodyType, x:Number, y:Number, shape:Shape):Body {
      var b:Body = new Body(type, Vec2.weak(x, y));
      b.shapes.add(shape);
      b.space = s;
      return b;
    }

    private static function show(label:String, log:FigureLog, object:*):void {
      log.draw_object(object);
      trace(label + ":\n" + log.take());
    }

    private static function rgb(c:int):String {
      return "(" + ((c >> 16) & 0xFF) + ", " + ((c >> 8) & 0xFF) + ", " + (c & 0xFF) + ")";
    }

    // The space's collision arbiter with `count` contacts.
    private static function collision(space:Space, count:int):Arbiter {
      for (var it:ArbiterIterator = space.arbiters.iterator(); it.hasNext();) {
        var a:Arbiter = it.next();
        if (a.isCollisionArbiter() && a.collisionArbiter.contacts.length == count) return a;
      }
      return null;
    }

    // Pins a collision arbiter's normal as its public side shows it (the engine's, turned when the
    // pair order is the other way) and its contacts' positions (in chain order).
    private static function pin(a:Arbiter, nx:Number, ny:Number, points:Array):void {
      var inner:VPP_ColArbiter = a.vpp_inner.colarb;
      inner.nx = nx;
      inner.ny = ny;
      if (a.collisionArbiter.normal.x != nx || a.collisionArbiter.normal.y != ny) {
        inner.nx = -nx;
        inner.ny = -ny;
      }
      var c:VPP_Contact = inner.contacts.next;
      for each (var p:Array in points) {
        c.px = p[0];
        c.py = p[1];
        c = c.next;
      }
    }

    public function arbiters() {
      var space:Space = new Space();
      body(space, BodyType.STATIC, 0, 0, new Polygon(Polygon.rect(-50, 10, 100, 10)));
      body(space, BodyType.DYNAMIC, 0, 8.5, new Polygon(Polygon.box(4, 4)));
      body(space, BodyType.DYNAMIC, 20, 9.5, new Circle(1));
      var zone:Shape = new Circle(5);
      zone.sensorEnabled = true;
      body(space, BodyType.STATIC, -30, -20, zone);
      body(space, BodyType.DYNAMIC, -27, -20, new Circle(2));
      var pool:Shape = new Circle(5);
      pool.fluidEnabled = true;
      pool.fluidProperties = new FluidProperties(1, 0);
      body(space, BodyType.STATIC, 30, -20, pool);
      body(space, BodyType.DYNAMIC, 32, -20, new Circle(2));
      space.step(1 / 60);
      trace("arbiters", space.arbiters.length);

      var log:FigureLog = new FigureLog(100, 100);
      var g:Debug = log.drawer;
      g.drawBodies = false;
      show("no arbiter switch", log, space);
      for each (var only:String in ["drawCollisionArbiters", "drawFluidArbiters", "drawSensorArbiters"]) {
        g[only] = true;
        show(only + " alone", log, space);
        g[only] = false;
      }
      g.drawCollisionArbiters = g.drawFluidArbiters = g.drawSensorArbiters = true;
      g.transform = new Mat23(2, 0, 0, 2, 100, 50);
      show("all, scaled by 2 (radii kept)", log, space);
      g.transform = new Mat23();

      // Two contacts at (0, 0) and (10, 0) with the normal (0, 1), in both orders: the band's
      // offsets move its ends toward the other contact, and the colours change sides with the order.
      var two:Arbiter = collision(space, 2);
      pin(two, 0, 1, [[0, 0], [10, 0]]);
      VPP_DebugArbiter.draw(log, two, null, true);
      trace("band:\n" + log.take());
      pin(two, 0, 1, [[10, 0], [0, 0]]);
      VPP_DebugArbiter.draw(log, two, null, true);
      trace("band, contacts swapped:\n" + log.take());
      pin(two, 0, 1, [[4, 4], [4, 4]]);
      VPP_DebugArbiter.draw(log, two, null, true);
      trace("band, contacts together:\n" + log.take());
      var one:Arbiter = collision(space, 1);
      pin(one, 0, 1, [[10, 10]]);
      VPP_DebugArbiter.draw(log, one, null, true);
      trace("one contact:\n" + log.take());
      VPP_DebugArbiter.draw(log, one, new Mat23(3, 0, 0, 3, 0, 0).vpp_inner, true);
      trace("one contact, a matrix but no transform:\n" + log.take());
      g.drawCollisionArbiters = false;
      VPP_DebugArbiter.draw(log, one, null, true);
      trace("switched off: [" + log.take() + "]");

      // The mark colours: sensor line, fluid circle and first band segment, second band segment,
      // single-contact circle, normal line.
      for each (var bg:int in [0x333333, 0x000000, 0xFFFFFF]) {
        var marks:Array = [];
        for each (var base:int in [0x00FF00, 0x0000FF, 0xFF0000, 0xFF00FF]) {
          marks.push(rgb(VPP_DebugColours.mark(bg, base)));
        }
        marks.push(rgb(VPP_DebugColours.normal(bg)));
        trace("marks over " + bg.toString(16) + ":", marks.join(" "),
              (VPP_DebugColours.normal(bg) >>> 24).toString(16));
      }
    }
  }
}

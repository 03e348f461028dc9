// The world walk and arbiter marks shared by every drawer, as the figure operations they call
// (doubles.FigureLog), and a vector drawer's warm draws making no object.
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

  import doubles.FigureLog;
  import doubles.TestConstraint;

  import testsupport.attempt;

  import vodi.dynamics.Arbiter;
  import vodi.dynamics.ArbiterIterator;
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
  import vodi.util.Debug;
  import vodi.util.ShapeDebug;

  import vpp_vodi.dynamics.VPP_ColArbiter;
  import vpp_vodi.dynamics.VPP_Contact;
  import vpp_vodi.util.VPP_DebugArbiter;
  import vpp_vodi.util.VPP_DebugColours;

  public class walks extends Sprite {
    // A dynamic ball of radius 2, in a space when one is given.
    private static function ball(x:Number, y:Number, space:Space = null):Body {
      var b:Body = new Body(BodyType.DYNAMIC, Vec2.weak(x, y));
      b.shapes.add(new Circle(2));
      if (space != null) b.space = space;
      return b;
    }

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

    // "colour 0xFFRRGGBB" as "(red, green, blue)".
    private static function channels(line:String):String {
      return rgb(uint(line.substr(7)));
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

    private static function madeTypes():Array {
      var types:Array = [];
      for each (var sample:Sample in getSamples()) {
        var made:NewObjectSample = sample as NewObjectSample;
        if (made) types.push(getQualifiedClassName(made.type));
      }
      return types;
    }

    public function walks() {
      walk();
      arbiters();
      warmWalk();
    }

    // The world walk shared by every drawer, as the figure operations it calls (doubles.FigureLog): a
    // body's shapes with their colours, angle indicators and details, under no transform and under a
    // scale with a turn; colour functions; a shape without a body; a space's bodies, nested compounds,
    // hidden bodies and culling with and without body detail; a compound drawn directly; a sleeping
    // body's tone; the built-in colours of ids; the values `draw` ignores. Colours carry 0xFF in the top byte.
    private function walk():void {
      var log:FigureLog = new FigureLog(100, 100);
      var g:Debug = log.drawer;

      // A body at (10, 20) turned a quarter turn, with a circle of radius 5 and a 4 x 2 box.
      var b:Body = new Body(BodyType.DYNAMIC, Vec2.weak(10, 20));
      b.rotation = Math.PI / 2;
      b.shapes.add(new Circle(5));
      b.shapes.add(new Polygon(Polygon.rect(0, 0, 4, 2)));
      trace("ids", b.id, b.shapes.at(0).id, b.shapes.at(1).id);
      show("shapes with angle indicators", log, b);
      g.drawShapeAngleIndicators = false;
      show("without angle indicators", log, b.shapes.at(1));
      g.drawShapeDetail = true;
      g.drawBodyDetail = true;
      show("shape and body detail", log, b);
      g.drawShapeAngleIndicators = true;
      g.transform = new Mat23(0, -2, 2, 0, 60, -10);
      show("turned and scaled by 2", log, b);
      g.transform = new Mat23();
      g.drawShapeDetail = false;

      var bare:Body = new Body(BodyType.STATIC, Vec2.weak(3, 4));
      show("body detail without shapes", log, bare);
      g.drawBodyDetail = false;

      // Colour functions: a fraction truncated, a value past 32 bits wrapped, only the low three bytes
      // used; an error out of one ends the draw.
      g.colour = function (id:int):Number { return 0x10FF8000 + 0.75; };
      show("colour function", log, b.shapes.at(0));
      g.colour = function (id:int):Number { return 0x1000000FF + 0x100000000 * 3; };
      show("wrapped colour", log, b.shapes.at(0));
      var asked:Array = [];
      var loose:Shape = new Circle(1);
      g.colour = function (id:int):int { asked.push(id == loose.id); return 0; };
      show("shape without a body", log, loose);
      trace("colour asked", asked);
      g.colour = function (id:int):int { throw new Error("no colour for " + (id == b.id ? "the body" : "a shape")); };
      attempt("throwing colour function", function ():* { log.draw_object(b); return log.take(); });
      g.colour = null;

      // A space: bodies in list order, then compounds from the stack (the outer compound's body,
      // then its children's, the later child first), a hidden body left out.
      var space:Space = new Space();
      var first:Body = ball(10, 10, space);
      var hidden:Body = ball(20, 10, space);
      hidden.debugDraw = false;
      var outer:Compound = new Compound();
      var inner1:Compound = new Compound();
      var inner2:Compound = new Compound();
      ball(30, 10).compound = outer;
      ball(40, 10).compound = inner1;
      ball(50, 10).compound = inner2;
      inner1.compound = outer;
      inner2.compound = outer;
      outer.space = space;
      g.drawShapeAngleIndicators = false;
      show("space", log, space);
      show("compound drawn directly (children first)", log, outer);
      g.drawBodies = false;
      show("space without bodies", log, space);
      show("compound without bodies", log, outer);
      g.drawBodies = true;

      // Culling against the drawer's world rectangle, here x from 5 to 25: the shapes found, or
      // with body detail the bodies found, whole.
      var wide:Body = ball(120, 60, space);
      wide.shapes.add(new Polygon(Polygon.rect(-90, -1, 2, 2)));
      g.transform = new Mat23(1, 0, 0, 1, -25, 0);
      g.transform.a = 5;
      trace("world rectangle", log.iport.minx, log.iport.maxx);
      g.cullingEnabled = true;
      show("culled shapes", log, space);
      g.drawBodyDetail = true;
      g.transform = new Mat23(1, 0, 0, 1, 0, 0);
      g.transform.setAs(1, 0, 0, 1, -25, -59);
      show("culled bodies", log, space);
      g.cullingEnabled = false;
      g.drawBodyDetail = false;
      g.transform = new Mat23();

      // The built-in colours of ids, as (red, green, blue).
      for each (var id:int in [0, 1, 2, 499, 500, 1000, 1001]) {
        var c:int = VPP_DebugColours.identity(null, id);
        trace("id", id, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
      }

      // Tones and details of a body whose id colours white and of its shape coloured as id 1 is,
      // awake, then asleep in a space over white and over black.
      var sleeper:Space = new Space();
      var asleep:Body = ball(0, 0, sleeper);
      var white:int = VPP_DebugColours.identity(null, 0);
      var one:int = VPP_DebugColours.identity(null, 1);
      g.colour = function (id:int):int { return id == asleep.id ? white : one; };
      g.drawBodyDetail = true;
      for each (var bg:int in [0xFFFFFF, 0xFFFFFF, 0x000000]) {
        g.bgColour = bg;
        log.draw_object(asleep);
        trace((asleep.vpp_inner.component.sleeping ? "asleep over " : "awake over ") + bg.toString(16) + ":",
              channels(log.lines[0]), "detail", channels(log.lines[2]));
        log.take();
        asleep.vpp_inner.component.sleeping = true;
      }
      g.colour = function (id:int):int { return 0; };
      log.draw_object(asleep);
      trace("black body asleep over black: detail", channels(log.lines[2]));
      log.take();
      g.colour = null;
      g.bgColour = 0x333333;
      g.drawBodyDetail = false;

      // What draw ignores: null, other values, a constraint (whose own drawing is empty).
      g.drawConstraints = true;
      show("ignored", log, null);
      show("ignored", log, 12);
      show("ignored", log, new TestConstraint(first, hidden));
    }

    // The arbiter marks shared by every drawer, as the figure operations they call (doubles.FigureLog):
    // a stepped scene with a box resting on a floor (two contacts), a ball on it (one contact), a ball
    // in a sensor and a ball in a fluid, drawn by each switch alone and all together, under a scale;
    // the two-contact band for contacts pinned in both orders; the mark colours over three backgrounds.
    private function arbiters():void {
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

    // A warm walk makes no object: once a vector drawer has drawn a stepped scene (bodies, compounds,
    // collision, fluid and sensor arbiters) with every setting on, under a transform, with culling and
    // without, its later draws take their working lists, iterators and vectors from what the first made
    // and from the pools, counted by the sampler's new-object samples over 30 frames.
    private function warmWalk():void {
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

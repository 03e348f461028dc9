// The world walk shared by every drawer, as the figure operations it calls (doubles.FigureLog): a
// body's shapes with their colours, angle indicators and details, under no transform and under a
// scale with a turn; colour functions; a shape without a body; a space's bodies, nested compounds,
// hidden bodies and culling with and without body detail; a compound drawn directly; a sleeping
// body's tone; the built-in colours of ids; the values `draw` ignores. Colours carry 0xFF in the top byte.
package {
  import lumio.display.Sprite;

  import doubles.FigureLog;
  import doubles.TestConstraint;

  import testsupport.attempt;

  import vodi.geom.Mat23;
  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.phys.Compound;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.shape.Shape;
  import vodi.space.Space;
  import vodi.util.Debug;

  import vpp_vodi.util.VPP_DebugColours;

  public class walk extends Sprite {
    private static function body(x:Number, y:Number, space:Space = null):Body {
      var b:Body = new Body(BodyType.DYNAMIC, Vec2.weak(x, y));
      b.shapes.add(new Circle(2));
      if (space != null) b.space = space;
      return b;
    }

    // "colour 0xFFRRGGBB" as "(red, green, blue)".
    private static function channels(line:String):String {
      var c:uint = uint(line.substr(7));
      return "(" + ((c >> 16) & 0xFF) + ", " + ((c >> 8) & 0xFF) + ", " + (c & 0xFF) + ")";
    }

    private static function show(label:String, log:FigureLog, object:*):void {
      log.draw_object(object);
      trace(label + ":\n" + log.take());
    }

    public function walk() {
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
      var first:Body = body(10, 10, space);
      var hidden:Body = body(20, 10, space);
      hidden.debugDraw = false;
      var outer:Compound = new Compound();
      var inner1:Compound = new Compound();
      var inner2:Compound = new Compound();
      body(30, 10).compound = outer;
      body(40, 10).compound = inner1;
      body(50, 10).compound = inner2;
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
      var wide:Body = body(120, 60, space);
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
      var asleep:Body = body(0, 0, sleeper);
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
  }
}

// A stepped physics world drawn by the bitmap drawer with every detail and arbiter mark, without a
// transform and under a turn, a scale and a translation, and the same walk's figures as whole-pixel
// primitives (doubles.PixelFigures) for bitmap_oracle (see bitmap_oracle.sh): its canvas read back
// from the BitmapData against cairo without anti-aliasing and against the rasterisers' walks step by
// step. Then the walk's pen and colour rules on small cases: centre marks, a tiny circle shape, a
// fluid arbiter's centroid with and without a scale, a compound, and objects that draw nothing.
package {
  import lumio.display.Bitmap;
  import lumio.display.BitmapData;
  import lumio.display.Sprite;

  import doubles.PixelFigures;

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
  import vodi.util.BitmapDebug;
  import vodi.util.Debug;

  import vpp_vodi.util.VPP_BitmapDebug;

  public class bitmap_world extends Sprite {
    private static const BG:int = 0x333333;

    private static function body(s:Space, type:BodyType, x:Number, y:Number, shape:Shape, turn:Number = 0):Body {
      var b:Body = new Body(type, Vec2.weak(x, y));
      b.rotation = turn;
      b.shapes.add(shape);
      b.space = s;
      return b;
    }

    private static function world():Space {
      var space:Space = new Space(Vec2.weak(0, 300));
      body(space, BodyType.STATIC, 0, 0, new Polygon(Polygon.rect(0, 150, 240, 12)));
      body(space, BodyType.DYNAMIC, 40, 138.5, new Polygon(Polygon.box(30, 24)));
      body(space, BodyType.DYNAMIC, 100, 140.5, new Circle(10));
      body(space, BodyType.DYNAMIC, 150, 120, new Polygon(Polygon.regular(14, 14, 5)), 0.4);
      body(space, BodyType.DYNAMIC, 185, 135, new Polygon(Polygon.box(16, 30)), 0.2);
      body(space, BodyType.DYNAMIC, 120, 100, new Circle(0.2));
      var zone:Shape = new Circle(22);
      zone.sensorEnabled = true;
      body(space, BodyType.STATIC, 200, 60, zone);
      body(space, BodyType.DYNAMIC, 210, 66, new Circle(6));
      var pool:Shape = new Polygon(Polygon.rect(0, 0, 50, 30));
      pool.fluidEnabled = true;
      pool.fluidProperties = new FluidProperties(1, 0);
      body(space, BodyType.STATIC, 20, 40, pool);
      body(space, BodyType.DYNAMIC, 45, 52, new Circle(8), 1.1);
      for (var i:int = 0; i < 20; ++i) space.step(1 / 60);
      return space;
    }

    private static function settings(d:Debug):void {
      d.drawCollisionArbiters = d.drawFluidArbiters = d.drawSensorArbiters = true;
      d.drawBodyDetail = d.drawShapeDetail = true;
    }

    private static function pixels(d:BitmapDebug):void {
      d.flush();
      var words:Vector.<uint> = Bitmap(d.display).bitmapData.getVector(Bitmap(d.display).bitmapData.rect);
      var runs:Array = [];
      var count:int = 0;
      for (var i:int = 0; i < words.length; i++) {
        count++;
        if (i + 1 == words.length || words[i + 1] != words[i]) {
          runs.push(count + "*" + words[i].toString(16));
          count = 0;
        }
      }
      trace("pixels", runs.join(" "));
    }

    // The world drawn by both, judged both ways.
    private static function judged(space:Space, label:String, transform:Mat23):void {
      var figures:PixelFigures = new PixelFigures(400, 300, BG);
      var d:BitmapDebug = new BitmapDebug(400, 300, BG);
      settings(figures.drawer);
      settings(d);
      if (transform != null) {
        figures.drawer.transform = transform;
        d.transform = transform;
      }
      // A first walk brings what the walk reads up to date (bodies' previous positions among it), so
      // that both walks below see the same world.
      d.draw(space);
      trace("canvas", 400, 300, uint(0xFF000000 | BG).toString(16));
      figures.drawer.vpp_inner.draw_object(space);
      d.clear();
      d.draw(space);
      pixels(d);
      trace("cairo", label);
      trace("exact", label);
    }

    // The pen (rounded) and the colour's channels after a call.
    private static function pen(d:BitmapDebug):String {
      var inner:VPP_BitmapDebug = d.vpp_inner_zn;
      var c:int = inner.colour;
      return "pen (" + int(inner.pen_x + 0.5) + ", " + int(inner.pen_y + 0.5) + ") colour (" + ((c >> 16) & 0xFF) + ", " +
             ((c >> 8) & 0xFF) + ", " + (c & 0xFF) + ") top 0x" + ((c >> 24) & 0xFF).toString(16);
    }

    // The drawn pixels of a small canvas as (x, y) pairs.
    private static function drawn(d:BitmapDebug):String {
      d.flush();
      var shown:BitmapData = Bitmap(d.display).bitmapData;
      var found:Array = [];
      for (var y:int = 0; y < shown.height; y++) {
        for (var x:int = 0; x < shown.width; x++) {
          if (shown.getPixel32(x, y) != uint(0xFF000000 | BG)) found.push("(" + x + ", " + y + ")");
        }
      }
      return found.join(" ");
    }

    public function bitmap_world() {
      var space:Space = world();
      judged(space, "world", null);
      judged(space, "world turned, scaled by 1.6 and moved", new Mat23(1.58, 0.25, -0.25, 1.58, 40, -30));

      // A body with body detail: its centre mark (the eight pixels round its rounded centre, the centre
      // itself left), and the pen at its rounded position, the colour its detail colour.
      var small:Space = new Space(Vec2.weak(0, 0));
      var ball:Body = body(small, BodyType.DYNAMIC, 10.4, 10.6, new Circle(0.3));
      var d:BitmapDebug = new BitmapDebug(24, 24, BG);
      d.drawBodyDetail = true;
      d.drawShapeAngleIndicators = false;
      d.clear();
      d.draw(ball);
      trace("a body of radius 0.3 with body detail:", drawn(d), pen(d));
      d.clear();
      d.draw(ball.shapes.at(0));
      trace("its shape alone, radius 0.3 drawn as its centre pixel:", drawn(d));

      // A fluid arbiter's centroid: a radius-1 mark at the rounded point, also under a scale of 2.
      var fluid:Space = new Space(Vec2.weak(0, 0));
      var water:Shape = new Polygon(Polygon.rect(0, 0, 40, 40));
      water.fluidEnabled = true;
      water.fluidProperties = new FluidProperties(1, 0);
      body(fluid, BodyType.STATIC, 0, 0, water);
      body(fluid, BodyType.DYNAMIC, 10.4, 20.6, new Circle(1));
      fluid.step(1 / 60);
      var marks:BitmapDebug = new BitmapDebug(60, 60, BG);
      marks.drawBodies = false;
      marks.drawFluidArbiters = true;
      marks.clear();
      marks.draw(fluid);
      var centre:Vec2 = fluid.arbiters.at(0).fluidArbiter.position;
      trace("fluid centroid", Math.round(centre.x * 100) / 100, Math.round(centre.y * 100) / 100, "marked:", drawn(marks),
            pen(marks));
      marks.transform = new Mat23(2, 0, 0, 2, 0, 0);
      marks.clear();
      marks.draw(fluid);
      trace("under a scale of 2:", drawn(marks), pen(marks));

      // A compound reaches the walk with and without a transform; null and other values draw nothing.
      var compound:Compound = new Compound();
      var member:Body = new Body(BodyType.DYNAMIC, Vec2.weak(5, 5));
      member.shapes.add(new Polygon(Polygon.box(4, 4)));
      member.compound = compound;
      var boxes:BitmapDebug = new BitmapDebug(20, 20, BG);
      boxes.clear();
      boxes.draw(compound);
      var plain:String = drawn(boxes);
      boxes.transform = new Mat23(1, 0, 0, 1, 8, 8);
      boxes.clear();
      boxes.draw(compound);
      trace("compound:", plain, "moved by 8:", drawn(boxes));
      boxes.clear();
      boxes.draw(null);
      boxes.draw("a box");
      boxes.draw(new Vec2(3, 3));
      trace("null, a String and a Vec2 draw nothing:", drawn(boxes) == "");
    }
  }
}

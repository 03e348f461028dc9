// The bitmap drawer as its BitmapData shows it after a flush. Its primitives as small pictures ('#'
// the drawn colour, '.' the background): circles by rounded and scaled radii, boxes with and without a
// transform, springs, polygons (one and two vertices, a translation, colours with alpha bits drawn
// opaque), far-off and non-finite shapes, the alpha a transparent canvas keeps; weak vectors released
// once on every path; the program's domain memory (a level pack) left as it was by a thousand frames,
// by the frame cycle and by calls that fail half-way. A stepped world drawn with every detail and
// arbiter mark, without a transform and under a turn, a scale and a translation, and the same walk's
// figures as whole-pixel primitives (doubles.PixelFigures) for bitmap_oracle (see bitmap_oracle.sh):
// the canvas against cairo without anti-aliasing and against the rasterisers' walks step by step;
// then the walk's pen and colour rules on small cases (centre marks, a tiny circle shape, a fluid
// arbiter's centroid with and without a scale, a compound, objects that draw nothing). Last, warm
// frames of a world and every primitive make no object (the sampler's new-object samples).
package {
  import lumio.display.Bitmap;
  import lumio.display.BitmapData;
  import lumio.display.Sprite;
  import lumio.sampler.NewObjectSample;
  import lumio.sampler.Sample;
  import lumio.sampler.clearSamples;
  import lumio.sampler.getSamples;
  import lumio.sampler.pauseSampling;
  import lumio.sampler.startSampling;
  import lumio.sampler.stopSampling;
  import lumio.system.ApplicationDomain;
  import lumio.utils.ByteArray;
  import lumio.utils.Endian;
  import lumio.utils.getQualifiedClassName;

  import doubles.PixelFigures;

  import testsupport.attempt;
  import testsupport.hex;

  import vodi.geom.AABB;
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

  public class bitmap_drawer extends Sprite {
    public function bitmap_drawer() {
      primitives();
      worldDrawing();
      warmFrames();
    }

    private static const BG:int = 0x333333;
    private static const INK:int = 0xC02040;

    private static function fresh(w:int, h:int, transform:Mat23 = null):BitmapDebug {
      var d:BitmapDebug = new BitmapDebug(w, h, BG);
      if (transform != null) d.transform = transform;
      d.clear();
      return d;
    }

    // The flushed picture, one text row per pixel row.
    private static function picture(d:BitmapDebug):String {
      d.flush();
      var bitmap:Bitmap = Bitmap(d.display);
      var rows:Array = [];
      for (var y:int = 0; y < bitmap.bitmapData.height; y++) {
        var row:String = "";
        for (var x:int = 0; x < bitmap.bitmapData.width; x++) {
          var word:uint = bitmap.bitmapData.getPixel32(x, y);
          row += word == uint(0xFF000000 | BG) ? "." : word == uint(0xFF000000 | INK) ? "#" : "?";
        }
        rows.push("  " + row);
      }
      return rows.join("\n");
    }

    private static function state(v:Vec2):String {
      return v.vpp_inner == null ? "released" : "kept";
    }

    private static function primitives():void {
      var scale:Mat23 = new Mat23(2, 0, 0, 2, 0, 0);
      var cases:Array = [
        ["circles of radius 0.4 and 0.6, a filled one of radius 1", 12, 5, null, function(d:BitmapDebug):void {
          d.drawCircle(new Vec2(1, 2), 0.4, INK);
          d.drawCircle(new Vec2(5, 2), 0.6, INK);
          d.drawFilledCircle(new Vec2(9, 2), 1, INK);
        }],
        ["under a scale of 2: radius 1.5 drawn 3 round the centre's image", 14, 10, scale, function(d:BitmapDebug):void {
          d.drawCircle(new Vec2(2, 2), 1.5, INK);
          d.drawFilledCircle(new Vec2(5.25, 2.25), 0.5, INK);
        }],
        ["a line and a curve under a scale of 2", 14, 8, scale, function(d:BitmapDebug):void {
          d.drawLine(new Vec2(0.5, 0.5), new Vec2(6, 1), INK);
          d.drawCurve(new Vec2(0, 3.5), new Vec2(3, 1), new Vec2(6.5, 3.5), 0xFF000000 | INK);
        }],
        ["boxes (x, y, width, height): as stored, and under a translation and a scale", 16, 8, null, function(d:BitmapDebug):void {
          d.drawAABB(new AABB(1, 1, 3, 4), INK);
          d.transform = new Mat23(2, 0, 0, 1.5, 5.5, 0);
          d.drawAABB(new AABB(1, 1, 3, 3), INK);
        }],
        ["a box with unbounded sides: its bounded side without a transform, nothing under one", 8, 4, null,
         function(d:BitmapDebug):void {
          d.drawAABB(new AABB(2, -Infinity, Infinity, Infinity), INK);
          d.transform = new Mat23(1, 0, 0, 1, 3, 0);
          d.drawAABB(new AABB(2, -Infinity, Infinity, Infinity), INK);
        }],
        ["a triangle, its edges' pixels included", 8, 6, null, function(d:BitmapDebug):void {
          d.drawFilledTriangle(new Vec2(1, 0.6), new Vec2(6.4, 2), new Vec2(2, 5), 0xFF000000 | INK);
        }],
        ["springs: no coil is a line, a short one and negative coils draw nothing", 24, 9, null,
         function(d:BitmapDebug):void {
          d.drawSpring(new Vec2(1, 1), new Vec2(20, 1), INK, 0);
          d.drawSpring(new Vec2(1, 4), new Vec2(4.7, 4), INK);
          d.drawSpring(new Vec2(1, 6), new Vec2(20, 6), INK, -1);
          d.drawSpring(new Vec2(1, 7), new Vec2(22, 7), 0xFF000000 | INK, 2, 1);
        }],
        ["polygons: one vertex, two, a translation by 10 and alpha bits drawn opaque", 18, 6, null,
         function(d:BitmapDebug):void {
          d.drawPolygon([new Vec2(1, 1)], INK);
          d.drawFilledPolygon([new Vec2(3, 1)], INK);
          d.drawPolygon([new Vec2(1, 3), new Vec2(4, 5)], INK);
          d.transform = new Mat23(1, 0, 0, 1, 10, 0);
          d.drawFilledPolygon([new Vec2(0, 0.5), new Vec2(5, 0.5), new Vec2(5, 4.5), new Vec2(0, 4.5)], 0x80000000 | INK);
        }],
        ["far off and not finite: a line and a spring to far points kept on their course, nothing of the rest", 8, 4, null,
         function(d:BitmapDebug):void {
          d.drawLine(new Vec2(-1e15, 1), new Vec2(1e15, 1.2), INK);
          d.drawLine(new Vec2(NaN, 2), new Vec2(5, 2), INK);
          d.drawLine(new Vec2(2, 3), new Vec2(5, 1.79e308), INK);
          d.drawCircle(new Vec2(NaN, 2), 1, INK);
          d.drawFilledCircle(new Vec2(3, 2), Infinity, INK);
          d.drawCircle(new Vec2(4, 1e300), 1e300, INK);
          d.drawCurve(new Vec2(0, 0), new Vec2(Infinity, 3), new Vec2(7, 3), INK);
          d.drawCurve(new Vec2(0, 0), new Vec2(1e300, -1e300), new Vec2(-1e300, 3), INK);
          d.drawFilledTriangle(new Vec2(-1e300, 0), new Vec2(NaN, 3), new Vec2(7, 3), INK);
          d.drawFilledPolygon([new Vec2(-Infinity, 0), new Vec2(Infinity, 3), new Vec2(NaN, 3)], INK);
          d.drawSpring(new Vec2(0, 0), new Vec2(1e300, 3), INK);
        }],
        ["a fill after one that failed at its third vertex: only its own vertices", 8, 5, null,
         function(d:BitmapDebug):void {
          try {
            d.drawFilledPolygon([new Vec2(0, 0), new Vec2(7, 0), null], INK);
          } catch (thrown:Error) {
            trace("the failed fill:", thrown.errorID);
          }
          d.drawFilledPolygon([new Vec2(1, 1.5), new Vec2(4, 1.5), new Vec2(4, 3.5)], INK);
        }]];
      for each (var row:Array in cases) {
        var d:BitmapDebug = fresh(row[1], row[2], row[3]);
        row[4](d);
        trace(row[0] + ":\n" + picture(d));
      }

      // A transparent canvas keeps the alpha of curves and triangles; lines are drawn opaque.
      var t:BitmapDebug = new BitmapDebug(16, 16, BG, true);
      t.clear();
      t.drawCurve(new Vec2(0, 2), new Vec2(8, 2.2), new Vec2(15, 2), 0x00FF0000);
      t.drawLine(new Vec2(0, 5), new Vec2(15, 5), 0x00FF0000);
      t.drawFilledTriangle(new Vec2(0, 8), new Vec2(15, 8), new Vec2(0, 15), 0x80FF0000);
      t.flush();
      var shown:BitmapData = Bitmap(t.display).bitmapData;
      trace("transparent: curve", hex(shown.getPixel32(4, 2)), "line", hex(shown.getPixel32(4, 5)), "triangle alpha",
            hex(shown.getPixel32(1, 9) >>> 24, 2), "background", hex(shown.getPixel32(12, 12)));

      // Weak arguments are released once, with and without a transform; others are kept.
      var w:BitmapDebug = fresh(20, 20);
      for each (var transformed:Boolean in [false, true]) {
        if (transformed) w.transform = scale;
        var a:Vec2 = Vec2.weak(1, 1);
        var b:Vec2 = Vec2.weak(5, 5);
        var c:Vec2 = Vec2.get(3, 1);
        w.drawLine(a, b, INK);
        var line:String = state(a) + " " + state(b);
        a = Vec2.weak(1, 1);
        b = Vec2.weak(5, 5);
        w.drawFilledTriangle(a, b, c, INK);
        var triangle:String = state(a) + " " + state(b) + " " + state(c);
        a = Vec2.weak(1, 1);
        w.drawCircle(a, 2, INK);
        var circle:String = state(a);
        a = Vec2.weak(1, 1);
        b = Vec2.weak(2, 1);
        w.drawSpring(a, b, INK);
        var spring:String = state(a) + " " + state(b);
        a = Vec2.weak(1, 1);
        b = Vec2.weak(9, 9);
        w.drawCurve(a, c, b, INK);
        trace(transformed ? "under a transform:" : "without a transform:", "line", line, "triangle", triangle, "circle",
              circle, "short spring", spring, "curve", state(a), state(b), state(c));
      }
      attempt("a null point", function():* { w.drawLine(null, new Vec2(1, 1), INK); });

      // The program's domain memory: a level pack stays selected and unchanged through a drawer's
      // construction, a thousand frames of a stepped world drawn with every mark, the frame cycle and
      // background changes, and through calls that fail half-way.
      var pack:ByteArray = new ByteArray();
      pack.endian = Endian.LITTLE_ENDIAN;
      for (var i:int = 0; i < 4096; i++) pack.writeByte(i * 7 + (i >> 8));
      ApplicationDomain.currentDomain.domainMemory = pack;
      var space:Space = new Space(Vec2.weak(0, 600));
      var floor:Body = new Body(BodyType.STATIC, Vec2.weak(100, 140));
      floor.shapes.add(new Polygon(Polygon.box(200, 20)));
      floor.space = space;
      for (i = 0; i < 6; i++) {
        var ball:Body = new Body(BodyType.DYNAMIC, Vec2.weak(30 + 25 * i, 40 + 9 * i));
        ball.shapes.add(i % 2 == 0 ? new Circle(8) : new Polygon(Polygon.box(14, 14)));
        ball.space = space;
      }
      var big:BitmapDebug = new BitmapDebug(200, 150, BG);
      big.drawCollisionArbiters = big.drawBodyDetail = big.drawShapeDetail = true;
      for (var frame:int = 0; frame < 1000; frame++) {
        if (frame % 250 == 0) big.bgColour = frame % 500 == 0 ? 0x224466 : BG;
        space.step(1 / 60);
        big.clear();
        big.prepare();
        big.draw(space);
        big.drawSpring(Vec2.weak(0, 0), Vec2.weak(200, 150), INK);
        big.drawFilledPolygon([Vec2.weak(10, 10), Vec2.weak(60, 12), Vec2.weak(30, 50)], INK);
        big.flush();
      }
      attempt("a polygon with a bad vertex", function():* { big.drawFilledPolygon([new Vec2(1, 1), "corner"], INK); });
      attempt("a curve through a released point", function():* {
        var gone:Vec2 = Vec2.get(1, 1);
        gone.dispose();
        big.drawCurve(new Vec2(0, 0), gone, new Vec2(5, 5), INK);
      });
      var same:Boolean = ApplicationDomain.currentDomain.domainMemory == pack && pack.length == 4096;
      for (i = 0; i < 4096 && same; i++) same = pack[i] == ((i * 7 + (i >> 8)) & 0xFF);
      trace("level pack after a thousand frames: selected and unchanged", same);
      ApplicationDomain.currentDomain.domainMemory = null;
      var inked:int = 0;
      shown = Bitmap(big.display).bitmapData;
      for (var y:int = 0; y < 150; y++) {
        for (var x:int = 0; x < 200; x++) if (shown.getPixel32(x, y) != uint(0xFF000000 | BG)) inked++;
      }
      trace("the last frame drew into its own canvas", inked > 1000);
    }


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

    private static function worldDrawing():void {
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

    private static function madeTypes():Array {
      var types:Array = [];
      for each (var sample:Sample in getSamples()) {
        var made:NewObjectSample = sample as NewObjectSample;
        if (made) types.push(getQualifiedClassName(made.type));
      }
      return types;
    }

    private function warmFrames():void {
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
      for (k = 0; k < 30; ++k) space.step(1 / 60);

      var d:BitmapDebug = new BitmapDebug(400, 300);
      addChild(d.display);
      d.drawShapeDetail = d.drawBodyDetail = true;
      d.drawCollisionArbiters = d.drawFluidArbiters = d.drawSensorArbiters = true;
      d.transform = new Mat23(1.2, 0.1, -0.1, 1.2, 10, 5);
      var a:Vec2 = new Vec2(10, 10);
      var b:Vec2 = new Vec2(200, 120);
      var c:Vec2 = new Vec2(40, 200);
      var box:AABB = new AABB(20, 30, 50, 40);
      var ring:Vector.<Vec2> = Vector.<Vec2>([a, b, c, new Vec2(5, 150)]);
      var frame:int;
      for (frame = 0; frame < 34; ++frame) {
        if (frame == 4) {
          clearSamples();
          startSampling();
        }
        d.clear();
        d.draw(space);
        d.drawLine(a, b, 0xFF0000);
        d.drawCircle(b, 12, 0x00FF00);
        d.drawFilledCircle(c, 9, 0x0000FF);
        d.drawCurve(a, b, c, 0xFFFF00FF);
        d.drawSpring(a, c, 0xFFFFFF, 4, 5);
        d.drawFilledTriangle(a, b, c, 0xFF808080);
        d.drawAABB(box, 0x804020);
        d.drawPolygon(ring, 0x208040);
        d.drawFilledPolygon(ring, 0x402080);
        d.flush();
      }
      pauseSampling();
      var made:Array = madeTypes();
      trace("warm bitmap frames: arbiters", space.arbiters.length, "objects made", made.length, made.slice(0, 5).join(" "));
      stopSampling();
    }
  }
}

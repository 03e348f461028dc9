// The bitmap drawer's primitives as its BitmapData shows them after a flush: small pictures ('#' the
// drawn colour, '.' the background) of circles by rounded and scaled radii, boxes with and without a
// transform, springs, polygons (one and two vertices, a translation, colours with alpha bits drawn
// opaque), the alpha a transparent canvas keeps; weak vectors released once on every path; and the
// program's domain memory (a level pack) left as it was by a thousand frames, by the frame cycle
// and by calls that fail half-way.
package {
  import lumio.display.Bitmap;
  import lumio.display.BitmapData;
  import lumio.display.Sprite;
  import lumio.system.ApplicationDomain;
  import lumio.utils.ByteArray;
  import lumio.utils.Endian;

  import testsupport.attempt;
  import testsupport.hex;

  import vodi.geom.AABB;
  import vodi.geom.Mat23;
  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.space.Space;
  import vodi.util.BitmapDebug;

  public class bitmap_primitives extends Sprite {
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

    public function bitmap_primitives() {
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

      // The program's domain memory: a level pack stays selected and unchanged through a thousand
      // frames of a stepped world drawn with every mark, through the frame cycle, and through calls
      // that fail half-way.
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
      var drawn:int = 0;
      shown = Bitmap(big.display).bitmapData;
      for (var y:int = 0; y < 150; y++) {
        for (var x:int = 0; x < 200; x++) if (shown.getPixel32(x, y) != uint(0xFF000000 | BG)) drawn++;
      }
      trace("the last frame drew into its own canvas", drawn > 1000);
    }
  }
}

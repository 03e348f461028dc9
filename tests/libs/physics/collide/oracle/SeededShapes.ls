// The seeded shapes and poses of the collision oracle programs, with the text the checkers read back:
// a shape is "c R X Y" for a circle (its centre off the body's origin) or "p X0 Y0 X1 Y1 ..." for a
// convex polygon about the origin, counter-clockwise; radii and sizes 0.5 to 2, polygons of 3 to 8
// vertices. Numbers print in the text that reads back exactly.
package {
  import vodi.geom.Vec2;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.shape.Shape;

  import vpp_vodi.geom.VPP_Geom;
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.util.VPP_Flags;

  public class SeededShapes {
    private static var seed:uint = 20261231;

    // A linear congruential generator, so that the inputs are the same on every run.
    public static function uniform():Number {
      seed = uint(seed * 1664525 + 1013904223);
      return seed / 4294967296;
    }

    public static function between(low:Number, high:Number):Number {
      return low + (high - low) * uniform();
    }

    // A seeded circle or polygon, its text pushed on texts.
    public static function shape(circle:Boolean, texts:Array):Shape {
      var size:Number = between(0.5, 2);
      if (circle) {
        var cx:Number = between(-0.5, 0.5) * size;
        var cy:Number = between(-0.5, 0.5) * size;
        texts.push("c " + size + " " + cx + " " + cy);
        return new Circle(size, new Vec2(cx, cy));
      }
      var n:int = 3 + int(uniform() * 6);
      var gaps:Array = [];
      var total:Number = 0;
      for (var i:int = 0; i < n; i++) {
        gaps.push(0.3 + uniform());
        total += gaps[i];
      }
      var points:Array = [];
      var shown:Array = [];
      var angle:Number = uniform() * 2 * Math.PI;
      for (i = 0; i < n; i++) {
        var v:Vec2 = new Vec2(size * Math.cos(angle), size * Math.sin(angle));
        points.push(v);
        shown.push(v.x + " " + v.y);
        angle += gaps[i] / total * 2 * Math.PI;
      }
      texts.push("p " + shown.join(" "));
      return new Polygon(points);
    }

    // A dynamic engine body at (x, y) turned by angle, holding s, whose world data is brought up to date.
    public static function body(s:Shape, x:Number, y:Number, angle:Number):VPP_Body {
      var b:VPP_Body = new VPP_Body();
      b.type = VPP_Flags.id_BodyType_DYNAMIC;
      b.wrap_shapes.add(s);
      b.posx = x;
      b.posy = y;
      b.rot = angle;
      b.invalidate_rot();
      VPP_Geom.validateShape(s.vpp_inner);
      return b;
    }
  }
}

// Prints POSES_PER_KIND seeded poses of each pair kind (two circles, a circle and a polygon, two polygons;
// radii and sizes 0.5 to 2, polygons convex of 3 to 8 vertices, bodies turned at random and placed
// about as often touching as apart) with the contact generation's verdict, normal and deepest
// separation, and the overlap test's verdict, one pair a line, for check_contacts to recompute with Box2D and in closed form.
// Numbers print in the text that reads back exactly.
package {
  import vodi.geom.Vec2;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.shape.Shape;

  import vpp_vodi.dynamics.VPP_ColArbiter;
  import vpp_vodi.dynamics.VPP_Contact;
  import vpp_vodi.geom.VPP_Collide;
  import vpp_vodi.geom.VPP_Geom;
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.util.VPP_Flags;

  public class contacts_oracle {
    private static var seed:uint = 20261231;

    // A linear congruential generator, so that the inputs are the same on every run.
    private static function uniform():Number {
      seed = uint(seed * 1664525 + 1013904223);
      return seed / 4294967296;
    }

    private static function between(low:Number, high:Number):Number {
      return low + (high - low) * uniform();
    }

    // A seeded shape and its text, "c R X Y" for a circle (its centre off the body's origin) or
    // "p X0 Y0 X1 Y1 ..." for a convex polygon about the origin, counter-clockwise.
    private static function shape(circle:Boolean, texts:Array):Shape {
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

    private static function body(s:Shape, x:Number, y:Number, angle:Number):VPP_Body {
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

    public function contacts_oracle() {
      var kinds:Array = [[true, true], [true, false], [false, false]];
      for each (var kind:Array in kinds) {
        for (var i:int = 0; i < POSES_PER_KIND; i++) {
          var texts:Array = [];
          var a:Shape = shape(kind[0], texts);
          var b:Shape = shape(kind[1], texts);
          var reach:Number = 2.4 * (a.vpp_inner.circle != null ? a.vpp_inner.circle.radius + 0.7 : 2) +
                             (b.vpp_inner.circle != null ? b.vpp_inner.circle.radius + 0.7 : 2);
          var x1:Number = between(-3, 3);
          var y1:Number = between(-3, 3);
          var a1:Number = between(-Math.PI, Math.PI);
          var d:Number = between(0, 0.5 * reach);
          var t:Number = between(-Math.PI, Math.PI);
          var x2:Number = x1 + d * Math.cos(t);
          var y2:Number = y1 + d * Math.sin(t);
          var a2:Number = between(-Math.PI, Math.PI);
          body(a, x1, y1, a1);
          body(b, x2, y2, a2);
          var arb:VPP_ColArbiter = new VPP_ColArbiter();
          arb.s1 = a.vpp_inner;
          arb.s2 = b.vpp_inner;
          var touch:Boolean = VPP_Collide.contactCollide(a.vpp_inner, b.vpp_inner, arb, false);
          var deepest:Number = 0;
          if (touch) {
            deepest = 1e100;
            for (var c:VPP_Contact = arb.contacts.next; c != null; c = c.next) if (c.dist < deepest) deepest = c.dist;
          }
          trace(texts[0], "|", texts[1], "|", x1, y1, a1, "|", x2, y2, a2, "|", int(touch), arb.nx, arb.ny, deepest,
                arb.contacts.length, int(VPP_Collide.testCollide(a.vpp_inner, b.vpp_inner)));
        }
      }
    }
  }
}
new contacts_oracle();

// Rays against boxes, circles and polygons posed on bodies: where a ray enters a box (from inside 0,
// behind it or beyond its reach -1) and whether its line crosses one; a circle's entry (or nothing when
// the caller already has a hit as close), its exit from inside when asked, both into a list, a grazing
// ray's single hit; a square's front face, its exit, both into a list, a ray stopping short, a turned
// square and a ray through its corner (met by both faces there); a ray without direction meeting no
// box and no shape, even from inside; the casts that give only a hit's distance and normal agreeing
// with every single hit; hits kept in order of distance in a list, equal distances in the order they
// came; a freed result coming back from its pool as the same object; and the single hit of a moved
// body's circle found where the body now is.
package {
  import doubles.TestBody;

  import lumio.display.Sprite;

  import vodi.geom.Ray;
  import vodi.geom.RayResult;
  import vodi.geom.RayResultList;
  import vodi.geom.Vec2;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.shape.Shape;

  import vpp_vodi.geom.VPP_ConvexRayResult;
  import vpp_vodi.geom.VPP_Geom;
  import vpp_vodi.geom.VPP_Ray;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.util.VPP_PubPool;

  public class rays extends Sprite {
    private static function posed(shape:Shape, x:Number, y:Number, angle:Number = 0):VPP_Shape {
      new TestBody(x, y, angle).attach(shape);
      VPP_Geom.validateShape(shape.vpp_inner);
      return shape.vpp_inner;
    }

    private static function ray(ox:Number, oy:Number, dx:Number, dy:Number, maxdist:Number = 1.79e308):VPP_Ray {
      var r:Ray = new Ray(Vec2.get(ox, oy), Vec2.get(dx, dy));
      r.maxDistance = maxdist;
      r.vpp_inner.validate_dir();
      return r.vpp_inner;
    }

    private static function n(x:Number):Number {
      var r:Number = Math.round(x * 1e9) / 1e9;
      return r == 0 ? 0 : r;
    }

    private static function hit(r:RayResult, shapes:Array):String {
      if (r == null) return "no hit";
      return "hit at " + n(r.distance) + " normal (" + n(r.normal.x) + ", " + n(r.normal.y) + ") inner " + r.inner +
             " shape " + shapes.indexOf(r.shape);
    }

    private static function hits(list:RayResultList, shapes:Array):String {
      var shown:Array = [];
      for (var i:int = 0; i < list.length; i++) shown.push(hit(list.at(i), shapes));
      return shown.length == 0 ? "none" : shown.join("; ");
    }

    public function rays() {
      var boxes:Array = [["[5, 10] x [-1, 1]", 5, -1, 10, 1], ["[-10, -5] x [-1, 1]", -10, -1, -5, 1], ["[-1, 1] x [-1, 1]", -1, -1, 1, 1],
                         ["[5, 10] x [2, 3]", 5, 2, 10, 3], ["[-3, 3] x [4, 6]", -3, 4, 3, 6]];
      var rays:Array = [["(0, 0) along (1, 0) to 100", ray(0, 0, 1, 0, 100)], ["the same to 4", ray(0, 0, 1, 0, 4)],
                        ["(0, 0) along (1, 1)", ray(0, 0, 1, 1)], ["(0, 9) along (0, -1)", ray(0, 9, 0, -1)]];
      rays.push(["(0, 0) along (0, 0)", ray(0, 0, 0, 0)]);
      for each (var b:Array in boxes) {
        for each (var r:Array in rays) {
          trace("box", b[0], "ray", r[0] + ": enters at", r[1].aabbsect(b[1], b[2], b[3], b[4]), "line crosses",
                r[1].aabbtest(b[1], b[2], b[3], b[4]));
        }
      }

      var circle:VPP_Shape = posed(new Circle(2), 10, 0);
      var offCentre:VPP_Shape = posed(new Circle(2, Vec2.get(10, 0)), 0, 0, Math.PI / 2);
      var square:VPP_Shape = posed(new Polygon(Polygon.box(2, 2)), 0, 0);
      var turned:VPP_Shape = posed(new Polygon(Polygon.box(2, 2)), 0, 0, Math.PI / 4);
      var shapes:Array = [circle.outer, offCentre.outer, square.outer, turned.outer];
      var casts:Array = [
        ["circle, from (0, 0)", circle, ray(0, 0, 1, 0), 1.79e308],
        ["circle, a hit at 8 already", circle, ray(0, 0, 1, 0), 8],
        ["circle, a hit at 8.5 already", circle, ray(0, 0, 1, 0), 8.5],
        ["circle, from its centre", circle, ray(10, 0, 0, 1), 1.79e308],
        ["circle, grazing", circle, ray(0, 2, 1, 0), 1.79e308],
        ["circle behind the ray", circle, ray(0, 0, -1, 0), 1.79e308],
        ["circle, short ray", circle, ray(0, 0, 1, 0, 7.5), 1.79e308],
        ["turned body's circle", offCentre, ray(0, 0, 0, 1), 1.79e308],
        ["square, from (-5, 0)", square, ray(-5, 0, 1, 0), 1.79e308],
        ["square, from inside", square, ray(0, 0.5, 1, 0), 1.79e308],
        ["square, short ray", square, ray(-5, 0, 1, 0, 3.5), 1.79e308],
        ["turned square, through its corner", turned, ray(-5, 0, 1, 0), 1.79e308],
        ["turned square, along a diagonal", turned, ray(-3, 3, 1, -1), 1.79e308],
        ["circle, zero direction from inside", circle, ray(10, 0, 0, 0), 1.79e308],
        ["square, zero direction from inside", square, ray(0, 0, 0, 0), 1.79e308]
      ];
      var castsAgree:Boolean = true;
      for each (var c:Array in casts) {
        var s:VPP_Shape = c[1];
        var rc:VPP_Ray = c[2];
        var inner:Boolean;
        for each (inner in [false, true]) {
          var single:RayResult = s.circle != null ? rc.circlesect(s.circle, inner, c[3]) : rc.polysect(s.polygon, inner, c[3]);
          var list:RayResultList = new RayResultList();
          if (s.circle != null) rc.circlesect2(s.circle, inner, list); else rc.polysect2(s.polygon, inner, list);
          trace(c[0] + (inner ? ", inner:" : ":"), hit(single, shapes), "| all:", hits(list, shapes));
          // The cast alone: the single hit's distance (-1 for none), normal and side, bit for bit.
          var t:Number = s.circle != null ? rc.circleCast(s.circle, inner, c[3]) : rc.polyCast(s.polygon, inner, c[3]);
          var same:Boolean = single == null ? t == -1 : t == single.distance && rc.hitnx == single.normal.x &&
                                                            rc.hitny == single.normal.y && rc.hitInner == single.inner;
          if (!same) trace("  the cast alone differs:", t, rc.hitnx, rc.hitny, rc.hitInner);
          castsAgree = castsAgree && same;
        }
      }
      trace("every cast alone gives its single hit:", castsAgree);

      var row:Array = [posed(new Circle(1), 7, 20), posed(new Circle(1), 5, 20), posed(new Circle(1), 7, 20)];
      var ordered:RayResultList = new RayResultList();
      var along:VPP_Ray = ray(0, 20, 1, 0);
      for each (s in row) along.circlesect2(s.circle, false, ordered);
      trace("hits at 6, 4, 6 into a list:", hits(ordered, [row[0].outer, row[1].outer, row[2].outer]));

      var first:RayResult = ray(0, 0, 1, 0).circlesect(circle.circle, false, 1.79e308);
      var normal:Vec2 = first.normal;
      first.dispose();
      trace("freed: on the pool", VPP_ConvexRayResult.rayPool === first.vpp_inner, "normal on the vector pool",
            VPP_PubPool.poolVec2 === normal, "shape", first.vpp_inner.shape);
      var again:RayResult = ray(0, 0, 1, 0).circlesect(circle.circle, false, 1.79e308);
      trace("next hit: the same result", again === first, hit(again, shapes));

      // A body moved after a hit: the next single hit is on its circle's new place, the circle's world
      // centre brought up to date first (the cast alone leaves that to its caller).
      var mover:VPP_Shape = posed(new Circle(1), 10, 0);
      var before:RayResult = ray(0, 0, 1, 0).circlesect(mover.circle, false, 1.79e308);
      (mover.body as TestBody).place(20, 0, 0);
      var after:RayResult = ray(0, 0, 1, 0).circlesect(mover.circle, false, 1.79e308);
      trace("circle moved from 10 to 20:", hit(before, [mover.outer]), "|", hit(after, [mover.outer]));
    }
  }
}

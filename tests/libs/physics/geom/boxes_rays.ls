// Public boxes, rays and cast results: box reads and moves with hooks counted, corner views, weak
// arguments disposed, rectangle and display conversions, the derived values of a ray's direction and
// its box, a zero direction reaching nothing without NaN, and result pools that refuse a second
// dispose of a ray or convex result.
package {
  import lumio.display.Sprite;
  import lumio.geom.Rectangle;

  import testsupport.attempt;
  import testsupport.show;

  import vodi.geom.AABB;
  import vodi.geom.ConvexResult;
  import vodi.geom.Ray;
  import vodi.geom.RayResult;
  import vodi.geom.Vec2;
  import vpp_vodi.geom.VPP_AABB;
  import vpp_vodi.geom.VPP_ConvexRayResult;
  import vpp_vodi.geom.VPP_Ray;

  public class boxes_rays extends Sprite {
    private static function bounds(box:AABB):String {
      var r:VPP_AABB = box.vpp_inner;
      return "[" + [r.minx, r.miny, r.maxx, r.maxy].join(" ") + "]";
    }

    private static function derived(ray:Ray):String {
      var r:VPP_Ray = ray.vpp_inner;
      return [r.dirx, r.diry, r.normalx, r.normaly, r.absnormalx, r.absnormaly, r.idirx, r.idiry].map(
        function(n:Number, ...rest):String { return show(n); }).join(" ");
    }

    public function boxes_rays() {
      var empty:AABB = new AABB();
      trace("new box", empty.x, empty.y, empty.width, empty.height, empty);
      var box:AABB = new AABB(1, 2, 3, 4);
      var reads:int = 0;
      var writes:int = 0;
      box.vpp_inner._validate = function():void { reads++; };
      box.vpp_inner._invalidate = function(r:VPP_AABB):void { writes++; };
      trace("(1, 2, 3, 4)", bounds(box), "width", box.width, "reads", reads);
      box.x = 10;
      trace("x = 10", bounds(box), "width", box.width, "writes", writes);
      box.x = 10;
      trace("x = 10 again: writes", writes);
      box.width = -5;
      trace("width = -5", bounds(box), box.width);
      var plain:AABB = new AABB(1, 2, 3, 4);
      var min:Vec2 = plain.min;
      plain.min.x = 0;
      trace("min.x = 0", bounds(plain), "width", plain.width, "same corner", plain.min === min);
      var weakCorner:Vec2 = Vec2.weak(-1, -1);
      plain.min = weakCorner;
      trace("min = weak (-1, -1)", bounds(plain), "argument disposed", weakCorner.vpp_inner == null);
      plain.max = Vec2.get(4, 6);
      trace("max = current corner", bounds(plain));
      var rect:Rectangle = AABB.fromRect(new Rectangle(5, 6, 7, 8)).toRect();
      trace("fromRect then toRect", rect, "copy", plain.copy(), "apart", plain.copy() !== plain);

      var ray:Ray = new Ray(Vec2.get(1, 2), Vec2.get(3, 4));
      trace("ray direction", ray.direction, "at 5", ray.at(5), "derived", derived(ray), "max", ray.maxDistance);
      var cases:Array = [["(1, 2) along (1, 0)", 1, 2, 1, 0, 1.79e308], ["(1, 2) along (-1, -1)", 1, 2, -1, -1, 1.79e308],
                         ["(0, 0) along (3, 4) to 10", 0, 0, 3, 4, 10], ["(1, 2) along (0, 0)", 1, 2, 0, 0, 1.79e308],
                         ["(1, 2) along (0, 0) to 10", 1, 2, 0, 0, 10]];
      for each (var c:Array in cases) {
        var r:Ray = new Ray(Vec2.get(c[1], c[2]), Vec2.get(c[3], c[4]));
        r.maxDistance = c[5];
        trace("box of", c[0] + ":", bounds(r.aabb()));
      }
      var zero:Ray = new Ray(Vec2.get(1, 2), Vec2.get(0, 0));
      trace("zero direction: at 5", zero.at(5), "derived", derived(zero));
      var start:Vec2 = Vec2.weak(0, 0);
      var end:Vec2 = Vec2.weak(3, 4);
      var segment:Ray = Ray.fromSegment(start, end);
      trace("fromSegment", segment.direction, segment.maxDistance, "weak ends disposed", start.vpp_inner == null,
            end.vpp_inner == null);
      segment.maxDistance = 7;
      segment.userData.tag = "mine";
      var copied:Ray = segment.copy();
      trace("copy", copied.maxDistance, copied.direction, "user data new", copied.userData.tag, "kept",
            segment.userData === segment.userData);

      var hit:RayResult = VPP_ConvexRayResult.getRay(Vec2.get(0, 1), 2.5, false, "the shape");
      trace("ray result", hit, "normal immutable", hit.normal.vpp_inner._immutable);
      hit.dispose();
      trace("disposed", hit.shape, hit.distance);
      attempt("second dispose", function():* { hit.dispose(); });
      var next:RayResult = VPP_ConvexRayResult.getRay(Vec2.get(1, 0), 1, true, "another");
      var other:RayResult = VPP_ConvexRayResult.getRay(Vec2.get(1, 0), 3, false, "third");
      trace("next cast reuses it", next === hit, next, "and the one after is new", other !== next);
      var convex:ConvexResult = VPP_ConvexRayResult.getConvex(Vec2.get(0, 1), Vec2.get(5, 6), 0.25, "a shape");
      trace("convex result", convex, convex.position, convex.normal);
      convex.dispose();
      attempt("second convex dispose", function():* { convex.dispose(); });
      trace("convex pool holds it once", VPP_ConvexRayResult.convexPool === convex.vpp_inner, convex.vpp_inner.next);
    }
  }
}

// Circles and the shape base: ids per kind and `toString`, the finite infinities, area, inertia, angular drag and sweep
// radius against their closed forms, the stale flags each edit sets and what a stand-in body hears of
// it, world centre and box after moves, the edits a circle ignores, bad radii stored unchecked, and
// copies that share the material and filter.
package {
  import doubles.TestBody;

  import lumio.display.Sprite;

  import testsupport.show;

  import vodi.dynamics.InteractionFilter;
  import vodi.geom.Mat23;
  import vodi.geom.Vec2;
  import vodi.phys.Material;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.shape.Shape;
  import vodi.shape.ShapeType;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.util.VPP_Const;

  public class circles extends Sprite {
    // The stale flags in the order area-inertia, angDrag, localCOM, worldCOM, sweepRadius, aabb.
    private static function stale(s:Shape):String {
      var r:VPP_Shape = s.vpp_inner;
      return [r.zip_area_inertia, r.zip_angDrag, r.zip_localCOM, r.zip_worldCOM, r.zip_sweepRadius, r.zip_aabb].map(
        function(b:Boolean, ...rest):String { return b ? "1" : "0"; }).join("");
    }

    private static function values(s:Shape):String {
      var r:VPP_Shape = s.vpp_inner;
      r.validate_sweepRadius();
      return "area " + s.area + " inertia " + s.inertia + " angDrag " + s.angDrag + " sweep " + r.sweepRadius +
             " coef " + r.sweepCoef;
    }

    public function circles() {
      var first:Circle = new Circle(10);
      var second:Polygon = new Polygon(Polygon.box(1, 1));
      trace("ids", first.id, second.id, "text", first, second, "cast", first.castCircle == first, first.castPolygon,
            second.castPolygon == second, "type", first.type, second.type, ShapeType.CIRCLE == first.type);

      trace("bounds", VPP_Const.POSINF(), VPP_Const.NEGINF(), "finite", isFinite(VPP_Const.POSINF()),
            VPP_Const.POSINF() == 1.79e308, VPP_Const.POSINF() < Number.MAX_VALUE, "search start", VPP_Const.FMAX);

      // Closed forms: r = 1 at the origin, r = 2 at (3, 4) (inertia 2 + 25, drag 36.25).
      var unit:Circle = new Circle(1);
      trace("r 1 at origin:", values(unit));
      var off:Circle = new Circle(2, Vec2.weak(3, 4));
      trace("r 2 at (3, 4):", values(off), "centre", off.localCOM);
      var drag:Circle = new Circle(7, null, new Material(0, 0.3));
      trace("r 7, friction 0.3: angDrag", drag.angDrag, "= 2 f 2.5:", 2 * 0.3 * 2.5);

      // Stale flags: a new circle's centre is current; a body makes the world values stale.
      var c:Circle = new Circle(1, new Vec2(1, 1));
      trace("new circle stale", stale(c));
      var body:TestBody = new TestBody(10, 0, 0);
      body.add(c.vpp_inner);
      trace("on a body", stale(c), "told", body.told());
      trace("world centre", String(c.worldCOM), "bounds", String(c.bounds), "stale", stale(c));
      body.place(0, 5, Math.PI / 2);
      trace("turned a quarter at (0, 5): world centre", c.worldCOM, "bounds", c.bounds, "told", body.told());
      body.enterSpace();
      c.radius = 2;
      trace("radius 2 in a space", stale(c), "told", body.told(), values(c));
      c.radius = 2;
      trace("radius 2 again told", body.told());
      c.translate(Vec2.weak(1, 0));
      trace("translate (1, 0): centre", c.localCOM, stale(c), "told", body.told());
      c.localCOM = Vec2.weak(0, 0);
      trace("localCOM = (0, 0) told", body.told());
      c.rotate(1);
      trace("rotate at the origin", stale(c), "told", body.told());
      c.localCOM.setxy(1, 1);
      c.rotate(2 * Math.PI);
      trace("rotate a whole turn: centre", c.localCOM, "told", body.told());
      c.rotate(Math.PI);
      trace("rotate half a turn: centre", c.localCOM);

      // The edits a circle takes and the ones it ignores.
      var e:Circle = new Circle(1, new Vec2(1, 1));
      e.scale(2, 3);
      trace("scale(2, 3) ignored:", e.radius, e.localCOM);
      e.scale(-2, 3);
      trace("scale(-2, 3) ignored:", e.radius, e.localCOM);
      e.scale(2, -2);
      trace("scale(2, -2):", e.radius, e.localCOM);
      e.transform(new Mat23(1, 2, 3, 4, 0, 0));
      trace("transform by a shear ignored:", e.radius, e.localCOM);
      e.transform(new Mat23(0, 3, 3, 0, 1, 1));
      trace("transform by a reflection scaled 3:", e.radius, e.localCOM);

      // Bad radii are stored and computed with, unchecked.
      for each (var r:Number in [0, -2, NaN, Infinity]) {
        var bad:Circle = new Circle(r);
        trace("radius", show(bad.radius), values(bad));
      }

      // A copy shares material and filter, copies user data, and keeps stale values stale.
      var m:Material = Material.rubber();
      var f:InteractionFilter = new InteractionFilter(2, 3);
      var source:Circle = new Circle(3, new Vec2(1, 2), m, f);
      source.userData.tag = "source";
      source.sensorEnabled = true;
      var area:Number = source.area;
      var copied:Circle = source.copy().castCircle;
      trace("copy", copied, copied.radius, copied.localCOM, "shares", copied.material == m, copied.filter == f,
            "sensor", copied.sensorEnabled, "data", copied.userData.tag, copied.userData != source.userData,
            "area", copied.area == area, "drag stale", copied.vpp_inner.zip_angDrag);
    }
  }
}

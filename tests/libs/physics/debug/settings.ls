// A vector drawer's settings, background colour and viewing transform: the defaults, the values the
// transform derives (identity test, length scale, world rectangle) after each kind of change, the
// culling test of world boxes, and what the accessors refuse.
package {
  import lumio.display.Shape;
  import lumio.display.Sprite;

  import testsupport.attempt;
  import testsupport.hex;

  import vodi.geom.Mat23;
  import vodi.util.Debug;
  import vodi.util.ShapeDebug;

  import vpp_vodi.geom.VPP_AABB;
  import vpp_vodi.util.VPP_Debug;

  public class settings extends Sprite {
    private static function derived(label:String, g:Debug):void {
      var d:VPP_Debug = g.vpp_inner;
      trace(label + ":", "xnull", d.xnull, "xdet", d.xdet, "iport", d.iport.minx, d.iport.miny, d.iport.maxx,
            d.iport.maxy);
    }

    public function settings() {
      var g:ShapeDebug = new ShapeDebug(100, 50);
      trace("version", Debug.version());
      trace("on", g.drawBodies, g.drawShapeAngleIndicators);
      trace("off", g.drawShapeDetail, g.drawSensorArbiters, g.drawFluidArbiters, g.drawConstraints,
            g.drawCollisionArbiters, g.drawBodyDetail, g.cullingEnabled);
      trace("colour", g.colour, "thickness", g.thickness, "background", hex(g.bgColour, 6));
      trace("display", g.display is Shape, g.display.scrollRect);
      derived("new", g);

      // Reading the transform makes the live matrix as the identity and changes nothing else.
      var live:Mat23 = g.transform;
      trace("live", live, live === g.transform);
      derived("read", g);

      // Each change of the live matrix or a copy into it recomputes the derived values.
      var cases:Array = [
        ["translation", new Mat23(1, 0, 0, 1, 5, 0)],
        ["scale", new Mat23(2, 0, 0, 2, 0, 0)],
        ["quarter turn", new Mat23(0, -1, 1, 0, 0, 0)],
        ["half scale", new Mat23(0.5, 0, 0, 0.5, 0, 0)],
        ["singular", new Mat23(1, 2, 2, 4, 0, 0)],
        ["identity", new Mat23()]
      ];
      for each (var c:Array in cases) {
        g.transform = c[1];
        derived(c[0], g);
      }
      var m:Mat23 = new Mat23(1, 0, 0, 1, 3, 0);
      g.transform = m;
      m.tx = 7;
      derived("copy taken, not kept", g);
      live.tx = -10;
      derived("live tx changed", g);
      live.setAs(1, 0, 0, 1, 0, 0);
      derived("live set to identity", g);
      attempt("set null", function ():* { g.transform = null; return g.transform; });

      // The culling test of a world box against the drawer's rectangle: boxes that only touch it
      // overlap; under a transform the box's mapped corners are bounded first.
      var boxes:Array = [[-10, -10, 0, 0], [100.5, 0, 110, 10], [40, 20, 60, 30], [51, 0, 60, 10], [-5, 49, -1, 60]];
      for each (var t:Mat23 in [new Mat23(), new Mat23(2, 0, 0, 2, 0, 0), new Mat23(0, -1, 1, 0, 50, 0)]) {
        g.transform = t;
        var verdicts:Array = [];
        for each (var b:Array in boxes) verdicts.push(g.vpp_inner.cull(VPP_AABB.get(b[0], b[1], b[2], b[3])));
        trace("cull under " + t + ":", verdicts.join(" "));
      }
      g.transform = new Mat23();

      // The background's channels.
      g.bgColour = 0x123456;
      var d:VPP_Debug = g.vpp_inner;
      trace("background", hex(g.bgColour, 6), d.bg_r, d.bg_g, d.bg_b);
      g.bgColour = 0x7F00FF80;
      trace("background with a top byte", hex(g.bgColour), d.bg_r, d.bg_g, d.bg_b);

      // The bare base has no drawer state.
      var bare:Debug = new Debug();
      attempt("bare transform", function ():* { return bare.transform; });
      bare.drawLine(null, null, 0);
      trace("bare primitives do nothing");
    }
  }
}

// The broad-phase base: a bare phase finds nothing and holds nothing; the reusable query rectangle and
// circle take each requested region exactly, a region of zero size included (before, the next region
// divided by it); a query triangle's edges, the last closing to the first vertex.
package {
  import doubles.PhaseSpace;

  import lumio.display.Sprite;

  import vodi.geom.Vec2;
  import vodi.shape.Polygon;

  import vpp_vodi.geom.VPP_AABB;
  import vpp_vodi.geom.VPP_Vec2;
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.shape.VPP_Edge;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.space.VPP_Broadphase;
  import vpp_vodi.util.VNPNode_VPP_Edge;
  import vpp_vodi.util.VPP_Flags;

  public class regions extends Sprite {
    private static function box(b:VPP_AABB):String {
      return "(" + b.minx + ", " + b.miny + ")-(" + b.maxx + ", " + b.maxy + ")";
    }

    public function regions() {
      var bare:VPP_Broadphase = new VPP_Broadphase();
      var where:VPP_AABB = VPP_AABB.get(0, 0, 1, 1);
      trace("bare phase finds", bare.shapesUnderPoint(0, 0, null, null), bare.shapesInShape(null, false, null, null),
            bare.shapesInCircle(0, 0, 1, false, null, null), bare.shapesInAABB(where, false, false, null, null),
            bare.rayMultiCast(null, false, null, null), bare.rayCast(null, false, null),
            bare.bodiesUnderPoint(0, 0, null, null), bare.bodiesInShape(null, false, null, null),
            bare.bodiesInCircle(0, 0, 1, false, null, null), bare.bodiesInAABB(where, false, false, null, null));
      bare.clear();
      bare.broadphase(null, true);
      var shape:VPP_Shape = new Polygon(Polygon.box(2, 2)).vpp_inner;
      bare.insert(shape);
      bare.remove(shape);
      trace("bare phase after clear, broadphase, insert and remove: shape's leaf", shape.node);

      var phase:VPP_Broadphase = new PhaseSpace().phase;
      var boxes:Array = [[0, 0, 2, 1], [10, 10, 14, 13], [5, 5, 5, 9], [-3, 2, 4, 2], [7, 7, 7, 7], [-1e6, 0.5, 1e6, 0.75]];
      for each (var b:Array in boxes) {
        phase.updateAABBShape(VPP_AABB.get(b[0], b[1], b[2], b[3]));
        var rect:VPP_Shape = phase.aabbShape.vpp_inner;
        trace("box query", b, "region", box(rect.aabb), "body static", (rect.body as VPP_Body).type == VPP_Flags.id_BodyType_STATIC,
              "same shape", rect === phase.aabbShape.vpp_inner);
      }
      var circles:Array = [[0, 0, 1], [5, 5, 2], [1, 2, 0], [-4, 3, 0.5]];
      for each (var c:Array in circles) {
        phase.updateCircShape(c[0], c[1], c[2]);
        var circ:VPP_Shape = phase.circShape.vpp_inner;
        trace("circle query", c, "region", box(circ.aabb), "radius", circ.circle.radius);
      }

      var triangle:Polygon = new Polygon([new Vec2(0, 0), new Vec2(4, 0), new Vec2(0, 3)]);
      var body:VPP_Body = PhaseSpace.body(VPP_Flags.id_BodyType_DYNAMIC, 10, 20, [triangle]);
      phase.validateShape(triangle.vpp_inner);
      var t:VPP_Shape = triangle.vpp_inner;
      trace("query triangle: box", box(t.aabb), "centre", t.worldCOMx, t.worldCOMy, "edges", t.polygon.edges.length);
      for (var e:VNPNode_VPP_Edge = t.polygon.edges.head; e != null; e = e.next) {
        var edge:VPP_Edge = e.elt;
        trace("  edge from", edge.gp0.x, edge.gp0.y, "to", edge.gp1.x, edge.gp1.y, "normal", edge.gnormx.toFixed(3),
              edge.gnormy.toFixed(3), "projection", edge.gprojection.toFixed(3));
      }
    }
  }
}

// The convex casts of a space: where one shape, carried by its body's present linear and angular
// velocity for `deltaTime`, first touches the other shapes of the space. The candidates are the
// shapes whose boxes meet the box of the whole motion (the body's path widened by the shape's sweep
// radius, which holds the shape at any angle); each is swept over the full time, held still or, with
// `dynamics`, moving with its own body. Only times strictly after the start count. Every moved body
// gets its placement back exactly after each sweep (not by running its motion backwards, whose
// rounding would make a cast's answer depend on the order of its candidates), with its shapes'
// world geometry refreshed.
package vpp_vodi.space {
  import vodi.dynamics.InteractionFilter;
  import vodi.geom.ConvexResult;
  import vodi.geom.ConvexResultList;
  import vodi.geom.Vec2;
  import vodi.shape.Shape;
  import vodi.shape.ShapeList;

  import vpp_vodi.dynamics.VPP_InteractionFilter;
  import vpp_vodi.geom.VPP_AABB;
  import vpp_vodi.geom.VPP_ConvexRayResult;
  import vpp_vodi.geom.VPP_SweepDistance;
  import vpp_vodi.geom.VPP_SweepMotion;
  import vpp_vodi.geom.VPP_ToiEvent;
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.util.VNPList_ConvexResult;
  import vpp_vodi.util.VNPNode_ConvexResult;

  public class VPP_ConvexCast {
    // The candidates of the cast running now; empty between casts.
    private static var candidates:ShapeList = null;
    // The earliest hit of `convexCast`: its time, shape, axis (from the cast shape to the hit one)
    // and the hit shape's nearest point.
    private static var bestToi:Number = 0;
    private static var bestShape:VPP_Shape = null;
    private static var bestAxisx:Number = 0;
    private static var bestAxisy:Number = 0;
    private static var bestx:Number = 0;
    private static var besty:Number = 0;

    public function VPP_ConvexCast() {}

    // The earliest hit within `deltaTime`, or null; among hits at one time the first candidate wins.
    public static function first(space:VPP_Space, shape:VPP_Shape, deltaTime:Number, filter:InteractionFilter,
                                 dynamics:Boolean):ConvexResult {
      bestToi = deltaTime + 1;
      bestShape = null;
      bestAxisx = bestAxisy = bestx = besty = 0;
      cast(space, shape, deltaTime, filter, dynamics, null);
      if (!(bestToi <= deltaTime) || bestShape == null) return null;
      var hit:VPP_Shape = bestShape;
      bestShape = null;
      return VPP_ConvexRayResult.getConvex(Vec2.get(-bestAxisx, -bestAxisy), Vec2.get(bestx, besty), bestToi, hit.outer);
    }

    // Every hit into `output` (a new list when null), in time order after the results of equal or
    // smaller time already there.
    public static function all(space:VPP_Space, shape:VPP_Shape, deltaTime:Number, filter:InteractionFilter,
                               dynamics:Boolean, output:ConvexResultList):ConvexResultList {
      if (output == null) output = new ConvexResultList();
      cast(space, shape, deltaTime, filter, dynamics, output);
      return output;
    }

    private static function cast(space:VPP_Space, shape:VPP_Shape, deltaTime:Number, filter:InteractionFilter,
                                 dynamics:Boolean, output:ConvexResultList):void {
      var toi:VPP_ToiEvent = VPP_ToiEvent.take();
      toi.failed = false;
      toi.s1 = toi.s2 = null;
      toi.arbiter = null;
      // The cast shape in place, and its body moved to the end of the motion.
      refresh(shape);
      var b:VPP_Body = shape.body as VPP_Body;
      var start:VPP_Placement = VPP_Placement.of(b);
      b.sweepTime = 0;
      b.sweep_angvel = b.angvel;
      VPP_SweepMotion.advanceToSweepTime(b, deltaTime);
      shape.validate_sweepRadius();
      var r:Number = shape.sweepRadius;
      var path:VPP_AABB = VPP_AABB.get(Math.min(start.posx, b.posx) - r, Math.min(start.posy, b.posy) - r,
                                       Math.max(start.posx, b.posx) + r, Math.max(start.posy, b.posy) + r);
      // Back at the start before the query, which brings the space up to date; each sweep starts there.
      start.restore(b);
      candidates = space.bphase.shapesInAABB(path, false, false, filter == null ? null : filter.vpp_inner, candidates);
      path.release();
      var n:int = candidates.length;
      for (var i:int = 0; i < n; i++) {
        var c:VPP_Shape = candidates.at(i).vpp_inner;
        if (c === shape || c.body === shape.body) continue;
        toi.s1 = shape;
        toi.s2 = c;
        if (dynamics) {
          c.validate_sweepRadius();
          var cb:VPP_Body = c.body as VPP_Body;
          var held:VPP_Placement = VPP_Placement.of(cb);
          cb.sweep_angvel = cb.angvel;
          cb.sweepTime = 0;
          VPP_SweepDistance.dynamicSweep(toi, deltaTime, 0, 0, true);
          held.restore(cb);
          held.release();
          VPP_SweepMotion.refreshSweptGeometry(c);
        } else {
          VPP_SweepDistance.staticSweep(toi, deltaTime, 0, 0);
        }
        start.restore(b);
        var t:Number = toi.toi * deltaTime;
        if (!(t > 0)) continue;
        if (output != null) {
          insert(output, VPP_ConvexRayResult.getConvex(Vec2.get(-toi.axis.x, -toi.axis.y), Vec2.get(toi.c2.x, toi.c2.y), t,
                                                       c.outer));
        } else if (t < bestToi) {
          bestToi = t;
          bestAxisx = toi.axis.x;
          bestAxisy = toi.axis.y;
          bestx = toi.c2.x;
          besty = toi.c2.y;
          bestShape = c;
        }
      }
      candidates.clear();
      toi.s1 = toi.s2 = null;
      VPP_ToiEvent.release(toi);
      start.release();
      VPP_SweepMotion.refreshSweptGeometry(shape);
    }

    // The shape's world centre (a circle) or world vertices and edges (a polygon) for its body's
    // placement, each only when stale.
    private static function refresh(s:VPP_Shape):void {
      if (s.polygon != null) s.polygon.validate_gaxi(); else s.validate_worldCOM();
    }

    // Before the first result of a greater time.
    private static function insert(list:ConvexResultList, hit:ConvexResult):void {
      var nodes:VNPList_ConvexResult = list.vpp_inner.inner;
      var t:Number = hit.vpp_inner.toiDistance;
      var pre:VNPNode_ConvexResult = null;
      for (var node:VNPNode_ConvexResult = nodes.head; node != null && node.elt.vpp_inner.toiDistance <= t; node = node.next) {
        pre = node;
      }
      nodes.insert(pre, hit);
      list.vpp_inner.invalidate();
    }
  }
}

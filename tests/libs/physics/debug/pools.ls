// Debug.clearObjectPools empties every pool of released instances it names: each head null, each
// instance that was on a pool unlinked (its other slots as they were), a disposed vector no longer
// handed out again, a chain that loops back emptied all the same; the two pools of convex and ray
// results keep theirs; a world in use keeps its members and steps on, refilling the pools.
package {
  import lumio.display.Sprite;

  import vodi.dynamics.ArbiterIterator;
  import vodi.geom.AABB;
  import vodi.geom.Vec2;
  import vodi.geom.Vec2List;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.space.Space;
  import vodi.util.Debug;

  import vpp_vodi.geom.VPP_AABB;
  import vpp_vodi.geom.VPP_ConvexRayResult;
  import vpp_vodi.util.VPP_PoolReset;
  import vpp_vodi.util.VPP_PubPool;

  public class pools extends Sprite {
    // The pools holding something, by class name.
    private static function filled():Array {
      var names:Array = [];
      var owner:Object;
      for each (owner in VPP_PoolReset.ITERATORS.concat(VPP_PoolReset.RECORDS)) {
        if (owner["vpp_pool"] != null) names.push(String(owner).replace("[class ", "").replace("]", ""));
      }
      for each (var head:String in VPP_PoolReset.PUBLIC_HEADS) {
        if (VPP_PubPool[head] != null) names.push(head);
      }
      return names;
    }

    public function pools() {
      trace("pools named", VPP_PoolReset.ITERATORS.length + VPP_PoolReset.RECORDS.length + VPP_PoolReset.PUBLIC_HEADS.length);

      // A world stepped, its vectors and iterators used and released.
      var space:Space = new Space(Vec2.weak(0, 100));
      var floor:Body = new Body(BodyType.STATIC);
      floor.shapes.add(new Polygon(Polygon.rect(0, 100, 200, 10)));
      floor.space = space;
      var ball:Body = new Body(BodyType.DYNAMIC, Vec2.weak(50, 95));
      ball.shapes.add(new Circle(6));
      ball.space = space;
      for (var i:int = 0; i < 10; ++i) space.step(1 / 60);
      for (var it:ArbiterIterator = space.arbiters.iterator(); it.hasNext();) it.next();
      var list:Vec2List = Vec2List.fromArray([Vec2.get(1, 2)]);
      for (var v:* in list) {}
      list.iterator().hasNext();
      new AABB(1, 2, 3, 4).vpp_inner.release();
      var a:Vec2 = Vec2.get(1, 1);
      var b:Vec2 = Vec2.get(2, 2);
      var c:Vec2 = Vec2.get(3, 3);
      c.dispose();
      b.dispose();
      a.dispose();
      trace("vector pool", VPP_PubPool.poolVec2 === a, a.vpp_pool === b, b.vpp_pool === c);
      var convex:VPP_ConvexRayResult = new VPP_ConvexRayResult();
      VPP_ConvexRayResult.convexPool = convex;
      VPP_ConvexRayResult.rayPool = convex;
      trace("filled before", filled().length > 3, filled().indexOf("poolVec2") >= 0);

      Debug.clearObjectPools();
      trace("filled after", filled());
      trace("links", a.vpp_pool, b.vpp_pool, c.vpp_pool);
      trace("convex and ray pools kept", VPP_ConvexRayResult.convexPool === convex, VPP_ConvexRayResult.rayPool === convex);
      var fresh:Vec2 = Vec2.get(5, 6);
      trace("a new vector", fresh !== a && fresh !== b && fresh !== c, fresh.x, fresh.y);

      // A chain that loops back to its head.
      var box1:VPP_AABB = new VPP_AABB();
      var box2:VPP_AABB = new VPP_AABB();
      box1.next = box2;
      box2.next = box1;
      box1.minx = 7;
      VPP_AABB.vpp_pool = box1;
      Debug.clearObjectPools();
      trace("loop", VPP_AABB.vpp_pool, box1.next, box2.next, box1.minx);
      Debug.clearObjectPools();
      trace("again", filled());

      // The world keeps its members and steps on.
      for (i = 0; i < 10; ++i) space.step(1 / 60);
      trace("world", space.bodies.length, ball.shapes.length, space.arbiters.length, Math.round(ball.position.y));
      trace("refilled", filled().length > 0);
    }
  }
}

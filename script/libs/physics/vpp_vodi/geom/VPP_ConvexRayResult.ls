// The engine's record of a ray or convex cast result, bound for good to the public result it backs.
// Ray and convex records wait on pools of their own. A record on its pool has `shape` null and is
// marked `pooled`, so a second dispose is refused instead of pooling it twice.
package vpp_vodi.geom {
  import vodi.geom.ConvexResult;
  import vodi.geom.RayResult;
  import vodi.geom.Vec2;
  import vpp_vodi.util.refuseReleased;

  public class VPP_ConvexRayResult {
    public static var rayPool:VPP_ConvexRayResult = null;
    public static var convexPool:VPP_ConvexRayResult = null;
    // Raised while the pool code makes a public result of its own.
    public static var vpp_internal:Boolean = false;

    public var toiDistance:Number = 0;
    public var normal:Vec2 = null;
    public var position:Vec2 = null;
    public var inner:Boolean = false;
    public var shape:Object = null;
    public var ray:RayResult = null;
    public var convex:ConvexResult = null;
    public var next:VPP_ConvexRayResult = null;
    public var pooled:Boolean = false;

    public function VPP_ConvexRayResult() {}

    public static function getRay(normal:Vec2, distance:Number, inner:Boolean, shape:Object):RayResult {
      var r:VPP_ConvexRayResult = rayPool;
      if (r == null) {
        r = new VPP_ConvexRayResult();
        vpp_internal = true;
        r.ray = new RayResult();
        vpp_internal = false;
        r.ray.vpp_inner = r;
      } else {
        rayPool = r.next;
        r.next = null;
      }
      r.pooled = false;
      r.normal = normal;
      normal.vpp_inner._immutable = true;
      r.toiDistance = distance;
      r.inner = inner;
      r.shape = shape;
      return r.ray;
    }

    public static function getConvex(normal:Vec2, position:Vec2, toi:Number, shape:Object):ConvexResult {
      var r:VPP_ConvexRayResult = convexPool;
      if (r == null) {
        r = new VPP_ConvexRayResult();
        vpp_internal = true;
        r.convex = new ConvexResult();
        vpp_internal = false;
        r.convex.vpp_inner = r;
      } else {
        convexPool = r.next;
        r.next = null;
      }
      r.pooled = false;
      r.normal = normal;
      normal.vpp_inner._immutable = true;
      r.position = position;
      position.vpp_inner._immutable = true;
      r.toiDistance = toi;
      r.shape = shape;
      return r.convex;
    }

    // Gives the vectors back to the vector pool and the record to its own pool.
    public function free():void {
      if (pooled) refuseReleased();
      normal.vpp_inner._immutable = false;
      normal.dispose();
      if (position != null) {
        position.vpp_inner._immutable = false;
        position.dispose();
      }
      shape = null;
      toiDistance = 0;
      pooled = true;
      if (convex != null) {
        next = convexPool;
        convexPool = this;
      } else {
        next = rayPool;
        rayPool = this;
      }
    }
  }
}

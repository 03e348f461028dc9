// The engine's record of a ray: the origin and direction vectors script code sees, copies of them
// that the cast code reads, and what the cast code derives from the unit direction (its left normal,
// their absolute values, the reciprocals), computed once per change of the direction.
package vpp_vodi.geom {
  import vodi.geom.AABB;
  import vodi.geom.Vec2;

  public class VPP_Ray {
    // A maximum distance at or above this is unbounded.
    public static const UNBOUNDED:Number = 1.79e308;

    public var origin:Vec2;
    public var direction:Vec2;
    public var originx:Number = 0;
    public var originy:Number = 0;
    public var dirx:Number = 0;
    public var diry:Number = 0;
    public var zip_dir:Boolean = false;
    public var normalx:Number = 0;
    public var normaly:Number = 0;
    public var absnormalx:Number = 0;
    public var absnormaly:Number = 0;
    public var idirx:Number = 0;
    public var idiry:Number = 0;
    public var maxdist:Number = UNBOUNDED;
    public var userData:* = null;

    public function VPP_Ray() {
      origin = Vec2.get(0, 0);
      origin.vpp_inner._invalidate = origin_invalidate;
      direction = Vec2.get(0, 0);
      direction.vpp_inner._invalidate = direction_invalidate;
    }

    public function origin_invalidate(v:VPP_Vec2):void {
      originx = v.x;
      originy = v.y;
    }

    public function direction_invalidate(v:VPP_Vec2):void {
      dirx = v.x;
      diry = v.y;
      zip_dir = true;
    }

    // Makes the direction a unit vector and derives the rest from it. A zero direction stays zero,
    // with a zero normal and infinite reciprocals, so that it reaches nothing and no NaN comes of it.
    public function validate_dir():void {
      if (!zip_dir) return;
      zip_dir = false;
      var len:Number = Math.sqrt(dirx * dirx + diry * diry);
      if (len == 0) {
        dirx = 0;
        diry = 0;
      } else {
        var k:Number = 1 / len;
        diry = k * diry;
        dirx = dirx * k;
      }
      normalx = -diry;
      normaly = dirx;
      idiry = 1 / diry;
      idirx = 1 / dirx;
      absnormalx = Math.abs(normalx);
      absnormaly = Math.abs(normaly);
    }

    // The box from the origin to the far point, the far point of an unbounded ray at the limit of
    // the numbers along each axis it moves on.
    public function rayAABB():AABB {
      var farx:Number;
      var fary:Number;
      if (maxdist >= UNBOUNDED) {
        farx = dirx > 0 ? UNBOUNDED : dirx < 0 ? -UNBOUNDED : originx;
        fary = diry > 0 ? UNBOUNDED : diry < 0 ? -UNBOUNDED : originy;
      } else {
        farx = originx + maxdist * dirx;
        fary = originy + maxdist * diry;
      }
      var box:VPP_AABB = VPP_AABB.get(farx < originx ? farx : originx, fary < originy ? fary : originy,
                                      farx < originx ? originx : farx, fary < originy ? originy : fary);
      return box.wrapper();
    }
  }
}

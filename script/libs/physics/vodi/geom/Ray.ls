// A ray for the space's casts: an origin, a direction (kept as last set, made a unit vector lazily)
// and a maximum distance, 1.79e308 and above meaning unbounded. Weak vectors given to it are
// disposed once copied.
package vodi.geom {
  import vpp_vodi.geom.VPP_Ray;

  public class Ray {
    public var vpp_inner:VPP_Ray = null;

    public function Ray(origin:Vec2, direction:Vec2) {
      vpp_inner = new VPP_Ray();
      vpp_inner.maxdist = VPP_Ray.UNBOUNDED;
      vpp_inner.origin.set(origin);
      vpp_inner.direction.set(direction);
      vpp_inner.zip_dir = true;
    }

    // The ray from `start` through `end`, reaching exactly to `end`.
    public static function fromSegment(start:Vec2, end:Vec2):Ray {
      var sx:Number = start.x;
      var sy:Number = start.y;
      var ex:Number = end.x;
      var ey:Number = end.y;
      var ret:Ray = new Ray(Vec2.get(sx, sy, true), Vec2.get(ex - sx, ey - sy, true));
      ret.maxDistance = Math.sqrt((sx - ex) * (sx - ex) + (sy - ey) * (sy - ey));
      if (start.vpp_inner.weak) start.dispose();
      if (end.vpp_inner.weak) end.dispose();
      return ret;
    }

    public function get origin():Vec2 {
      return vpp_inner.origin;
    }

    public function set origin(origin:Vec2):void {
      vpp_inner.origin.set(origin);
    }

    public function get direction():Vec2 {
      return vpp_inner.direction;
    }

    public function set direction(direction:Vec2):void {
      vpp_inner.direction.set(direction);
      vpp_inner.zip_dir = true;
    }

    public function get maxDistance():Number {
      return vpp_inner.maxdist;
    }

    public function set maxDistance(maxDistance:Number):void {
      vpp_inner.maxdist = maxDistance;
    }

    public function get userData():* {
      if (vpp_inner.userData == null) vpp_inner.userData = {};
      return vpp_inner.userData;
    }

    public function at(distance:Number, weak:Boolean = false):Vec2 {
      vpp_inner.validate_dir();
      var o:Vec2 = vpp_inner.origin;
      return Vec2.get(o.x + vpp_inner.dirx * distance, o.y + vpp_inner.diry * distance, weak);
    }

    public function aabb():AABB {
      vpp_inner.validate_dir();
      return vpp_inner.rayAABB().wrapper();
    }

    public function copy():Ray {
      var ret:Ray = new Ray(vpp_inner.origin, vpp_inner.direction);
      ret.maxDistance = vpp_inner.maxdist;
      return ret;
    }
  }
}

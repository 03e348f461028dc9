// The physics library's public 3D vector (impulses, constraint velocities) over a VPP_Vec3 record
// that stays with it for life. Reads run the record's `_validate` first; writes store at once and
// read back, so an owner's hook runs right after each write. Disposed vectors wait on VPP_PubPool.poolVec3; while one waits its record's `outer` is
// null, which is how a second dispose is told from the first and refused.
package vodi.geom {
  import vpp_vodi.geom.VPP_Vec3;
  import vpp_vodi.util.VPP_PubPool;
  import vpp_vodi.util.refuseReleased;

  public class Vec3 {
    public var vpp_pool:Vec3 = null;
    public var vpp_inner:VPP_Vec3 = null;

    public function Vec3(x:Number = 0, y:Number = 0, z:Number = 0) {
      vpp_inner = new VPP_Vec3();
      vpp_inner.outer = this;
      setxyz(x, y, z);
    }

    // From the pool, or new; handed out without the former owner's flag and hook.
    public static function get(x:Number = 0, y:Number = 0, z:Number = 0):Vec3 {
      var ret:Vec3 = VPP_PubPool.poolVec3;
      if (ret == null) {
        ret = new Vec3();
      } else {
        VPP_PubPool.poolVec3 = ret.vpp_pool;
        ret.vpp_pool = null;
        ret.vpp_inner.outer = ret;
      }
      ret.setxyz(x, y, z);
      ret.vpp_inner.immutable = false;
      ret.vpp_inner._validate = null;
      return ret;
    }

    private function validate():void {
      if (vpp_inner._validate != null) vpp_inner._validate();
    }

    public function get x():Number {
      validate();
      return vpp_inner.x;
    }

    public function set x(x:Number):void {
      vpp_inner.x = x;
      validate();
    }

    public function get y():Number {
      validate();
      return vpp_inner.y;
    }

    public function set y(y:Number):void {
      vpp_inner.y = y;
      validate();
    }

    public function get z():Number {
      validate();
      return vpp_inner.z;
    }

    public function set z(z:Number):void {
      vpp_inner.z = z;
      validate();
    }

    public function setxyz(x:Number, y:Number, z:Number):Vec3 {
      this.x = x;
      this.y = y;
      this.z = z;
      return this;
    }

    public function set(vector:Vec3):Vec3 {
      return setxyz(vector.x, vector.y, vector.z);
    }

    public function lsq():Number {
      return x * x + y * y + z * z;
    }

    public function get length():Number {
      return Math.sqrt(x * x + y * y + z * z);
    }

    // A zero vector becomes NaN.
    public function set length(length:Number):void {
      var f:Number = length / Math.sqrt(x * x + y * y + z * z);
      this.x = f * x;
      this.y = f * y;
      this.z = f * z;
    }

    public function xy(weak:Boolean = false):Vec2 {
      return Vec2.get(x, y, weak);
    }

    public function dispose():void {
      if (vpp_inner.outer == null) refuseReleased();
      vpp_inner.outer = null;
      vpp_pool = VPP_PubPool.poolVec3;
      VPP_PubPool.poolVec3 = this;
    }

    public function toString():String {
      return "{ x: " + x + " y: " + y + " z: " + z + " }";
    }
  }
}

// The public 3D vector: pool reuse with the former owner's flag and hook dropped, the read hook run
// after each write, the length and its setter, the 2D part, and a second dispose refused with the
// error a disposed 2D vector gives, the pool unchanged so no two users share one vector.
package {
  import lumio.display.Sprite;

  import testsupport.attempt;

  import vodi.geom.Vec3;
  import vpp_vodi.util.VPP_PubPool;

  public class vec3 extends Sprite {
    public function vec3() {
      var v:Vec3 = new Vec3(1, 2, 2);
      trace("(1, 2, 2)", v, "length", v.length, "lsq", v.lsq());
      v.length = 6;
      trace("length 6", v);
      var zero:Vec3 = new Vec3();
      zero.length = 1;
      trace("zero with length 1", zero, "set itself", v.set(v) === v, v);
      var xy:* = new Vec3(1, 2, 3).xy(true);
      trace("xy(true)", xy, "weak", xy.vpp_inner.weak);

      var reads:int = 0;
      var owned:Vec3 = Vec3.get(0, 0, 0);
      owned.vpp_inner._validate = function():void { reads++; };
      owned.vpp_inner.immutable = true;
      owned.setxyz(1, 2, 3);
      trace("reads after setxyz", reads);
      owned.dispose();
      var again:Vec3 = Vec3.get(1, 2, 3);
      trace("get after dispose: same", again === owned, again, "immutable", again.vpp_inner.immutable, "hook",
            again.vpp_inner._validate, "reads", reads);

      again.dispose();
      var top:Vec3 = VPP_PubPool.poolVec3;
      attempt("second dispose", function():* { again.dispose(); });
      trace("pool unchanged", VPP_PubPool.poolVec3 === top, "its link", top.vpp_pool);
      var first:Vec3 = Vec3.get();
      var second:Vec3 = Vec3.get();
      trace("two gets, two vectors", first !== second);
    }
  }
}

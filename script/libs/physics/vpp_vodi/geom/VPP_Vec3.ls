// The engine's record of a 3D vector (the impulses of arbiters and contacts). It stays with its
// public Vec3 through disposal and reuse; `_validate`, when set, recomputes the components before
// the public vector reads them.
package vpp_vodi.geom {
  import vodi.geom.Vec3;

  public class VPP_Vec3 {
    public var x:Number = 0;
    public var y:Number = 0;
    public var z:Number = 0;
    public var outer:Vec3 = null;
    public var immutable:Boolean = false;
    public var _validate:Function = null;

    public function VPP_Vec3() {}
  }
}

// A shared set of surface and mass coefficients. `shapes` holds the shapes that use it and are in a
// space (they add and remove themselves), so a change reaches exactly those shapes and through them
// their bodies. The density is kept in internal units, a thousandth of what the public material
// shows. Inner materials a public constructor made and did not need wait on `vpp_pool`.
package vpp_vodi.phys {
  import vodi.phys.Material;
  import vodi.shape.ShapeList;

  import vpp_vodi.util.VNPList_VPP_Shape;
  import vpp_vodi.util.VNPNode_VPP_Shape;

  public class VPP_Material {
    // What a change invalidates, combined with OR.
    public static const WAKE:int = 1;
    public static const PROPS:int = 2;
    public static const ANGDRAG:int = 4;
    public static const ARBITERS:int = 8;

    public static var vpp_pool:VPP_Material = null;

    public var elasticity:Number = 0;
    public var dynamicFriction:Number = 1;
    public var staticFriction:Number = 2;
    public var density:Number = 0.001;
    public var rollingFriction:Number = 0.01;
    public var shapes:VNPList_VPP_Shape = new VNPList_VPP_Shape();
    public var wrap_shapes:ShapeList = null;
    public var outer:Material = null;
    public var userData:* = null;
    public var next:VPP_Material = null;

    public function VPP_Material() {}

    // The top of the pool, unlinked, with the values it still holds, or a new material.
    public static function take():VPP_Material {
      var ret:VPP_Material = vpp_pool;
      if (ret == null) return new VPP_Material();
      vpp_pool = ret.next;
      ret.next = null;
      return ret;
    }

    // Back on top of the pool, cut from its public object.
    public function release():void {
      outer = null;
      next = vpp_pool;
      vpp_pool = this;
    }

    // A new material (never pooled) with the five coefficients and nothing else.
    public function copy():VPP_Material {
      var ret:VPP_Material = new VPP_Material();
      ret.set(this);
      return ret;
    }

    public function set(x:VPP_Material):void {
      elasticity = x.elasticity;
      dynamicFriction = x.dynamicFriction;
      staticFriction = x.staticFriction;
      density = x.density;
      rollingFriction = x.rollingFriction;
    }

    public function invalidate(x:int):void {
      for (var cx:VNPNode_VPP_Shape = shapes.head; cx != null; cx = cx.next) cx.elt.invalidate_material(x);
    }

    // The public material, made with the public defaults on first call; the inner material its
    // constructor took goes back to the pool and this one's coefficients stay.
    public function wrapper():Material {
      if (outer == null) {
        var made:Material = new Material();
        made.vpp_inner.release();
        made.vpp_inner = this;
        outer = made;
      }
      return outer;
    }
  }
}

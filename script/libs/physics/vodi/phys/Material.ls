// The public material over a VPP_Material: the coefficients read and written directly, the density
// shown at 1000 times its internal value. A setter stores only a value that differs (NaN always
// does) and then tells the shapes in a space what the change invalidates. Arguments are stored
// unchecked.
package vodi.phys {
  import vodi.shape.ShapeList;

  import vpp_vodi.phys.VPP_Material;
  import vpp_vodi.util.VPP_ShapeList;

  public final class Material {
    public var vpp_inner:VPP_Material = null;

    public function Material(elasticity:Number = 0, dynamicFriction:Number = 1, staticFriction:Number = 2,
                             density:Number = 1, rollingFriction:Number = 0.001) {
      vpp_inner = VPP_Material.take();
      vpp_inner.outer = this;
      this.elasticity = elasticity;
      this.dynamicFriction = dynamicFriction;
      this.staticFriction = staticFriction;
      this.density = density;
      this.rollingFriction = rollingFriction;
    }

    public static function wood():Material { return new Material(0.4, 0.2, 0.38, 0.7, 0.005); }
    public static function steel():Material { return new Material(0.2, 0.57, 0.74, 7.8, 0.001); }
    public static function ice():Material { return new Material(0.3, 0.03, 0.1, 0.9, 0.0001); }
    public static function rubber():Material { return new Material(0.8, 1, 1.4, 1.5, 0.01); }
    public static function glass():Material { return new Material(0.4, 0.4, 0.94, 2.6, 0.002); }
    public static function sand():Material { return new Material(-1, 0.45, 0.6, 1.6, 16); }

    public function get elasticity():Number { return vpp_inner.elasticity; }

    public function set elasticity(elasticity:Number):void {
      if (elasticity != vpp_inner.elasticity) {
        vpp_inner.elasticity = elasticity;
        vpp_inner.invalidate(VPP_Material.WAKE | VPP_Material.ARBITERS);
      }
    }

    public function get dynamicFriction():Number { return vpp_inner.dynamicFriction; }

    public function set dynamicFriction(dynamicFriction:Number):void {
      if (dynamicFriction != vpp_inner.dynamicFriction) {
        vpp_inner.dynamicFriction = dynamicFriction;
        vpp_inner.invalidate(VPP_Material.WAKE | VPP_Material.ANGDRAG | VPP_Material.ARBITERS);
      }
    }

    public function get staticFriction():Number { return vpp_inner.staticFriction; }

    public function set staticFriction(staticFriction:Number):void {
      if (staticFriction != vpp_inner.staticFriction) {
        vpp_inner.staticFriction = staticFriction;
        vpp_inner.invalidate(VPP_Material.WAKE | VPP_Material.ARBITERS);
      }
    }

    // Compared with the value read back, so 3.97, stored as 3.97 / 1000, differs from itself.
    public function get density():Number { return vpp_inner.density * 1000; }

    public function set density(density:Number):void {
      if (density != vpp_inner.density * 1000) {
        vpp_inner.density = density / 1000;
        vpp_inner.invalidate(VPP_Material.WAKE | VPP_Material.PROPS);
      }
    }

    public function get rollingFriction():Number { return vpp_inner.rollingFriction; }

    public function set rollingFriction(rollingFriction:Number):void {
      if (rollingFriction != vpp_inner.rollingFriction) {
        vpp_inner.rollingFriction = rollingFriction;
        vpp_inner.invalidate(VPP_Material.WAKE | VPP_Material.ARBITERS);
      }
    }

    // The shapes in a space that use this material, read only.
    public function get shapes():ShapeList {
      if (vpp_inner.wrap_shapes == null) vpp_inner.wrap_shapes = VPP_ShapeList.get(vpp_inner.shapes, true);
      return vpp_inner.wrap_shapes;
    }

    public function get userData():* {
      if (vpp_inner.userData == null) vpp_inner.userData = {};
      return vpp_inner.userData;
    }

    public function copy():Material {
      var ret:Material = new Material(elasticity, dynamicFriction, staticFriction, density, rollingFriction);
      if (vpp_inner.userData != null) ret.vpp_inner.userData = Reflect.copy(vpp_inner.userData);
      return ret;
    }

    public function toString():String {
      return "{ elasticity: " + elasticity + " dynamicFriction: " + dynamicFriction + " staticFriction: " +
             staticFriction + " density: " + density + " rollingFriction: " + rollingFriction + " }";
    }
  }
}

// The public interaction filter over a VPP_InteractionFilter: six int words, each change of which
// makes the shapes that use the filter reconsider their interactions.
package vodi.dynamics {
  import vodi.shape.ShapeList;

  import vpp_vodi.dynamics.VPP_InteractionFilter;
  import vpp_vodi.util.VPP_ShapeList;

  public final class InteractionFilter {
    public var vpp_inner:VPP_InteractionFilter = null;

    public function InteractionFilter(collisionGroup:int = 1, collisionMask:int = -1, sensorGroup:int = 1,
                                      sensorMask:int = -1, fluidGroup:int = 1, fluidMask:int = -1) {
      vpp_inner = VPP_InteractionFilter.take();
      vpp_inner.outer = this;
      this.collisionGroup = collisionGroup;
      this.collisionMask = collisionMask;
      this.sensorGroup = sensorGroup;
      this.sensorMask = sensorMask;
      this.fluidGroup = fluidGroup;
      this.fluidMask = fluidMask;
    }

    public function get collisionGroup():int { return vpp_inner.collisionGroup; }

    public function set collisionGroup(collisionGroup:int):void {
      if (collisionGroup != vpp_inner.collisionGroup) {
        vpp_inner.collisionGroup = collisionGroup;
        vpp_inner.invalidate();
      }
    }

    public function get collisionMask():int { return vpp_inner.collisionMask; }

    public function set collisionMask(collisionMask:int):void {
      if (collisionMask != vpp_inner.collisionMask) {
        vpp_inner.collisionMask = collisionMask;
        vpp_inner.invalidate();
      }
    }

    public function get sensorGroup():int { return vpp_inner.sensorGroup; }

    public function set sensorGroup(sensorGroup:int):void {
      if (sensorGroup != vpp_inner.sensorGroup) {
        vpp_inner.sensorGroup = sensorGroup;
        vpp_inner.invalidate();
      }
    }

    public function get sensorMask():int { return vpp_inner.sensorMask; }

    public function set sensorMask(sensorMask:int):void {
      if (sensorMask != vpp_inner.sensorMask) {
        vpp_inner.sensorMask = sensorMask;
        vpp_inner.invalidate();
      }
    }

    public function get fluidGroup():int { return vpp_inner.fluidGroup; }

    public function set fluidGroup(fluidGroup:int):void {
      if (fluidGroup != vpp_inner.fluidGroup) {
        vpp_inner.fluidGroup = fluidGroup;
        vpp_inner.invalidate();
      }
    }

    public function get fluidMask():int { return vpp_inner.fluidMask; }

    public function set fluidMask(fluidMask:int):void {
      if (fluidMask != vpp_inner.fluidMask) {
        vpp_inner.fluidMask = fluidMask;
        vpp_inner.invalidate();
      }
    }

    public function shouldCollide(filter:InteractionFilter):Boolean {
      return vpp_inner.shouldCollide(filter.vpp_inner);
    }

    public function shouldSense(filter:InteractionFilter):Boolean {
      return vpp_inner.shouldSense(filter.vpp_inner);
    }

    public function shouldFlow(filter:InteractionFilter):Boolean {
      return vpp_inner.shouldFlow(filter.vpp_inner);
    }

    public function get shapes():ShapeList {
      if (vpp_inner.wrap_shapes == null) vpp_inner.wrap_shapes = VPP_ShapeList.get(vpp_inner.shapes, true);
      return vpp_inner.wrap_shapes;
    }

    public function get userData():* {
      if (vpp_inner.userData == null) vpp_inner.userData = {};
      return vpp_inner.userData;
    }

    // The six words in a new filter; no shapes, no user data.
    public function copy():InteractionFilter {
      return vpp_inner.copy().wrapper();
    }
  }
}

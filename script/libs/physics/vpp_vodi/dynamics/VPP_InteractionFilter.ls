// A shape's group and mask words, one pair per kind of interaction. Two filters allow a kind when
// each one's mask shares a bit with the other's group; the test is symmetric, and a group of 0 fails
// it against every filter. Shared by the shapes in `shapes`, which a change of a word reaches.
package vpp_vodi.dynamics {
  import vodi.dynamics.InteractionFilter;
  import vodi.shape.ShapeList;

  import vpp_vodi.util.VNPList_VPP_Shape;
  import vpp_vodi.util.VNPNode_VPP_Shape;

  public class VPP_InteractionFilter {
    public static var vpp_pool:VPP_InteractionFilter = null;

    public var collisionGroup:int = 1;
    public var collisionMask:int = -1;
    public var sensorGroup:int = 1;
    public var sensorMask:int = -1;
    public var fluidGroup:int = 1;
    public var fluidMask:int = -1;
    public var shapes:VNPList_VPP_Shape = new VNPList_VPP_Shape();
    public var wrap_shapes:ShapeList = null;
    public var userData:* = null;
    public var outer:InteractionFilter = null;
    public var next:VPP_InteractionFilter = null;

    public function VPP_InteractionFilter() {}

    public static function take():VPP_InteractionFilter {
      var ret:VPP_InteractionFilter = vpp_pool;
      if (ret == null) return new VPP_InteractionFilter();
      vpp_pool = ret.next;
      ret.next = null;
      return ret;
    }

    public function release():void {
      outer = null;
      next = vpp_pool;
      vpp_pool = this;
    }

    public function shouldCollide(x:VPP_InteractionFilter):Boolean {
      return (collisionMask & x.collisionGroup) != 0 && (x.collisionMask & collisionGroup) != 0;
    }

    public function shouldSense(x:VPP_InteractionFilter):Boolean {
      return (sensorMask & x.sensorGroup) != 0 && (x.sensorMask & sensorGroup) != 0;
    }

    public function shouldFlow(x:VPP_InteractionFilter):Boolean {
      return (fluidMask & x.fluidGroup) != 0 && (x.fluidMask & fluidGroup) != 0;
    }

    // The six words into a pooled or new filter; nothing else.
    public function copy():VPP_InteractionFilter {
      var ret:VPP_InteractionFilter = take();
      ret.collisionGroup = collisionGroup;
      ret.collisionMask = collisionMask;
      ret.sensorGroup = sensorGroup;
      ret.sensorMask = sensorMask;
      ret.fluidGroup = fluidGroup;
      ret.fluidMask = fluidMask;
      return ret;
    }

    public function invalidate():void {
      for (var cx:VNPNode_VPP_Shape = shapes.head; cx != null; cx = cx.next) cx.elt.invalidate_filter();
    }

    public function wrapper():InteractionFilter {
      if (outer == null) {
        var made:InteractionFilter = new InteractionFilter();
        made.vpp_inner.release();
        made.vpp_inner = this;
        outer = made;
      }
      return outer;
    }
  }
}

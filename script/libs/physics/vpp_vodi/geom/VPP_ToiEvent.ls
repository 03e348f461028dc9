// A pair of shapes whose time of impact within a step is sought, and the answer: `toi` the fraction of
// the step at which they come within the continuous threshold (-1: nothing to handle this step), the
// witness points and axis at the last time measured, and whether the witnesses were sliding apart
// there (`slipped`) or the search gave up (`failed`). The sweeps set those two flags and never clear
// them. The space keeps the rest (`kinematic` is read by the dynamic sweep) and pools events on
// `vpp_pool`, linked through `next`.
package vpp_vodi.geom {
  import vpp_vodi.dynamics.VPP_ColArbiter;
  import vpp_vodi.shape.VPP_Shape;

  public class VPP_ToiEvent {
    public static var vpp_pool:VPP_ToiEvent = null;

    // The static sweep moves the body of s1 and holds s2 where it is.
    public var s1:VPP_Shape = null;
    public var s2:VPP_Shape = null;
    public var toi:Number = 0;
    public var c1:VPP_Vec2 = new VPP_Vec2();
    public var c2:VPP_Vec2 = new VPP_Vec2();
    public var axis:VPP_Vec2 = new VPP_Vec2();
    public var slipped:Boolean = false;
    public var failed:Boolean = false;
    // A kinematic body takes part: the dynamic sweep then sweeps however slow the pair.
    public var kinematic:Boolean = false;
    public var frozen1:Boolean = false;
    public var frozen2:Boolean = false;
    public var arbiter:VPP_ColArbiter = null;
    public var next:VPP_ToiEvent = null;

    public function VPP_ToiEvent() {}

    // The head of the pool, unlinked, or a new event.
    public static function take():VPP_ToiEvent {
      var e:VPP_ToiEvent = vpp_pool;
      if (e == null) return new VPP_ToiEvent();
      vpp_pool = e.next;
      e.next = null;
      return e;
    }

    public static function release(e:VPP_ToiEvent):void {
      e.next = vpp_pool;
      vpp_pool = e;
    }
  }
}

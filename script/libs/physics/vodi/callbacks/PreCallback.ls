// What a pre-handler is given, one object per space: the two interactors in the order of the
// listener's option types, and whether that order is the opposite of the arbiter's own sides.
package vodi.callbacks {
  import vodi.dynamics.Arbiter;
  import vodi.phys.Interactor;

  public final class PreCallback extends Callback {
    public function PreCallback() {
      super();
    }

    public function get int1():Interactor {
      return vpp_inner.int1.outer_i;
    }

    public function get int2():Interactor {
      return vpp_inner.int2.outer_i;
    }

    // The interaction being decided.
    public function get arbiter():Arbiter {
      return vpp_inner.pre_arbiter.wrapper();
    }

    public function get swapped():Boolean {
      return vpp_inner.pre_swapped;
    }

    override public function toString():String {
      return "Cb:PRE::" + int1 + "/" + int2 + " : " + arbiter + " : listnener: " + String(listener);
    }
  }
}

// A constraint's SLEEP, WAKE or BREAK.
package vodi.callbacks {
  public final class ConstraintCallback extends Callback {
    public function ConstraintCallback() {
      super();
    }

    public function get constraint():Object {
      return vpp_inner.constraint.outer;
    }

    override public function toString():String {
      return "Cb:" + ["WAKE", "SLEEP", "BREAK"][vpp_inner.event - 2] + ":" + constraint + " : listener: " + String(listener);
    }
  }
}

// A body's SLEEP or WAKE.
package vodi.callbacks {
  import vodi.phys.Body;

  public final class BodyCallback extends Callback {
    public function BodyCallback() {
      super();
    }

    public function get body():Body {
      return vpp_inner.body.outer;
    }

    override public function toString():String {
      return "Cb:" + ["WAKE", "SLEEP"][vpp_inner.event - 2] + ":" + body + " : listener: " + String(listener);
    }
  }
}

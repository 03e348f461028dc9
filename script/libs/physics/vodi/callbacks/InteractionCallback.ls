// The BEGIN, ONGOING or END of an interaction: `int1` is the interactor the listener's `options1`
// matches, `int2` the one its `options2` matches.
package vodi.callbacks {
  import vodi.phys.Interactor;

  public final class InteractionCallback extends Callback {
    public function InteractionCallback() {
      super();
    }

    public function get int1():Interactor {
      return vpp_inner.int1.outer_i;
    }

    public function get int2():Interactor {
      return vpp_inner.int2.outer_i;
    }

    override public function toString():String {
      return "Cb:" + ["BEGIN", "END", "", "", "", "", "ONGOING"][vpp_inner.event] + ":" + int1 + "/" + int2 + " : listener: " +
             String(listener);
    }
  }
}

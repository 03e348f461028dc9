// The BEGIN, ONGOING or END of an interaction: `int1` is the interactor the listener's `options1`
// matches, `int2` the one its `options2` matches.
package vodi.callbacks {
  import vodi.dynamics.ArbiterList;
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

    // The arbiters between the two, as a read-only list.
    public function get arbiters():ArbiterList {
      return vpp_inner.wrap_arbiters;
    }

    override public function toString():String {
      return "Cb:" + ["BEGIN", "END", "", "", "", "", "ONGOING"][vpp_inner.event] + ":" + int1 + "/" + int2 + " : " + arbiters +
             " : listener: " + String(listener);
    }
  }
}

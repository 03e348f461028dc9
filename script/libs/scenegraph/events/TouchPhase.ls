// The phases of a touch: hovering (the mouse without its button), began, moved, stationary (present
// and not moved since the last cycle) and ended (or cancelled).
package skylark.events {
  import skylark.errors.AbstractClassError;

  public final class TouchPhase {
    public static const HOVER:String = "hover";
    public static const BEGAN:String = "began";
    public static const MOVED:String = "moved";
    public static const STATIONARY:String = "stationary";
    public static const ENDED:String = "ended";

    public function TouchPhase() {
      throw new AbstractClassError();
    }
  }
}

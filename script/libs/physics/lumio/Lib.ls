// The root movie clip as the boot clip sees it: the clip whose stage the start-up waits for and
// where trace output goes. Nothing in the physics program assigns it.
package lumio {
  import lumio.display.MovieClip;

  public class Lib {
    public static var current:MovieClip = null;

    public function Lib() {}
  }
}

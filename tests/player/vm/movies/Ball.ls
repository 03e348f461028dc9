// A class bound to a sprite character: it traces its construction with the name the timeline gave.
package {
  import lumio.display.MovieClip;

  public class Ball extends MovieClip {
    public function Ball() {
      trace("Ball constructed as " + name + ", parent " + (parent != null));
    }
  }
}

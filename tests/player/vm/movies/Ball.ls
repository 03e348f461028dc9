// A class bound to a sprite character: it traces its construction with the name the timeline gave.
// Dynamic, so that as a parent it takes its named children as properties.
package {
  import lumio.display.MovieClip;

  public dynamic class Ball extends MovieClip {
    public function Ball() {
      trace("Ball constructed as " + name + ", parent " + (parent != null));
    }
  }
}

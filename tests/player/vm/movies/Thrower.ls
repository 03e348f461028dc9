// A class bound to a sprite whose constructor throws: its node stays without a script object.
package {
  import lumio.display.MovieClip;

  public class Thrower extends MovieClip {
    public function Thrower() {
      throw new Error("Thrower refuses to be built");
    }
  }
}

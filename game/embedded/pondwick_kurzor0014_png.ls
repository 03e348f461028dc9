// A cursor image of the root movie, bound to its symbol by the movie's manifest.
package {
  import lumio.display.Bitmap;

  public class pondwick_kurzor0014_png extends Bitmap {
    public function pondwick_kurzor0014_png() {
      super(null, "auto", false);
    }
  }
}

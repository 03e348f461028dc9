// A cursor image of the root movie, bound to its symbol by the movie's manifest.
package {
  import lumio.display.Bitmap;

  public class kurzor_ruka1_png extends Bitmap {
    public function kurzor_ruka1_png() {
      super(null, "auto", false);
    }
  }
}

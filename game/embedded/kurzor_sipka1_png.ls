// A cursor image of the root movie, bound to its symbol by the movie's manifest.
package {
  import lumio.display.Bitmap;

  public class kurzor_sipka1_png extends Bitmap {
    public function kurzor_sipka1_png() {
      super(null, "auto", false);
    }
  }
}

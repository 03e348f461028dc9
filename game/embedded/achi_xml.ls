// The achievements document of the root movie, as bytes, bound to its symbol by the movie's manifest.
package {
  import lumio.utils.ByteArray;

  public class achi_xml extends ByteArray {
    public function achi_xml() {
      super();
    }
  }
}

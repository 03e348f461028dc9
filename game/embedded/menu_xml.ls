// The menu document of the root movie, as bytes, bound to its symbol by the movie's manifest.
package {
  import lumio.utils.ByteArray;

  public class menu_xml extends ByteArray {
    public function menu_xml() {
      super();
    }
  }
}

// The description of the menu atlas (a region and pivot for each picture name), as bytes, bound to its
// symbol by the game movie's manifest.
package {
  import lumio.utils.ByteArray;

  public class menu1_png_atlas_xml extends ByteArray {
    public function menu1_png_atlas_xml() {
      super();
    }
  }
}

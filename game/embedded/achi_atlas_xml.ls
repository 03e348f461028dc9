// The description of the achievement atlas (a region and pivot for each picture name), as bytes, bound to its
// symbol by the game movie's manifest.
package {
  import lumio.utils.ByteArray;

  public class achi_atlas_xml extends ByteArray {
    public function achi_atlas_xml() {
      super();
    }
  }
}

// Loaded by browse_unload: opens a browsing session as soon as it starts.
package {
  import lumio.display.Sprite;
  import lumio.net.FileReference;

  public class browse_unload_child extends Sprite {
    public function browse_unload_child() {
      if (loaderInfo.loader == null) {
        trace("child played alone");
        return;
      }
      trace("child browse", new FileReference().browse());
    }
  }
}

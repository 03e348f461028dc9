// The base of the filters a display object's filters array holds.
package lumio.filters {
  public class BitmapFilter {
    public function BitmapFilter() {
      super();
    }

    // A filter of this base kind has nothing to copy.
    public function clone():BitmapFilter {
      return null;
    }
  }
}

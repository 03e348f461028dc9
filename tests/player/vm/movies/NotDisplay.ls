// A class bound to a sprite that is no display object.
package {
  public class NotDisplay {
  }
}

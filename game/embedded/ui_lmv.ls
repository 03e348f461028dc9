// The button movie clip of the root movie, bound to its symbol by the movie's manifest; the developer
// tools label its instances through `textField`.
package {
  import lumio.display.Sprite;

  public dynamic class ui_lmv extends Sprite {
    public var textField:*;

    public function ui_lmv() {
      super();
    }
  }
}

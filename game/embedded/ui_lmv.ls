// The button movie clip of the root movie, bound to its symbol by the movie's manifest; the developer
// tools label its instances through `textField`, which an instance made without the movie's symbol
// makes for itself.
package {
  import lumio.display.Sprite;
  import lumio.text.TextField;

  public dynamic class ui_lmv extends Sprite {
    public var textField:*;

    public function ui_lmv() {
      super();
      if (textField == null) {
        textField = new TextField();
        addChild(textField);
      }
    }
  }
}
